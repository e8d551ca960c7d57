// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQToolbar.h"

#include "shell/VQToolbarCustomizeDialog.h"

#include "platform/PreferencesStore.h"

#include <QAction>
#include <QMenu>
#include <QSizePolicy>
#include <QToolButton>
#include <QWidget>

// Keeps a list of identifiers and builds the toolbar's actions from it through the delegate.
// restoreArrangement() loads the list and setItemIdentifiers() replaces and saves it; both end in
// rebuild(), which discards the old actions, asks for new ones and sets their enabled state. The
// constructor adds no items, so one of the two has to run before the bar shows anything.
VQToolbar::VQToolbar(const QString& identifier, Delegate delegate, QWidget* parent)
    : QToolBar(parent), m_identifier(identifier), m_delegate(std::move(delegate))
{
    setObjectName(identifier);
    setWindowTitle(tr("Toolbar"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &VQToolbar::showContextMenu);
    // The button that shows the items a narrow window has no room for has no text of its own.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More Toolbar Items"));
    m_customizeAction = new QAction(tr("Customize Toolbar…"), this);
    m_customizeAction->setObjectName(QStringLiteral("customizeToolbarAction"));
    connect(m_customizeAction, &QAction::triggered, this, &VQToolbar::runCustomizationPalette);
}

void VQToolbar::restoreArrangement()
{
    // A valid saved list wins even if it is empty. With neither a saved list nor a default
    // callback, the list already held is built again.
    const QVariant saved = platform::PreferencesStore::valueForKey(m_identifier);
    if (saved.isValid() && saved.canConvert<QStringList>())
        m_itemIdentifiers = saved.toStringList();
    else if (m_delegate.defaultItemIdentifiers)
        m_itemIdentifiers = m_delegate.defaultItemIdentifiers();
    rebuild();
}

void VQToolbar::setItemIdentifiers(const QStringList& identifiers)
{
    m_itemIdentifiers = identifiers;
    platform::PreferencesStore::setValue(identifiers, m_identifier);
    platform::PreferencesStore::synchronize();
    rebuild();
}

QAction* VQToolbar::itemWithIdentifier(const QString& identifier) const
{
    for (const auto& [id, action] : m_items)
        if (id == identifier && action)
            return action;
    return nullptr;
}

void VQToolbar::rebuild()
{
    clear();
    // Deletion is deferred, so an action stays alive while a signal it sent is still being
    // handled.
    for (auto& [id, action] : m_items)
        if (action)
            action->deleteLater();
    m_items.clear();

    for (const QString& id : std::as_const(m_itemIdentifiers)) {
        if (id == SeparatorItemIdentifier) {
            addSeparator();
            continue;
        }
        if (id == FlexibleSpaceItemIdentifier) {
            auto* space = new QWidget(this);
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            addWidget(space);
            continue;
        }
        QAction* item = m_delegate.itemForItemIdentifier
                            ? m_delegate.itemForItemIdentifier(id, true, this)
                            : nullptr;
        // The identifier stays in m_itemIdentifiers, so the arrangement can be longer than
        // m_items.
        if (!item)
            continue;
        item->setProperty("itemIdentifier", id);
        addAction(item);
        m_items.append({id, item});
    }
    validateVisibleItems();
}

void VQToolbar::validateVisibleItems()
{
    if (!m_delegate.validateItem)
        return;
    // Separators and spaces are not in m_items, so the delegate is not asked about them.
    for (const auto& [id, action] : std::as_const(m_items))
        if (action)
            action->setEnabled(m_delegate.validateItem(id));
}

void VQToolbar::runCustomizationPalette()
{
    // The dialog edits its own copy of the order, so Cancel leaves the bar and the saved list
    // alone.
    VQToolbarCustomizeDialog dialog(*this, window());
    if (dialog.exec() == QDialog::Accepted)
        setItemIdentifiers(dialog.itemIdentifiers());
}

void VQToolbar::showContextMenu(const QPoint& position)
{
    QMenu menu(this);
    menu.addAction(m_customizeAction);
    menu.exec(mapToGlobal(position));
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQToolbarCustomizeDialog.h"

#include "shell/VQToolbar.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Edits a copy of a toolbar's order in two lists: a palette filled once from the delegate's
// allowed set, and an arrangement that starts from the toolbar's current identifiers. Rows carry
// their identifier under this role, so itemIdentifiers() reads the order back from the rows alone,
// however they were dragged, added or moved. Nothing here changes the toolbar; the caller takes
// the result once the dialog is accepted. The dialog keeps a reference to the toolbar, which has
// to outlive it.
constexpr int IdentifierRole = Qt::UserRole;

} // namespace

VQToolbarCustomizeDialog::VQToolbarCustomizeDialog(const VQToolbar& toolbar, QWidget* parent)
    : QDialog(parent), m_toolbar(toolbar)
{
    setWindowTitle(tr("Customize Toolbar"));
    setObjectName(QStringLiteral("customizeToolbarDialog"));

    m_palette = new QListWidget(this);
    m_palette->setObjectName(QStringLiteral("paletteList"));
    m_palette->setDragEnabled(true);
    // Items are copied out and none can be dropped in, so the palette stays complete and an item
    // can be used more than once.
    m_palette->setDragDropMode(QAbstractItemView::DragOnly);
    m_palette->setDefaultDropAction(Qt::CopyAction);
    m_palette->setSelectionMode(QAbstractItemView::SingleSelection);
    m_palette->setAccessibleName(tr("Available items"));

    m_arrangement = new QListWidget(this);
    m_arrangement->setObjectName(QStringLiteral("arrangementList"));
    m_arrangement->setDragDropMode(QAbstractItemView::DragDrop);
    // A drag within this list moves the row instead of doubling it.
    m_arrangement->setDefaultDropAction(Qt::MoveAction);
    m_arrangement->setDropIndicatorShown(true);
    m_arrangement->setSelectionMode(QAbstractItemView::SingleSelection);
    m_arrangement->setAccessibleName(tr("Toolbar items"));

    const QStringList allowed = m_toolbar.delegate().allowedItemIdentifiers
                                    ? m_toolbar.delegate().allowedItemIdentifiers()
                                    : QStringList();
    for (const QString& id : allowed)
        if (QListWidgetItem* item = makeItem(id))
            m_palette->addItem(item);
    setItemIdentifiers(m_toolbar.itemIdentifiers());

    auto* add = new QPushButton(tr("Add"), this);
    add->setObjectName(QStringLiteral("addButton"));
    auto* remove = new QPushButton(tr("Remove"), this);
    remove->setObjectName(QStringLiteral("removeButton"));
    auto* defaults = new QPushButton(tr("Use Default Set"), this);
    defaults->setObjectName(QStringLiteral("defaultSetButton"));
    // Dragging needs a mouse: the same order by keyboard.
    auto* up = new QPushButton(tr("Move &Up"), this);
    up->setObjectName(QStringLiteral("moveUpButton"));
    auto* down = new QPushButton(tr("Move &Down"), this);
    down->setObjectName(QStringLiteral("moveDownButton"));
    connect(up, &QPushButton::clicked, this, [this] { moveSelectedItem(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelectedItem(1); });
    connect(add, &QPushButton::clicked, this, &VQToolbarCustomizeDialog::addSelectedPaletteItem);
    connect(remove, &QPushButton::clicked, this, &VQToolbarCustomizeDialog::removeSelectedItem);
    connect(defaults, &QPushButton::clicked, this, &VQToolbarCustomizeDialog::useDefaultSet);
    // The slot ignores the item in the signal and takes the palette's current row, which the
    // double click has just set.
    connect(m_palette, &QListWidget::itemDoubleClicked, this,
            &VQToolbarCustomizeDialog::addSelectedPaletteItem);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* paletteColumn = new QVBoxLayout;
    auto* paletteLabel = new QLabel(tr("Drag items into the toolbar:"), this);
    paletteLabel->setBuddy(m_palette);
    paletteColumn->addWidget(paletteLabel);
    paletteColumn->addWidget(m_palette);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addSpacing(12);
    middle->addWidget(up);
    middle->addWidget(down);
    middle->addStretch();
    auto* arrangementColumn = new QVBoxLayout;
    auto* arrangementLabel = new QLabel(tr("Toolbar, in order (drag to rearrange):"), this);
    arrangementLabel->setBuddy(m_arrangement);
    arrangementColumn->addWidget(arrangementLabel);
    arrangementColumn->addWidget(m_arrangement);
    auto* lists = new QHBoxLayout;
    lists->addLayout(paletteColumn);
    lists->addLayout(middle);
    lists->addLayout(arrangementColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(defaults);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(bottom);
}

// Builds a row for an identifier, or returns nullptr when the delegate has no item for it. The two
// built-in identifiers are handled first, without asking the delegate. The caller owns the row
// until a list takes it.
QListWidgetItem* VQToolbarCustomizeDialog::makeItem(const QString& identifier) const
{
    QString label;
    QIcon icon;
    if (identifier == VQToolbar::SeparatorItemIdentifier) {
        label = tr("Separator");
    } else if (identifier == VQToolbar::FlexibleSpaceItemIdentifier) {
        label = tr("Flexible Space");
    } else {
        const auto& make = m_toolbar.delegate().itemForItemIdentifier;
        // The action is made only to read its text and icon; it has no parent, and the unique_ptr
        // deletes it on return.
        std::unique_ptr<QAction> action(make ? make(identifier, false, nullptr) : nullptr);
        if (!action)
            return nullptr;
        label = action->text();
        icon = action->icon();
    }
    auto* item = new QListWidgetItem(icon, label);
    item->setData(IdentifierRole, identifier);
    // Without the drop flag on rows, a drop lands above or below a row and does not overwrite it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

QStringList VQToolbarCustomizeDialog::itemIdentifiers() const
{
    QStringList identifiers;
    for (int i = 0; i < m_arrangement->count(); ++i)
        identifiers.append(m_arrangement->item(i)->data(IdentifierRole).toString());
    return identifiers;
}

// Identifiers without an item are left out, so the dialog can hold fewer than it was given: from
// "a", "x", "b" with no item for "x" it keeps "a", "b", and accepting it saves that shorter list.
void VQToolbarCustomizeDialog::setItemIdentifiers(const QStringList& identifiers)
{
    m_arrangement->clear();
    for (const QString& id : identifiers)
        if (QListWidgetItem* item = makeItem(id))
            m_arrangement->addItem(item);
}

void VQToolbarCustomizeDialog::addSelectedPaletteItem()
{
    QListWidgetItem* chosen = m_palette->currentItem();
    if (!chosen)
        return;
    QListWidgetItem* item = makeItem(chosen->data(IdentifierRole).toString());
    if (!item)
        return;
    // With B current in A, B, C, the new item X gives A, X, B, C. No current row reads as -1, and
    // X goes last.
    const int before = m_arrangement->currentRow();
    if (before >= 0)
        m_arrangement->insertItem(before, item);
    else
        m_arrangement->addItem(item);
    m_arrangement->setCurrentItem(item);
}

void VQToolbarCustomizeDialog::removeSelectedItem()
{
    // takeItem() gives up ownership, hence the delete; for row -1 it returns nullptr and nothing
    // happens.
    delete m_arrangement->takeItem(m_arrangement->currentRow());
}

void VQToolbarCustomizeDialog::moveSelectedItem(int step)
{
    const int from = m_arrangement->currentRow();
    const int to = from + step;
    // The test of from is needed: with no current row it is -1, and a step of 1 gives row 0, which
    // passes the other two tests in a list that has rows.
    if (from < 0 || to < 0 || to >= m_arrangement->count())
        return;
    // The target row counts with the item already taken out: moving B down in A, B, C leaves A, C,
    // and inserting at 2 gives A, C, B.
    QListWidgetItem* item = m_arrangement->takeItem(from);
    m_arrangement->insertItem(to, item);
    m_arrangement->setCurrentItem(item);
}

void VQToolbarCustomizeDialog::useDefaultSet()
{
    // Without a default callback the arrangement becomes empty.
    setItemIdentifiers(m_toolbar.delegate().defaultItemIdentifiers
                           ? m_toolbar.delegate().defaultItemIdentifiers()
                           : QStringList());
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <functional>

class QAction;

// A customisable toolbar whose arrangement (a list of item identifiers) is saved in the
// preferences under the toolbar's identifier and restored when it is built again. Its
// delegate supplies the items, the default and allowed sets and the enabling rule; an
// identifier the delegate does not know produces no item.
class VQToolbar : public QToolBar
{
    Q_OBJECT
public:
    static inline const QString SeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItem");
    static inline const QString FlexibleSpaceItemIdentifier =
        QStringLiteral("NSToolbarFlexibleSpaceItem");

    struct Delegate
    {
        // A new item for the identifier, parented to parent, or nullptr for an unknown one.
        // willBeInserted is false for the customisation palette.
        std::function<QAction*(const QString& identifier, bool willBeInserted, QObject* parent)>
            itemForItemIdentifier;
        std::function<QStringList()> defaultItemIdentifiers;
        std::function<QStringList()> allowedItemIdentifiers;
        // Whether the item is enabled now.
        std::function<bool(const QString& identifier)> validateItem;
    };

    VQToolbar(const QString& identifier, Delegate delegate, QWidget* parent = nullptr);

    const QString& identifier() const { return m_identifier; }
    const Delegate& delegate() const { return m_delegate; }

    // Builds the items from the saved arrangement, or the default set when none is saved.
    void restoreArrangement();
    // The arrangement shown, as identifiers (unknown ones of a saved arrangement included).
    QStringList itemIdentifiers() const { return m_itemIdentifiers; }
    // Shows these items in this order and saves the arrangement.
    void setItemIdentifiers(const QStringList& identifiers);
    // The item shown for an identifier, or nullptr (first one for a repeated identifier).
    QAction* itemWithIdentifier(const QString& identifier) const;
    // Asks the delegate for every item's state and enables or disables it.
    void validateVisibleItems();
    // Opens the customisation dialog (modal over the window).
    void runCustomizationPalette();
    // The action that opens the customisation dialog, for menus.
    QAction* customizeAction() const { return m_customizeAction; }

private:
    void rebuild();
    void showContextMenu(const QPoint& position);

    QString m_identifier;
    Delegate m_delegate;
    QStringList m_itemIdentifiers;
    QList<QPair<QString, QPointer<QAction>>> m_items;
    QAction* m_customizeAction = nullptr;
};

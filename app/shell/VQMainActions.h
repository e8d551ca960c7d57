// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QPoint;
class QTableView;
class QUndoStack;
class VQToolbar;

// The main window's commands as the user reaches them: the menu items of the main interface
// file connected to their commands, Undo and Redo, the menu of the table's rows, the toolbar,
// and the enabling of all of them by the selection and the check state. The commands
// themselves are handed in by name (the menu items' object names); everything runs on the UI
// thread.
class VQMainActions : public QObject
{
    Q_OBJECT

public:
    // A command, told which item sent it.
    using Command = std::function<void(QObject* sender)>;
    // What the enabling rules read.
    struct State
    {
        // Every selected row that is in sight, top down.
        std::function<QList<int>()> selectedRows;
        std::function<bool()> checking;
        // Whether the filter hides rows: no moving then.
        std::function<bool()> filtered;
        std::function<int()> rowCount;
        // Whether there is a list (none once the application ends).
        std::function<bool()> hasList;
    };

    static inline const QString VQToolbarIdentifier =
        QStringLiteral("Vantquill Toolbar Identifier");
    static inline const QString NewWatcherToolbarItemIdentifier =
        QStringLiteral("New Watcher Item Identifier");
    static inline const QString DeleteWatcherToolbarItemIdentifier =
        QStringLiteral("Delete Watcher Item Identifier");
    static inline const QString EditWatcherToolbarItemIdentifier =
        QStringLiteral("Edit Watcher Item Identifier");
    static inline const QString LaunchURLToolbarItemIdentifier =
        QStringLiteral("Launch URL Item Identifier");
    static inline const QString LaunchAllNewURLsToolbarItemIdentifier =
        QStringLiteral("Launch All new URLs Item Identifier");
    static inline const QString CheckNowToolbarItemIdentifier =
        QStringLiteral("Check Now Item Identifier");
    static inline const QString ShowChangesToolbarItemIdentifier =
        QStringLiteral("Show Changes Item Identifier");

    // Without the window (null, or gone) there is nothing to connect or enable.
    VQMainActions(QMainWindow* window, QUndoStack* undoStack, State state,
                  QObject* parent = nullptr);

    // A menu item of the window by its object name (e.g. "checkNowAction"), or null.
    QAction* action(const QString& objectName) const;
    // The commands by the object names of their menu items; the toolbar's items use them too.
    void setCommands(QHash<QString, Command> commands);
    // Connects the menu items of these names to their commands.
    void connectMenuItems(const QStringList& names);
    // Adds Undo and Redo to the Edit menu; they name their step and, like the edit and delete
    // they take back, are disabled while a check runs.
    void setupUndoRedo();
    // The menu a right click on the table's rows shows: the items of these names.
    void setupRowMenu(const QStringList& names);
    QMenu* rowMenu() const { return m_rowMenu; }
    // Shows the row menu at position in the table's viewport; a click outside the selection
    // selects the row under the pointer first.
    void showRowMenu(QTableView* table, const QPoint& position);
    // Enables the items whenever the event loop goes idle, as the platform's menus do, so
    // they follow the selection and the check state.
    void validateWhenIdle();

    // By the item's "tag": 6002, 6004 need a selection and no check; 6003 a selection;
    // 6010 no check; anything else is always enabled.
    bool validateMenuItem(const QAction* item) const;
    // Enables the tagged menu items and the toolbar items by their rules.
    void validateUserInterfaceItems();
    void updateUndoActions();

    // Builds the toolbar from its saved arrangement (or the default set) and attaches it to
    // the main window; adds View > Customize Toolbar….
    void setupToolbar();
    // A new item for one of the seven identifiers, or nullptr.
    QAction* toolbarItemForItemIdentifier(const QString& identifier, bool willBeInserted,
                                          QObject* parent);
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();
    bool validateToolbarItem(const QString& identifier) const;
    VQToolbar* toolbar() const;

private:
    bool rowSelected() const;

    // Either may go first when the application ends.
    QPointer<QMainWindow> m_window;
    QPointer<QUndoStack> m_undoStack;
    State m_state;
    QHash<QString, Command> m_commands;
    QMenu* m_rowMenu = nullptr;
};

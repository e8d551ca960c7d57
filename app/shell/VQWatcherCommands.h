// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddressLines.h"
#include "engine/VQWatcher.h"
#include "shell/VQWatcherListCommand.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QTableView;
class QUndoStack;
class QUrl;
class QWidget;
class VQWatchersWorker;

// The commands on the watchers of the list: new, edit, delete, move up and down, open the
// selected or every updated page, clear the highlights, check the selected, and the additions
// by a drop, the service or an import. Each change goes to the list (its announcing
// operations, or an undoable step on the undo stack); the table, the saving and the badge
// follow the list. UI thread.
//
// Their texts keep the translation context "VQAppController", in which they are translated.
class VQWatcherCommands : public QObject
{
    Q_OBJECT

public:
    // What the commands need of the window around them. Every function may be called when the
    // table or the list is gone; they answer null, -1 or nothing then.
    struct Context
    {
        // The list; null once it is gone.
        std::function<VQWatchersWorker*()> list;
        // The window the sheets and boxes belong to (may be null).
        std::function<QWidget*()> window;
        // The table's view (may be null).
        std::function<QTableView*()> tableView;
        // Undo and Redo of the changes of the list; outlives the commands.
        QUndoStack* undoStack = nullptr;
        // The selected row (the first, when several are), or -1; every selected watcher.
        std::function<qint32()> selectedRow;
        std::function<QList<VQWatcherPtr>()> selectedWatchers;
        // Selects the row / the rows of these watchers, and shows them.
        std::function<void(int row)> selectRow;
        std::function<void(const QList<VQWatcherPtr>& watchers)> selectWatchers;
        // Whether the filter hides rows (moving is off then).
        std::function<bool()> filtered;
        // Checks these watchers soon, after the running cycle.
        std::function<void(const QList<VQWatcherPtr>& watchers)> checkWatchers;
        std::function<void(const QString& text)> showStatus;
        // Takes in what changed in the list without announcement.
        std::function<void()> reloadData;
        // Drops the kept texts of pages no longer in the list.
        std::function<void()> forgetChangesOfRemovedWatchers;
    };

    explicit VQWatcherCommands(Context context, QObject* parent = nullptr);

    void newWatcherAction();
    void editWatcherAction();
    void deleteWatcherAction();
    void launchURLAction();
    void launchAllNewURLsAction();
    void clearAllHightlights();
    // The selected watcher one row up or down (the list's move rule: dropped before row - 1,
    // or before row + 2); nothing at the first or last row, or while the filter hides rows.
    void moveUpAction();
    void moveDownAction();
    // Checks the selected watchers now (after a running check).
    void checkSelectedAction();
    // Opens or edits the selected watcher, as the double-click preference says.
    void doubleClickOnTable();
    // Moves a dragged row before row, or turns the text's web-address lines into watchers at
    // row.
    bool tableViewAcceptDrop(const QMimeData* data, int row);
    // Watchers that were just put into the list, with their rows: one undoable step under
    // actionName, checked at once.
    void watchersWereAdded(const VQWatcherListCommand::Placed& added, const QString& actionName);
    // Every line of text that holds a web address becomes a watcher at the top; answers how
    // many were added. The refused lines are counted by reason in *refused and in the status
    // line; a request refused whole says why in *refusal and the status line.
    int serviceAddURL(const QString& text, VQAddressLines::Refused* refused = nullptr,
                      QString* refusal = nullptr);
    // Tells in the status line how many lines of outside text were refused and why (none:
    // nothing).
    void showRefusedLines(const VQAddressLines::Refused& refused);

    // The address as the browser gets it: http and https only, parsed strictly.
    static std::optional<QUrl> browserURLForAddress(const QString& address);
    // Hands the address to the user's browser; anything else opens nothing. Answers whether
    // the desktop took it, and when not why, in *reason.
    static bool openPage(const QString& address, QString* reason = nullptr);

private:
    // Opens the sheet on the watcher; a new one is checked once the sheet gives it an address.
    void editWatcher(const VQWatcherPtr& watcher, bool isNew);
    void moveSelectedWatcher(qint32 from, qint32 to, const QString& text);
    // How the undo commands reach the list, and how the window follows what they did.
    VQWatcherListCommand::Context listCommandContext();
    // Whether the user agrees to open count pages at once.
    bool confirmOpeningPages(int count);
    VQWatchersWorker* list() const { return m_context.list ? m_context.list() : nullptr; }
    QWidget* window() const { return m_context.window ? m_context.window() : nullptr; }
    qint32 selectedRow() const { return m_context.selectedRow ? m_context.selectedRow() : -1; }
    QList<VQWatcherPtr> selectedWatchers() const;
    // The count of watchers (takes the list's lock).
    int rowCount() const;
    bool filtered() const { return m_context.filtered && m_context.filtered(); }
    void showStatus(const QString& text);

    Context m_context;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

#include <functional>
#include <utility>

class VQWatchersWorker;

// The base of the changes of the watcher list that Undo takes back (VQRemoveWatchersCommand,
// VQAddWatchersCommand, VQMoveWatcherCommand, VQEditWatcherCommand). Each finds its watchers by
// identity (the list holds shared watchers), so what happened to them in between, checks
// included, stays with them. All run on the UI thread and change the list by its announcing
// operations, which take its lock themselves: the table follows the list's signals.
class VQWatcherListCommand : public QUndoCommand
{
public:
    // Watchers with the rows they stand in.
    using Placed = QList<std::pair<qint32, VQWatcherPtr>>;

    // What a command did, for the window to follow: the watchers to select, or the row to
    // select (when not -1), and whether watchers left the list.
    struct Done
    {
        QList<VQWatcherPtr> selected;
        qint32 selectedRow = -1;
        bool removed = false;
    };

    // Where the commands find the list, and who hears what they did.
    struct Context
    {
        // The list; null once it is gone (the application ends).
        std::function<VQWatchersWorker*()> list;
        // Called after every change of the list by a command.
        std::function<void(const Done& done)> didChange;
    };

protected:
    VQWatcherListCommand(Context context, const QString& text);
    VQWatchersWorker* list() const;
    // Inserts the watchers at their rows, top down (a row past the end means the end).
    void insertPlaced(const Placed& placed);
    // Removes the watchers still in the list; answers them with the rows they stood in.
    Placed removeWatchers(const QList<VQWatcherPtr>& watchers);
    // Tells the context what was done.
    void finish(const Done& done);
    // The same with these watchers to be selected.
    void finish(const QList<VQWatcherPtr>& selected);
    // The row of the watcher, or -1; the caller holds the list's lock.
    static qint32 rowOf(const VQWatchersWorker& list, const VQWatcherPtr& watcher);

private:
    Context m_context;
};

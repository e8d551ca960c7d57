// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherListCommand.h"

#include "engine/VQWatchersWorker.h"

#include <algorithm>

// Gives the undoable list commands their shared steps: finding a watcher by identity, putting
// placed watchers back, taking watchers out and reporting the outcome. The list is fetched through
// the context at each call, and a null one makes insertion and removal do nothing. Rows are looked
// up under the list's lock, which is released before the announcing insert and remove operations,
// since those take it themselves. What removeWatchers answers can go to insertPlaced to restore
// the same watchers.
VQWatcherListCommand::VQWatcherListCommand(Context context, const QString& text)
    : QUndoCommand(text), m_context(std::move(context))
{}

VQWatchersWorker* VQWatcherListCommand::list() const
{
    return m_context.list ? m_context.list() : nullptr;
}

qint32 VQWatcherListCommand::rowOf(const VQWatchersWorker& list, const VQWatcherPtr& watcher)
{
    const qint32 count = list.watchersCount();
    for (qint32 i = 0; i < count; ++i)
        if (list.watcherAtIndex(i) == watcher)
            return i;
    return -1;
}

void VQWatcherListCommand::insertPlaced(const Placed& placed)
{
    VQWatchersWorker* worker = list();
    if (!worker)
        return;
    Placed ordered = placed;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [row, watcher] : ordered) {
        qint32 at = -1;
        {
            const std::lock_guard guard(worker->lock());
            // A watcher already in the list is skipped. The count is read afresh for each one,
            // because the insertions before it have lengthened the list.
            if (rowOf(*worker, watcher) < 0)
                at = std::clamp(row, 0, worker->watchersCount());
        }
        // The list announces each insertion.
        if (at >= 0)
            worker->insertWatchers({watcher}, at);
    }
}

VQWatcherListCommand::Placed
VQWatcherListCommand::removeWatchers(const QList<VQWatcherPtr>& watchers)
{
    Placed removed;
    VQWatchersWorker* worker = list();
    if (!worker)
        return removed;
    {
        const std::lock_guard guard(worker->lock());
        for (const VQWatcherPtr& watcher : watchers) {
            const qint32 row = rowOf(*worker, watcher);
            if (row >= 0)
                removed.append({row, watcher});
        }
    }
    std::sort(removed.begin(), removed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Bottom up, so the rows above stay where they were; the list announces each removal.
    for (auto it = removed.crbegin(); it != removed.crend(); ++it)
        worker->removeWatchers(it->first);
    return removed;
}

void VQWatcherListCommand::finish(const Done& done)
{
    if (m_context.didChange)
        m_context.didChange(done);
}

void VQWatcherListCommand::finish(const QList<VQWatcherPtr>& selected)
{
    // Row -1 leaves the selection to the watchers given, and false says that none left the list.
    finish(Done{selected, -1, false});
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQMoveWatcherCommand.h"

#include "engine/VQWatchersWorker.h"

// Moves a watcher in the list and back again. Both directions look up the watcher's present row by
// its pointer, under the worker's lock, since other changes may have shifted it.
VQMoveWatcherCommand::VQMoveWatcherCommand(Context context, VQWatcherPtr watcher, qint32 from,
                                           qint32 to, const QString& text)
    : VQWatcherListCommand(std::move(context), text), m_watcher(std::move(watcher)), m_from(from),
      m_to(to)
{}

void VQMoveWatcherCommand::redo()
{
    if (VQWatchersWorker* worker = list()) {
        qint32 row = -1;
        {
            const std::lock_guard guard(worker->lock());
            row = rowOf(*worker, m_watcher);
        }
        if (row >= 0)
            worker->moveWatcher(row, m_to);
    }
    finish({m_watcher});
}

void VQMoveWatcherCommand::undo()
{
    if (VQWatchersWorker* worker = list()) {
        qint32 row = -1;
        {
            // Moved from row 1 to before row 4, the watcher sits at 3 and goes back before 1.
            // Moved from 4 to before 1, it sits at 1 and is dropped before 5, landing on 4.
            const std::lock_guard guard(worker->lock());
            row = rowOf(*worker, m_watcher);
        }
        // Back to row m_from: dropped before it when coming up, before the next when going down.
        if (row >= 0 && row != m_from)
            worker->moveWatcher(row, row < m_from ? m_from + 1 : m_from);
    }
    finish({m_watcher});
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQAddWatchersCommand.h"

VQAddWatchersCommand::VQAddWatchersCommand(Context context, Placed added, const QString& text)
    : VQWatcherListCommand(std::move(context), text), m_added(std::move(added))
{}

QList<VQWatcherPtr> VQAddWatchersCommand::watchers() const
{
    QList<VQWatcherPtr> result;
    for (const auto& entry : m_added)
        result.append(entry.second);
    return result;
}

void VQAddWatchersCommand::redo()
{
    // The first time the watchers are in the list already.
    if (m_done) {
        // QUndoStack::push() calls redo() at once. That first call only clears the flag, since
        // inserting here would list the watchers twice; a redo after an undo inserts.
        m_done = false;
        return;
    }
    insertPlaced(m_added);
    finish(watchers());
}

void VQAddWatchersCommand::undo()
{
    // m_added keeps the watchers and their places for the next redo().
    removeWatchers(watchers());
    finish(QList<VQWatcherPtr>{});
}

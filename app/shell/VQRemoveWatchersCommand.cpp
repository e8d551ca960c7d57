// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQRemoveWatchersCommand.h"

#include <QCoreApplication>

VQRemoveWatchersCommand::VQRemoveWatchersCommand(Context context, QList<VQWatcherPtr> watchers)
    : VQWatcherListCommand(std::move(context),
                           watchers.size() == 1
                               ? QCoreApplication::translate("VQAppController", "Delete Watcher")
                               : QCoreApplication::translate("VQAppController", "Delete Watchers")),
      m_watchers(std::move(watchers))
{}

void VQRemoveWatchersCommand::redo()
{
    m_removed = removeWatchers(m_watchers);
    // The row that took the first removed one's place is selected, as after a delete; their
    // kept changes go with them (Undo gives back the watchers without them).
    finish(Done{{}, m_removed.isEmpty() ? -1 : m_removed.first().first, true});
}

void VQRemoveWatchersCommand::undo()
{
    insertPlaced(m_removed);
    QList<VQWatcherPtr> restored;
    for (const auto& entry : m_removed)
        restored.append(entry.second);
    finish(restored);
}

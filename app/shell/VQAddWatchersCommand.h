// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shell/VQWatcherListCommand.h"

// Watchers that were just added (a drop, the service, a new watcher, an import): the list
// holds them already when the command is made.
class VQAddWatchersCommand : public VQWatcherListCommand
{
public:
    VQAddWatchersCommand(Context context, Placed added, const QString& text);
    void redo() override;
    void undo() override;
    const Placed& added() const { return m_added; }

private:
    QList<VQWatcherPtr> watchers() const;

    Placed m_added;
    bool m_done = true;
};

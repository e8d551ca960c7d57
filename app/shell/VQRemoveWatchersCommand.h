// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shell/VQWatcherListCommand.h"

// Deletes watchers; several are one step.
class VQRemoveWatchersCommand : public VQWatcherListCommand
{
public:
    VQRemoveWatchersCommand(Context context, QList<VQWatcherPtr> watchers);
    void redo() override;
    void undo() override;

private:
    QList<VQWatcherPtr> m_watchers;
    Placed m_removed;
};

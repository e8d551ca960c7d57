// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shell/VQWatcherListCommand.h"

// Moves one watcher so that it is dropped before row `to` (the list's move rule).
class VQMoveWatcherCommand : public VQWatcherListCommand
{
public:
    VQMoveWatcherCommand(Context context, VQWatcherPtr watcher, qint32 from, qint32 to,
                         const QString& text);
    void redo() override;
    void undo() override;

private:
    VQWatcherPtr m_watcher;
    qint32 m_from;
    qint32 m_to;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcherSettings.h"
#include "shell/VQWatcherListCommand.h"

// An edit through the sheet, which has already written the new address and title.
class VQEditWatcherCommand : public VQWatcherListCommand
{
public:
    struct Fields
    {
        QString url;
        QString title;
        VQWatcherSettings settings = {};
        bool operator==(const Fields&) const = default;
    };
    VQEditWatcherCommand(Context context, VQWatcherPtr watcher, Fields before, Fields after);
    void redo() override;
    void undo() override;

private:
    void apply(const Fields& fields);

    VQWatcherPtr m_watcher;
    Fields m_before;
    Fields m_after;
    bool m_done = true;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddressLines.h"
#include "engine/VQWatcher.h"

#include <QList>
#include <QString>

// What adding watchers from text did: the watchers it added, in list order from the row they
// went to, the lines it did not take and why, and why nothing was added when the whole text
// was refused. The window, the system service and the command line all report from it.
struct VQAddResult
{
    // The row of the first added watcher.
    qint32 first = 0;
    QList<VQWatcherPtr> added;
    VQAddressLines::Refused refused;
    // Empty unless the whole text was refused (too large, too many addresses, a full list).
    QString refusal;

    int count() const { return int(added.size()); }
};

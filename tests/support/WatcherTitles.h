// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The titles of a watcher list in order, read under its lock: what most list tests compare.

#include "engine/VQWatchersWorker.h"

#include <QStringList>

#include <mutex>

namespace vqtest {

inline QStringList watcherTitles(VQWatchersWorker& worker)
{
    std::lock_guard guard(worker.lock());
    QStringList result;
    for (qint32 i = 0; i < worker.watchersCount(); ++i)
        result.append(worker.watcherAtIndex(i)->title());
    return result;
}

} // namespace vqtest

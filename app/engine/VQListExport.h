// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQListFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

class VQWatchersWorker;

// Writes the watcher list in another tool's form: OPML, urlwatch's job list (with each
// watcher's region and ignore patterns as its filters) or plain
// addresses. Watchers without an address are left out.
class VQListExport
{
    Q_DECLARE_TR_FUNCTIONS(VQListExport)

public:
    // The list's entries in list order. The caller holds worker.lock().
    static QList<VQListEntry> entriesOf(const VQWatchersWorker& worker);

    static QByteArray write(const QList<VQListEntry>& entries, VQListFormat format);

    // Writes the file; answers false with a reason in *error. A regular file (or nothing) at
    // the path is replaced atomically; anything else standing there (a FIFO, a device, a link
    // to one) is written into, never replaced.
    static bool writeFile(const QString& path, const QList<VQListEntry>& entries,
                          VQListFormat format, QString* error);

    // Whether the path stands for this process's standard output: "-", /dev/stdout or the
    // descriptor's names under /dev/fd and /proc/self/fd.
    static bool namesStandardOutput(const QString& path);
};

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

    // Writes the file atomically; answers false with a reason in *error.
    static bool writeFile(const QString& path, const QList<VQListEntry>& entries,
                          VQListFormat format, QString* error);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QIODevice;

namespace platform {
struct PropertyListLimits;
}

// The outcomes of checks that found nothing else to store, kept in a small file "LastChecks"
// beside the list file so that a check run need not rewrite the whole list for them. Each
// entry names a watcher by its identifier and holds its last check. The list's next full
// save takes them in and removes the file; a reader of the list applies an entry only where
// it is a later check than the one the list holds, so an entry left over never goes back in
// time. Readers that do not know the file see the list's own (older) outcomes.
class VQLastChecks
{
public:
    // Identifier -> last check.
    using Entries = QHash<QString, VQCheckOutcome>;

    VQLastChecks() = delete;

    static QString fileName() { return QStringLiteral("LastChecks"); }

    // The entries as a keyed archive tree: "VQ_checks" with one record per entry
    // ("VQ_identifier" and the outcome's own keys) and "VQ_version" 100.
    static QVariant archiveTree(const Entries& entries);
    // Reads entries from an archive on device, within the limits. Entries without an
    // identifier or a check time are skipped. False with a description when the data is no
    // such archive.
    static bool read(QIODevice* device, const platform::PropertyListLimits& limits,
                     Entries* entries, QString* error);

    // Whether the entry is a later check than the one the watcher holds.
    static bool isLater(const VQCheckOutcome& entry, const VQCheckOutcome& held);
    // Gives every watcher that has an entry which is a later check that outcome; the caller
    // holds the list's lock. Answers how many watchers changed.
    static int applyLater(const Entries& entries, const QList<VQWatcherPtr>& watchers);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQLastChecks.h"

#include "platform/KeyedArchive.h"

#include <algorithm>

namespace {

// These strings are the names in the stored file: archiveTree() writes under them and read() looks
// them up, so a changed one leaves existing files unread.
const QString checksKey = QStringLiteral("VQ_checks");
const QString versionKey = QStringLiteral("VQ_version");
const QString identifierKey = QStringLiteral("VQ_identifier");
const QString recordClass = QStringLiteral("VQLastCheck");
constexpr qint32 fileVersion = 100;

} // namespace

QVariant VQLastChecks::archiveTree(const Entries& entries)
{
    // QHash hands out its keys in no fixed order, hence the sorted list of identifiers that the
    // encoder below walks by index.
    QList<QString> identifiers = entries.keys();
    // Sorted: the same entries always give the same file.
    std::sort(identifiers.begin(), identifiers.end());
    platform::KeyedArchiver archiver;
    archiver.encodeObjectArray(checksKey, identifiers.size(),
                               {recordClass, QStringLiteral("NSObject")}, [&](qsizetype i) {
                                   archiver.encodeString(identifiers.at(i), identifierKey);
                                   // The outcome writes its own keys into the same record as the
                                   // identifier, and read() takes both back from one record.
                                   entries.value(identifiers.at(i)).encode(archiver);
                               });
    archiver.encodeInt32(fileVersion, versionKey);
    return archiver.finishEncoding();
}

bool VQLastChecks::read(QIODevice* device, const platform::PropertyListLimits& limits,
                        Entries* entries, QString* error)
{
    // Emptied before anything can fail, so a caller never finds earlier entries after a false
    // answer.
    entries->clear();
    platform::KeyedUnarchiver unarchiver;
    if (!unarchiver.open(device, error, limits))
        return false;
    if (!unarchiver.containsValueForKey(checksKey)) {
        *error = QStringLiteral("the archive holds no last checks (%1)").arg(checksKey);
        return false;
    }
    // Records are gathered here and moved out only once the whole array was read, so a failure
    // leaves *entries empty. When two records name the same identifier, the later one replaces the
    // earlier.
    Entries read;
    const bool isArray = unarchiver.decodeObjectArray(checksKey, recordClass, [&] {
        const QString identifier = unarchiver.decodeString(identifierKey);
        const VQCheckOutcome outcome = VQCheckOutcome::decode(unarchiver);
        if (!identifier.isEmpty() && outcome.checkedAt)
            read.insert(identifier, outcome);
    });
    if (!isArray) {
        *error = QStringLiteral("the last checks (%1) are not an array").arg(checksKey);
        return false;
    }
    *entries = std::move(read);
    return true;
}

bool VQLastChecks::isLater(const VQCheckOutcome& entry, const VQCheckOutcome& held)
{
    if (!entry.checkedAt)
        return false;
    // A watcher without a check time takes any dated entry. Equal times do not count as later, so
    // an entry the list has already taken in is not applied or counted again.
    return !held.checkedAt || *entry.checkedAt > *held.checkedAt;
}

int VQLastChecks::applyLater(const Entries& entries, const QList<VQWatcherPtr>& watchers)
{
    if (entries.isEmpty())
        return 0;
    int applied = 0;
    for (const VQWatcherPtr& watcher : watchers) {
        const auto it = entries.constFind(watcher->identifier());
        if (it == entries.constEnd() || !isLater(*it, watcher->lastCheck()))
            continue;
        watcher->setLastCheck(*it);
        ++applied;
    }
    return applied;
}

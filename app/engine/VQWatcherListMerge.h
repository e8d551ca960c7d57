// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantMap>

// Three-way merge of watcher lists written by several processes. Watchers are matched by
// identifier() and compared field by field over their coded form (every key that
// encodeWithCoder writes), so fields added to the record later take part without changes here.
class VQWatcherListMerge
{
public:
    VQWatcherListMerge() = delete;

    // A watcher's coded fields: each key that encodeWithCoder writes, with its value as the
    // archive holds it (references replaced by what they refer to). Equal maps mean the
    // watchers are written alike.
    using CodedFields = QVariantMap;

    // The coded fields of each watcher, in order, from one archive of the whole list.
    static QList<CodedFields> codedFields(const QList<VQWatcher>& watchers);
    // A watcher read back from coded fields, with the given identifier.
    static VQWatcher watcherFromCodedFields(const CodedFields& fields, const QString& identifier);
    // Whether both lists hold the same watchers (identifiers and coded fields) in one order.
    static bool sameList(const QList<VQWatcher>& a, const QList<VQWatcher>& b);

    struct Merged
    {
        VQWatcher watcher;
        // The watcher is the one of `mine` with the same identifier, unchanged.
        bool unchangedFromMine = false;
    };

    // Merges what another process wrote (theirs) into this one's list (mine), both grown from
    // base, what this process last read or wrote:
    // - a watcher added on one side is kept; one added in theirs goes after the watcher that
    //   precedes it there (or to the top when none does);
    // - one removed on one side and unchanged on the other is removed; changed there, it stays;
    // - each field changed on one side only takes that side's value; changed on both, the later
    //   change wins: mineChangeTimes (by identifier, else now) against theirsTime.
    // The order is mine's, with theirs' additions placed as said.
    static QList<Merged> merge(const QList<VQWatcher>& base, const QList<VQWatcher>& mine,
                               const QList<VQWatcher>& theirs,
                               const QHash<QString, QDateTime>& mineChangeTimes,
                               const QDateTime& theirsTime, const QDateTime& now);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQListFormat.h"
#include "engine/VQWatcher.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class VQWatchersWorker;

// Reads another tool's list of watched pages and appends its pages to the watcher list.
// Everything in the file is outside text: addresses must be http or https (a file from
// elsewhere never names a file to read here), titles become one bounded line, and the file
// itself is read up to a size cap.
class VQListImport
{
    Q_DECLARE_TR_FUNCTIONS(VQListImport)

public:
    struct Parsed
    {
        QList<VQListEntry> entries; // in the file's order
        int otherJobs = 0;          // urlwatch jobs that are not url jobs (shell, browser)
        int notWebAddresses = 0;    // entries whose address is not an http or https address
        // urlwatch filters that have no counterpart here, by name, one per use.
        QStringList droppedFilters;
        QString error;          // set for bad input: then nothing is imported
        bool cancelled = false; // the progress asked to stop: nothing is imported
        bool ok() const { return error.isEmpty() && !cancelled; }
    };

    struct Appended
    {
        int added = 0;
        int alreadyListed = 0;
        QList<VQWatcherPtr> watchers; // the new ones, in the list's order ...
        qint32 firstRow = 0;          // ... from this row on
        QString refusal;              // set when the list's caps refuse the whole import
    };

    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    static constexpr qsizetype MaxTitleLength = 1000;
    static constexpr qsizetype MaxAddressLength = 8000;
    // An XML reader compares each attribute of an element with the ones before it, so an
    // outline file with more on one element is refused before it is parsed.
    static constexpr int MaxAttributesPerElement = 100;
    // Outlines nest a few levels; an open element costs the reader memory.
    static constexpr int MaxDepth = 256;

    // Called now and then from the reading with the bytes read so far and the whole size;
    // answers false to stop the reading (it may be called on any thread the parse runs on).
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // The format a file holds: by its name's ending (.opml, .xml; .yaml, .yml; .txt), else by
    // its first characters.
    static VQListFormat guessFormat(const QString& fileName, const QByteArray& data);

    // Any input within MaxFileBytes is read in time and memory linear in its size.
    static Parsed parse(const QByteArray& data, VQListFormat format, const Progress& progress = {});
    // Reads the file (at most MaxFileBytes) and parses it in the format given, or guessed.
    static Parsed parseFile(const QString& path, std::optional<VQListFormat> format = {},
                            const Progress& progress = {});

    // Appends a watcher for each entry (with the entry's region and ignore patterns), in order,
    // skipping addresses the list already holds (an address twice in the file is added once). An
    // import that would add more watchers than one request may, or take the list beyond its size,
    // adds nothing and says why in refusal. The caller holds worker.lock().
    static Appended appendTo(VQWatchersWorker& worker, const QList<VQListEntry>& entries);
    // The same through the list's announcing insertWatchers(), so that whoever follows the list
    // sees the new rows. Takes worker.lock() itself: the caller must not hold it.
    static Appended appendAnnounced(VQWatchersWorker& worker, const QList<VQListEntry>& entries);

    // One line saying what the import did: "Added 3 watchers, skipped 1 already in the list."
    // with the skipped job kinds, non-web addresses and the urlwatch filters left out, when
    // there were any.
    static QString summary(const Parsed& parsed, const Appended& appended);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddressLines.h"
#include "engine/VQListFormat.h"
#include "engine/VQWatcherSettings.h"

#include <QString>

class VQWatcherSettingsChange;

#include <optional>
#include <utility>

// Commands that run the engine without a display. Each answers the process exit status:
// 0 on success, 1 on failure after one clear line on standard error.

// Prints the reduced text a check of a new watcher with this address would compare.
// With a region or ignore patterns in settings (its other fields unused), the text is cut down
// and cleaned as a watcher with them would have it.
int runReduceCommand(const QString& url, std::optional<int> mechanism,
                     const VQWatcherSettings& settings = {});

// Prints the stored list, one tab-separated line per watcher. withLastCheck adds three columns:
// when the watcher was last checked, how that ended, and the watcher's own settings
// (VQWatcherSettings::summary, empty when it has none).
int runListCommand(bool withLastCheck = false);

// Prints the latest kept change of the watcher at index (as --list numbers them) as a word
// diff: a "---" and a "+++" line with the times of the older and newer text, then the newer
// text with deleted words in [-...-] and inserted words in {+...+}. Where both versions hold
// the page's visible text that is compared, in lines, with a few unchanged lines around each
// change and longer runs of them folded; else the reduced texts are, whole. With versions,
// compares kept version first with kept version second (numbered as listVersions prints
// them) instead of the last two.
int runDiffCommand(qint32 index, std::optional<std::pair<qint32, qint32>> versions = {});

// Prints the kept versions of the watcher at index, oldest first, one line each: its number,
// its time (ISO 8601, UTC) and the size of its text in bytes, tab-separated.
int runDiffVersionsCommand(qint32 index);

// Adds a watcher for every line of text holding an http:// or https:// address, at the top of
// the stored list, and saves the list file; says how many were added and how many lines were
// refused and why (see VQWatchersWorker::insertWatchersFromText and reportAddedURLs).
int addUrlsToStoredList(const QString& text);

// Appends the pages of another tool's list file (OPML, urlwatch jobs or plain addresses; the
// format guessed when not given) to the stored list, skipping addresses it already holds, and
// saves it. Prints what was added and skipped; bad input changes nothing.
int runImportCommand(const QString& path, std::optional<VQListFormat> format);

// Writes the stored list to path ("-": standard output) in the format.
int runExportCommand(const QString& path, VQListFormat format);

// Changes the own settings of the watcher at index (as --list numbers them) in the stored
// list and saves it; prints the line configuredLine() gives.
int configureStoredWatcher(qint32 index, const VQWatcherSettingsChange& change);
// "Watcher INDEX: SUMMARY" (see VQWatcherSettings::summary), or that it has no own settings.
QString configuredLine(qint32 index, const QString& summary);

// Prints "Added N watchers" and, on standard error, how many lines were refused for each
// reason. Answers the exit status: 1 when a line was refused as too long (text that was
// meant to be taken), else 0.
int reportAddedURLs(int added, const VQAddressLines::Refused& refused);

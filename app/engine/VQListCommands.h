// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddressLines.h"

#include <QString>

class VQWatcherSettingsChange;

// The headless commands that read or change the stored list.
// Each command answers the process exit status: 0 on success, 1 on failure after one clear
// line on standard error.

// Prints the stored list, one tab-separated line per watcher. withLastCheck adds three columns:
// when the watcher was last checked, how that ended, and the watcher's own settings
// (VQWatcherSettings::summary, empty when it has none).
int runListCommand(bool withLastCheck = false);

// Adds a watcher for every line of text holding an http:// or https:// address, at the top of
// the stored list, and saves the list file; says how many were added and how many lines were
// refused and why (see VQWatchersWorker::addWatchersFromText and reportAddedURLs).
int addUrlsToStoredList(const QString& text);

// Changes the own settings of the watcher at index (as --list numbers them) in the stored
// list and saves it; prints the line configuredLine() gives.
int configureStoredWatcher(qint32 index, const VQWatcherSettingsChange& change);
// "Watcher INDEX: SUMMARY" (see VQWatcherSettings::summary), or that it has no own settings.
QString configuredLine(qint32 index, const QString& summary);

// Prints "Added N watchers" and, on standard error, how many lines were refused for each
// reason. Answers the exit status: 1 when a line was refused as too long (text that was
// meant to be taken), else 0.
int reportAddedURLs(int added, const VQAddressLines::Refused& refused);

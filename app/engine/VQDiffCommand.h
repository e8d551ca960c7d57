// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

// The headless commands that show kept changes.
// Each command answers the process exit status: 0 on success, 1 on failure after one clear
// line on standard error.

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

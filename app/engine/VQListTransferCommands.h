// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQListFormat.h"

#include <QString>

#include <optional>

// The headless commands that move the stored list to and from other tools' files.
// Each command answers the process exit status: 0 on success, 1 on failure after one clear
// line on standard error.

// Appends the pages of another tool's list file (OPML, urlwatch jobs or plain addresses; the
// format guessed when not given) to the stored list, skipping addresses it already holds, and
// saves it. Prints what was added and skipped; bad input changes nothing.
int runImportCommand(const QString& path, std::optional<VQListFormat> format);

// Writes the stored list to path ("-": standard output) in the format.
int runExportCommand(const QString& path, VQListFormat format);

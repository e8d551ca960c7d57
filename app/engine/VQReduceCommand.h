// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcherSettings.h"

#include <QString>

#include <optional>

// The headless command that shows what a check compares.
// Each command answers the process exit status: 0 on success, 1 on failure after one clear
// line on standard error.

// Prints the reduced text a check of a new watcher with this address would compare.
// With a region or ignore patterns in settings (its other fields unused but render), the text
// is cut down and cleaned as a watcher with them would have it; with render, the page is
// rendered first.
int runReduceCommand(const QString& url, std::optional<int> mechanism,
                     const VQWatcherSettings& settings = {});

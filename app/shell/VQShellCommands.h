// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Entry points of the application shell used by main().

#include "engine/VQListFormat.h"

#include <QString>

#include <optional>

// Starts the desktop application (or hands over to the running one) and runs its event loop.
int runApplication(int& argc, char** argv);

// The exit status of --check when any check failed.
constexpr int CheckFailedExitStatus = 3;

// One check cycle over the stored list, as the application runs it; prints what changed, and
// each failed check on standard error (title, tab, address, tab, reason), exiting with
// CheckFailedExitStatus then. Paused watchers and those whose own period has not passed are
// left out unless everyWatcher. When the application is running it is asked to check now
// instead. With notify the desktop notification of the changes follows (VQCheckNotifier);
// the running application is then only asked to check, and notifies itself.
int runCheckCommand(bool everyWatcher = false, bool notify = false);

// Imports another tool's list file into the stored list (see runImportCommand). While the
// application runs, its own list would overwrite the file: the import is refused then.
int runImportListCommand(const QString& path, std::optional<VQListFormat> format);

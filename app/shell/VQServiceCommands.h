// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Commands that change the list: through the running application (over its session-bus
// service) when there is one, else on the list file.

#include <QtGlobal>

class VQWatcherSettingsChange;

// Reads text from standard input and adds its web-address lines as watchers.
int runAddUrlsCommand();

// The same with the X11 primary selection (else the clipboard) as the text.
int runAddSelectionCommand();

// Changes the own settings of one watcher (see configureStoredWatcher).
int runConfigureCommand(qint32 index, const VQWatcherSettingsChange& change);

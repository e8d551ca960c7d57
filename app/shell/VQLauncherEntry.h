// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQApplicationIdentity.h"

#include <QtGlobal>

// The application's entry in the desktop's launcher (task manager, dock): the count of
// updated watchers goes out as the com.canonical.Unity.LauncherEntry "Update" signal on the
// session bus, which KDE Plasma, Dash to Dock and Plank show over the application's icon.
namespace VQLauncherEntry {

// The application URI the signal names: the desktop file's.
inline constexpr const char* applicationUri = "application://" VQ_BUS_NAME ".desktop";

// Sends the count and whether it is to be shown; nothing happens without a session bus.
// Repeats of the last values sent are not sent again.
void update(qint64 count, bool countVisible);

} // namespace VQLauncherEntry

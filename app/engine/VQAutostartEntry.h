// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Starting at login: the XDG autostart entry ($XDG_CONFIG_HOME/autostart, named after the
// application's desktop entry), which desktops run when the user logs in. It starts the
// application with --hidden, so that it waits in the system tray. The entry is the setting
// itself: a desktop's own start-up settings that turn it off (Hidden=true,
// X-GNOME-Autostart-enabled=false) are read as off too.
namespace VQAutostartEntry {

// Where the entry lives.
QString path();

// Whether the entry is there and not turned off.
bool isEnabled();

// Writes the entry to start this executable (an absolute path) at login, or removes it.
// Answers false with the reason in *error when the file cannot be written or removed, or the
// path cannot be written into an entry.
bool setEnabled(bool enabled, const QString& executable, QString* error = nullptr);

// The entry's text for this executable; empty when the path cannot be written into an entry
// (a line break or another control character in it).
QString contents(const QString& executable);

// The executable as an Exec key's first argument: quoted where needed, '%' doubled.
QString execArgument(const QString& executable);

} // namespace VQAutostartEntry

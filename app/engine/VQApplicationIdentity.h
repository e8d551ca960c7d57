// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The session-bus name of the running application, also the name of its interface there. A
// macro, since moc reads the interface name as a literal.
#define VQ_BUS_NAME "org.quillmark.Vantquill"

// Who the application is, in one place: the names its settings file, its folder and its
// session-bus service are known by, and its version.
namespace VQApplicationIdentity {

inline constexpr const char* organisation = "Quillmark";
inline constexpr const char* application = "Vantquill";
inline constexpr const char* version = VQ_VERSION_STRING;
// The session-bus name, object path and interface of the running application.
inline constexpr const char* busName = VQ_BUS_NAME;
inline constexpr const char* busPath = "/org/quillmark/Vantquill";
// The desktop entry (org.quillmark.Vantquill.desktop) and the AppStream id are named after
// the bus name.
inline constexpr const char* desktopEntry = VQ_BUS_NAME;

// Gives the application object these names and the version; call right after making it and
// before the first QSettings.
void apply();

} // namespace VQApplicationIdentity

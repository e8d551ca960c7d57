// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QtGlobal>

namespace platform {

/// The length-prefixed 8-bit string of the older file-system interfaces: byte 0 holds the
/// length n (0 to 255), bytes 1 to n the characters (UTF-8 here, the default C-string
/// encoding). Exactly 256 bytes.
struct Str255
{
    quint8 bytes[256] = {};
};
static_assert(sizeof(Str255) == 256);

/// The file-name record of the older file-system interfaces: a 16-bit length n (0 to 255)
/// and 255 UTF-16 code units of which the first n are the name. In these names ":" cannot
/// occur and "/" may (the reverse of path strings).
struct HFSUniStr255
{
    quint16 length = 0;
    char16_t unicode[255] = {};
};
static_assert(sizeof(HFSUniStr255) == 512);

} // namespace platform

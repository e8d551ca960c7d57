// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"
#include "platform/StringSearch.h"

#include <QString>

namespace platform {

// The lines that hold a range of text, in UTF-16 code units.
struct LineBounds
{
    qsizetype start = 0;       // where the first line of the range begins
    qsizetype end = 0;         // behind the terminator of the last line (or the end of text)
    qsizetype contentsEnd = 0; // where that terminator begins (or the end of text)
    friend bool operator==(const LineBounds&, const LineBounds&) = default;
};

// The line query: the bounds of the lines that hold range (an empty range: the line at its
// location). Terminators are LF, CR, CR LF (one terminator), U+0085, U+2028 and U+2029; a
// location between the CR and LF of a pair belongs to the line that the pair ends. A range
// reaching outside text is clamped to it.
VQ_PLATFORM_EXPORT LineBounds lineBounds(QStringView text, Range range);

// True for the units that end a line (CR LF counts as one terminator, see lineBounds).
VQ_PLATFORM_EXPORT bool isLineTerminator(char16_t unit);

} // namespace platform

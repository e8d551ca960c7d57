// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/LineQuery.h"

#include <algorithm>

namespace platform {

// Finds the lines around a clamped range by scanning back from its start and forward from its last
// unit until this test meets a terminator.
bool isLineTerminator(char16_t unit)
{
    return unit == u'\n' || unit == u'\r' || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

LineBounds lineBounds(QStringView text, Range range)
{
    const qsizetype n = text.size();
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, n);
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, n - location);
    auto insidePair = [&](qsizetype i) {
        return i > 0 && i < n && text[i] == u'\n' && text[i - 1] == u'\r';
    };

    LineBounds bounds;
    // From the LF of a pair the scan would stop at once on the CR; stepping back first gives 0 for
    // location 2 in "a\r\nb".
    qsizetype start = insidePair(location) ? location - 1 : location;
    while (start > 0 && !isLineTerminator(text[start - 1].unicode()))
        --start;
    bounds.start = start;

    // The last unit held, not the one behind it: 0 to 2 in "a\nb" ends at 2, without b's line.
    const qsizetype last = length > 0 ? location + length - 1 : location;
    if (insidePair(last)) {
        bounds.contentsEnd = last - 1;
        bounds.end = last + 1;
        return bounds;
    }
    qsizetype e = last;
    while (e < n && !isLineTerminator(text[e].unicode()))
        ++e;
    bounds.contentsEnd = e;
    if (e < n)
        bounds.end = (text[e] == u'\r' && e + 1 < n && text[e + 1] == u'\n') ? e + 2 : e + 1;
    else
        bounds.end = n;
    return bounds;
}

} // namespace platform

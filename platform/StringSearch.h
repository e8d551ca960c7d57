// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <limits>

namespace platform {

/// String-search option bits, passed through unchanged by every caller.
enum SearchOption : unsigned
{
    DefaultSearch = 0,         ///< canonically equivalent sequences compare equal
    CaseInsensitiveSearch = 1, ///< Unicode full case folding ("ß" matches "ss")
    LiteralSearch = 2,         ///< code units compared one for one
    BackwardsSearch = 4,       ///< the last occurrence in the range
    AnchoredSearch = 8,        ///< only at the start of the range (the end, when backwards)
};

/// A range of UTF-16 code units.
struct Range
{
    static constexpr qsizetype NotFound = std::numeric_limits<qsizetype>::max();
    qsizetype location = NotFound;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool found() const { return location != NotFound; }
    friend bool operator==(const Range&, const Range&) = default;
};

/// The range of the first (or, backwards, last) occurrence of needle inside range of
/// haystack; {NotFound, 0} when there is none, the needle is empty or the range does not lie
/// inside haystack. The range answered covers the matched code units of haystack, which may
/// differ in length from the needle (composed against decomposed forms, "ß" against "ss").
///
/// Without LiteralSearch the texts are compared in their canonical decomposition (NFD), so a
/// precomposed "é" equals "e" + U+0301, and a match never begins or ends inside a character
/// with its combining marks: "e" is not found in "é", in either form. The text inside range
/// is searched as if it stood alone. CaseInsensitiveSearch applies Unicode full case folding
/// (with LiteralSearch, folding only, code point by code point). LiteralSearch alone compares
/// code units, so it can match half of a surrogate pair.
///
/// Latin-1 text is searched without normalising or copying; the cost is linear in the text.
VQ_PLATFORM_EXPORT Range rangeOfString(const QString& haystack, const QString& needle,
                                       unsigned options, Range range);
VQ_PLATFORM_EXPORT Range rangeOfString(const QString& haystack, const QString& needle,
                                       unsigned options = 0);

/// True when no unit of text can take part in a match of an ASCII needle other than as itself,
/// under the default and the case-insensitive comparison: text has no combining marks, no lone
/// surrogates and nothing that folds or decomposes to ASCII ("ß", "ſ", the Kelvin sign, the
/// "ﬁ" ligatures...). In such a text rangeOfString finds an ASCII needle exactly where
/// findAsciiUnits does. A text made of pieces of such texts is such a text.
VQ_PLATFORM_EXPORT bool isAsciiSearchPlain(QStringView text);

/// The first position at or after from of a unit that keeps text from being such a text (the
/// first unit of a surrogate pair for the pair), or text.size(). Positions found one after the
/// other from there hold every such unit (a pair may be given at both of its units).
VQ_PLATFORM_EXPORT qsizetype firstNotAsciiSearchPlain(QStringView text, qsizetype from);

/// The first position at or after from where text holds needle unit for unit (ASCII letters of
/// either case equal when caseInsensitive is set), or -1; needle must be ASCII and not empty.
VQ_PLATFORM_EXPORT qsizetype findAsciiUnits(QStringView text, QStringView needle, qsizetype from,
                                            bool caseInsensitive);

/// Whether needle is not empty and all ASCII.
VQ_PLATFORM_EXPORT bool isAsciiNeedle(QStringView needle);

} // namespace platform

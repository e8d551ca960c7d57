#pragma once

#include "KXExport.h"

#include <QString>

// String search, edit and text helpers for QString (UTF-16; every length, index and range
// counts code units). Option bits are platform::SearchOption values, passed through unchanged
// to platform::rangeOfString. None of these changes its argument; each answers a new value.
namespace KXExtensions {

// True when needle is null or empty, or occurs in text under the given search options
// (0: canonical equivalence, case-sensitive; 1: case-insensitive; 2: literal). Thread-safe.
KX_EXPORT bool containsString(const QString& text, const QString& needle, unsigned options = 0);

// text with every occurrence of target replaced by replacement, found left to right without
// overlap by literal, case-sensitive comparison. An empty target leaves text unchanged.
KX_EXPORT QString stringByReplacingString(const QString& text, const QString& target,
                                          const QString& replacement);

// text without any occurrence of piece (non-overlapping, left to right). Unchanged when piece
// is empty or containsString(text, piece) is false.
KX_EXPORT QString stringByRemovingString(const QString& text, const QString& piece);

// text without line feeds and carriage returns; other line breaks (U+0085, U+2028, U+2029) stay.
KX_EXPORT QString stringByRemovingReturns(const QString& text);

// True for a null (nil) or empty candidate; a string of spaces is not empty.
KX_EXPORT bool isEmptyString(const QString& candidate);

// The code units of text that are decimal digits (Unicode category Nd), in order. Digits
// outside the Basic Multilingual Plane are surrogate pairs and are dropped.
KX_EXPORT QString digitsOnly(const QString& text);

// The sum of text's UTF-16 code units, wrapping modulo 2^32 (two's complement).
KX_EXPORT qint32 checksum(const QString& text);

} // namespace KXExtensions

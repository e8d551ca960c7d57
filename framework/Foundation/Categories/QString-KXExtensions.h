// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include "platform/LegacyStrings.h"
#include "platform/StringSearch.h"
#include "platform/StyledString.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

/// \file
/// String search, edit and text helpers for QString (UTF-16; every length, index and range
/// counts code units). Option bits are platform::SearchOption values, passed through unchanged
/// to platform::rangeOfString. None of these changes its argument; each answers a new value.
namespace KXExtensions {

/// True when needle is null or empty, or occurs in text under the given search options
/// (0: canonical equivalence, case-sensitive; 1: case-insensitive; 2: literal). Thread-safe.
KX_EXPORT bool containsString(const QString& text, const QString& needle, unsigned options = 0);

/// text with every occurrence of target replaced by replacement, found left to right without
/// overlap by literal, case-sensitive comparison. An empty target leaves text unchanged.
KX_EXPORT QString stringByReplacingString(const QString& text, const QString& target,
                                          const QString& replacement);

/// text without any occurrence of piece (non-overlapping, left to right). Unchanged when piece
/// is empty or containsString(text, piece) is false.
KX_EXPORT QString stringByRemovingString(const QString& text, const QString& piece);

/// text without line feeds and carriage returns; other line breaks (U+0085, U+2028, U+2029) stay.
KX_EXPORT QString stringByRemovingReturns(const QString& text);

/// True for a null (nil) or empty candidate; a string of spaces is not empty.
KX_EXPORT bool isEmptyString(const QString& candidate);

/// The code units of text that are decimal digits (Unicode category Nd), in order. Digits
/// outside the Basic Multilingual Plane are surrogate pairs and are dropped.
KX_EXPORT QString digitsOnly(const QString& text);

/// The sum of text's UTF-16 code units, wrapping modulo 2^32 (two's complement).
KX_EXPORT qint32 checksum(const QString& text);

/// ---- Lines, tables and templates

/// The lines of text without their terminators (LF, CR, CR LF, U+0085, U+2028, U+2029). The
/// empty string gives no line; N terminators give N + 1 lines, so "a\n" gives "a" and "".
KX_EXPORT QStringList componentsSeparatedByLineSeparators(const QString& text);

/// text read as a tab-separated table: the first non-empty line names the columns, every
/// later non-empty line is a row mapping column names to its non-empty fields (as QString).
/// Nothing is trimmed or unquoted; extra fields are ignored; rows without a field are left out.
KX_EXPORT QList<QVariantMap> arrayFromTSV(const QString& text);

/// text without the lines that begin with "#", the remaining lines joined with "\n".
KX_EXPORT QString removeDashCommentedLines(const QString& text);

/// text with every occurrence of each key of substitutions replaced by description(value)
/// (see QVariant-KXExtensions.h), key after key in the map's order, searching only inside
/// range (which then covers the replaced text for the next key). Within one key's pass the
/// search goes on behind each inserted value, so a value holding its key is not replaced
/// again. options pass to platform::rangeOfString unchanged: backwards replaces only the last
/// occurrence, anchored only those that follow one another from the start of the range. An
/// empty key matches nothing. A range that does not lie inside text leaves text unchanged.
KX_EXPORT QString replaceAllTextFromDictionary(const QString& text,
                                               const QVariantMap& substitutions, unsigned options,
                                               platform::Range range);
/// The same over the whole of text.
KX_EXPORT QString replaceAllTextFromDictionary(const QString& text,
                                               const QVariantMap& substitutions,
                                               unsigned options = 0);

/// ---- Legacy records, URL escaping and encodings

/// The Pascal string's bytes 1 to n (n from byte 0) read as UTF-8; bad sequences become U+FFFD.
KX_EXPORT QString stringWithPString(const platform::Str255& pascal);

/// Writes text's UTF-8 form from byte 1 on, at most 255 bytes and cut only between characters,
/// followed by a zero byte when shorter than 255; byte 0 receives the bytes written. Lone
/// surrogates are written as "?". Nothing is written beyond byte 255.
KX_EXPORT void getPString(const QString& text, platform::Str255& pascal);

/// The record's first length code units (at most 255), with every "/" turned into ":".
KX_EXPORT QString stringWithHFSUniStr255(const platform::HFSUniStr255& record);

/// Writes text's first 255 code units at most (which may split a surrogate pair), with every
/// ":" turned into "/", and their count as the length; the rest of the array is left as it was.
KX_EXPORT void getHFSUniStr255(const QString& text, platform::HFSUniStr255& record);

/// text as a link to address: single underline, the link (platform::urlWithString(address))
/// and pure blue over the whole text. When address is no URL, the text is only underlined
/// (neither linked nor blue).
KX_EXPORT platform::StyledString hyperlinkWithURL(const QString& text, const QString& address);
/// text as a link to itself (hyperlinkWithURL(text, text)).
KX_EXPORT platform::StyledString hyperlink(const QString& text);

/// text with the URL escaping of platform::addPercentEscapes in UTF-8, leaving "%", "+" and
/// "#" (existing escapes and a fragment mark) as they are. Null for a null text.
KX_EXPORT QString encodeLegally(const QString& text);

/// The same escaping with nothing left out: "%" becomes "%25", "#" "%23". The reserved
/// characters (";/?:@&=+$,") stay as they are. Null for a null text.
KX_EXPORT QString encodeURL(const QString& text);

/// text's UTF-8 bytes with every byte except ASCII letters, digits and "*-.@_" written as "%"
/// and two upper-case hexadecimal digits; asQuery writes a space as "+", leaveSlashes and
/// leaveColons leave "/" and ":" as they are. A null text gives the empty string.
KX_EXPORT QString encodeURLString(const QString& text, bool asQuery, bool leaveSlashes,
                                  bool leaveColons);

/// text in a platform::CFEncoding encoding (see platform::externalRepresentation); absent when
/// a character cannot be represented or the encoding is not available.
KX_EXPORT std::optional<QByteArray> dataUsingCFEncoding(const QString& text, quint32 cfEncoding);

/// The same; with allowLossyConversion, every character that the encoding cannot represent is
/// written as the byte 0x01, and only an unavailable encoding answers absent.
KX_EXPORT std::optional<QByteArray> dataUsingCFEncoding(const QString& text, quint32 cfEncoding,
                                                        bool allowLossyConversion);

} // namespace KXExtensions

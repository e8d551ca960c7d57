// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include "platform/StyledString.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

/// \file
/// Helpers for styled text (platform::StyledString): shortening to a width, filling
/// placeholders with styled values, and turning address-like words into links.
namespace KXExtensions {

/// text itself (shared, not copied) when its drawn width (StyledString::size) is not larger
/// than width points; otherwise the longest copy cut at its end, code unit by code unit but
/// never inside a surrogate pair, with a single "…" (U+2026, in the style of the first
/// character cut) at its end that fits, or the ellipsis alone. A one-character text comes back
/// as an unchanged copy. Needs a QGuiApplication to measure; without one, text is answered.
KX_EXPORT platform::StyledString truncateForWidth(const platform::StyledString& text, qint32 width);

/// Replaces every whole-word occurrence of each placeholder (case-insensitive; not glued to a
/// letter, mark, number, "(" or ")") with its styled value, which keeps its own attributes.
/// Occurrences inside a value just put in are not replaced again, so the work always ends.
KX_EXPORT void substituteUsingDictionary(platform::StyledString& text,
                                         const QHash<QString, platform::StyledString>& dictionary);

/// Makes every white-space-separated word for which findURL answers a URL into a link: the
/// URL, single underline and pure blue over the whole word; other attributes stay.
KX_EXPORT void detectURLs(platform::StyledString& text);

/// The URL a word stands for: the word itself when it holds "://" or begins with "mailto:" or
/// "nap:"; "http://", "ftp://" or "gopher://" in front of words beginning with "www.", "ftp."
/// or "gopher."; "mailto:" in front of a word like "a@b.c". Prefixes are case-sensitive.
/// Absent for other words and where the URL text is not a valid URL.
KX_EXPORT std::optional<QUrl> findURL(const QString& word);

} // namespace KXExtensions

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// A page as a person reads it, for showing what changed: the words a browser shows, not the
// markup that a check compares.
//
// HTML becomes lines of text: block elements and <br> break lines, entities are decoded,
// script, style, template and head (with its title) go, comments go, runs of whitespace
// become one blank, numbers stay. A news feed (RSS, RDF or Atom) becomes one line per item:
// its title, then its link. Broken markup gives what can be read of it.
//
// Bounds: the work is linear in the length of the page (a streaming parse, no tree) and the
// result holds at most maxLength characters; what follows is cut off.
class VQVisibleText
{
public:
    static constexpr qsizetype defaultMaxLength = 4 * 1024 * 1024;

    // The visible text of a fetched page or feed.
    static QString fromPage(const QString& page, qsizetype maxLength = defaultMaxLength);
    // The text of a page read as HTML.
    static QString fromHtml(const QString& page, qsizetype maxLength = defaultMaxLength);
    // The items of a news feed, or absent when the text is no feed that reads as XML.
    static std::optional<QString> fromFeed(const QString& page,
                                           qsizetype maxLength = defaultMaxLength);
};

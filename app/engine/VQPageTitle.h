// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// The title a fetched page gives itself: the text of its first <title> element, which is the
// HTML page's title or the feed's (an RSS channel's or an Atom feed's title comes before its
// items' titles). The result is plain text: markup inside is dropped, character references
// are decoded, line breaks and tabs become blanks, control and direction-override characters
// are removed, runs of blanks are one, and it is at most maxLength characters long.
namespace VQPageTitle {

inline constexpr qsizetype maxLength = 200;
// Only the head of a page is searched: titles stand near the top.
inline constexpr qsizetype searchedLength = 512 * 1024;

// Whether a title drops the character: a control, or one that reorders the text around it
// (direction embeddings, overrides, isolates and marks).
bool isDroppedCharacter(char32_t c);

// Absent when the text holds no title element or only an empty one.
std::optional<QString> fromText(const QString& text);

// Whether a title stands for nothing but the address: empty, the address itself, or the
// address as typed before "http://" was put in front of it.
bool isAddressTitle(const QString& title, const QString& address);

} // namespace VQPageTitle

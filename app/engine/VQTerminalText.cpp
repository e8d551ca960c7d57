// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQTerminalText.h"

#include <unistd.h>

namespace VQTerminalText {

// Lets outside text be printed according to where it goes: forStream() asks isTerminal() and
// cleans the text only for a terminal. A null stream counts as no terminal, so its text stays
// unchanged.
bool isTerminal(std::FILE* stream)
{
    return stream && ::isatty(::fileno(stream)) == 1;
}

QString withoutControls(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t unit = c.unicode();
        // Each unit is swapped for one unit, so the length stays the same.
        const bool control =
            (unit < 0x20 && unit != u'\t' && unit != u'\n') || (unit >= 0x7f && unit <= 0x9f);
        if (control)
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString forStream(const QString& text, std::FILE* stream)
{
    return isTerminal(stream) ? withoutControls(text) : text;
}

} // namespace VQTerminalText

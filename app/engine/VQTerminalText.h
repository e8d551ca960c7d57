// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdio>

// What the headless commands print of outside text (page text, titles, addresses, reasons a
// server gave). On a terminal a control character in such text could move the cursor, retitle
// the window or rewrite what was printed before, so there every control character other than
// the line feed and the tab is shown as U+FFFD. Pipes and files get the text byte for byte.
namespace VQTerminalText {

// Whether the stream writes to a terminal.
bool isTerminal(std::FILE* stream);

// The text with its control characters (C0 except tab and line feed, DEL, C1) replaced by
// U+FFFD.
QString withoutControls(const QString& text);

// The text as it goes to the stream: withoutControls() on a terminal, else unchanged.
QString forStream(const QString& text, std::FILE* stream);

} // namespace VQTerminalText

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QLabel;
class QMessageBox;

// Text from outside (page titles, addresses, reasons a server gave, service calls) on its way
// to the screen. Such text is data: it is shown literally, never read as markup (Qt guesses
// "rich text" from a leading tag, and rich text loads images by file name), and it is bounded,
// so that a ten-megabyte title costs no more to lay out than a short one. The whole value
// stays in the watcher; only what is shown is cut.
//
// Use it wherever such text reaches a label, a table cell, a status line, a tooltip, a window
// title, a message box or a desktop notification.
namespace VQDisplayText {

// Display lengths in UTF-16 units, the ellipsis included.
inline constexpr qsizetype LineLength = 300;
inline constexpr qsizetype ToolTipLength = 1000;
inline constexpr qsizetype ToolTipLines = 12;

// One line: control characters (line breaks, tabs, terminal escapes, NUL) become blanks, and
// text longer than maxLength is cut to maxLength - 1 units and ends in "…". A surrogate pair
// is never split.
QString elided(const QString& text, qsizetype maxLength = LineLength);

// The same, keeping line breaks (at most maxLines lines; the rest is cut with "…"). For
// multi-line plain text such as a message box's informative text.
QString elidedLines(const QString& text, qsizetype maxLength = ToolTipLength,
                    qsizetype maxLines = ToolTipLines);

// A tooltip that shows plain text literally. QToolTip decides by itself whether its text is
// rich, so plain text is escaped and marked as rich text here; line breaks are kept.
QString toolTip(const QString& plainText, qsizetype maxLength = ToolTipLength,
                qsizetype maxLines = ToolTipLines);

// A window title: elided, and "[*]" in it shown as typed rather than taken as the
// modified-document placeholder.
QString windowTitle(const QString& text, qsizetype maxLength = LineLength);

// The body of a desktop notification (org.freedesktop.Notifications): elided, line breaks
// kept, and escaped when the server reads markup in bodies (capability "body-markup").
// Summaries are plain text for every server: use elided() for them.
QString notificationBody(const QString& plainText, bool serverReadsMarkup,
                         qsizetype maxLength = ToolTipLength, qsizetype maxLines = ToolTipLines);

// Makes the label show its text as plain text from now on.
void makePlain(QLabel* label);
// Sets the label's text as plain text, elided to one line.
void setPlainText(QLabel* label, const QString& text, qsizetype maxLength = LineLength);
// Makes every text of the box (text, informative text) plain; call it after setting them.
// The detailed text is plain already.
void makePlain(QMessageBox* box);

} // namespace VQDisplayText

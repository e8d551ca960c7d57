// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQCheckReport.h"

namespace VQCheckReport {
namespace {

// Works on its own copy of the text and swaps characters one for one, so the length stays the
// same: "a\r\nb" comes out with two blanks between the letters.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString changedLine(const QString& title, const QString& url)
{
    return oneLine(title) + QLatin1Char('\t') + oneLine(url) + QLatin1Char('\n');
}

// The line holds exactly two tabs whatever the arguments contain, so a reader can split it on
// them.
QString failedLine(const QString& title, const QString& url, const QString& reason)
{
    return oneLine(title) + QLatin1Char('\t') + oneLine(url) + QLatin1Char('\t') + oneLine(reason) +
           QLatin1Char('\n');
}

} // namespace VQCheckReport

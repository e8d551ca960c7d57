// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQDisplayText.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

#include <algorithm>

namespace {

const QChar Ellipsis(0x2026);

// Characters that break a line or control a terminal: C0 and C1 controls and DEL, and the
// Unicode line and paragraph separators, which text layout also breaks lines at.
bool isControl(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f) || unit == 0x2028 || unit == 0x2029;
}

// Where to cut text so that at most room units stay, without splitting a surrogate pair.
qsizetype cutAt(const QString& text, qsizetype room)
{
    if (room <= 0)
        return 0;
    if (room < text.size() && text.at(room - 1).isHighSurrogate() && text.at(room).isLowSurrogate())
        return room - 1;
    return room;
}

// The text with its controls replaced, cut to maxLength units (ellipsis included) and to
// maxLines lines when keepLines; only the part that is kept is looked at.
QString bounded(const QString& text, qsizetype maxLength, bool keepLines, qsizetype maxLines)
{
    maxLength = std::max<qsizetype>(maxLength, 1);
    maxLines = std::max<qsizetype>(maxLines, 1);
    const bool tooLong = text.size() > maxLength;
    const qsizetype keep = cutAt(text, tooLong ? maxLength - 1 : text.size());

    QString out;
    out.reserve(keep + 1);
    qsizetype lines = 1;
    bool cut = tooLong;
    for (qsizetype i = 0; i < keep; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (!isControl(unit)) {
            out.append(QChar(unit));
            continue;
        }
        const bool lineBreak = unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029;
        if (!keepLines || !lineBreak) {
            out.append(QLatin1Char(' '));
            continue;
        }
        // CR LF is one break.
        if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (lines == maxLines) {
            cut = true;
            break;
        }
        ++lines;
        out.append(QLatin1Char('\n'));
    }
    if (cut)
        out.append(Ellipsis);
    return out;
}

} // namespace

namespace VQDisplayText {

QString elided(const QString& text, qsizetype maxLength)
{
    return bounded(text, maxLength, false, 1);
}

QString elidedLines(const QString& text, qsizetype maxLength, qsizetype maxLines)
{
    return bounded(text, maxLength, true, maxLines);
}

QString toolTip(const QString& plainText, qsizetype maxLength, qsizetype maxLines)
{
    if (plainText.isEmpty())
        return QString();
    // Escaped and wrapped in a paragraph, so QToolTip always takes it as rich text and
    // shows the escaped characters as they were.
    return Qt::convertFromPlainText(elidedLines(plainText, maxLength, maxLines),
                                    Qt::WhiteSpaceNormal);
}

QString windowTitle(const QString& text, qsizetype maxLength)
{
    // The window shows "[*][*]" as "[*]"; a lone "[*]" is the placeholder.
    QString title = elided(text, maxLength);
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return title;
}

QString notificationBody(const QString& plainText, bool serverReadsMarkup, qsizetype maxLength,
                         qsizetype maxLines)
{
    const QString body = elidedLines(plainText, maxLength, maxLines);
    return serverReadsMarkup ? body.toHtmlEscaped() : body;
}

void makePlain(QLabel* label)
{
    if (label)
        label->setTextFormat(Qt::PlainText);
}

void setPlainText(QLabel* label, const QString& text, qsizetype maxLength)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(elided(text, maxLength));
}

void makePlain(QMessageBox* box)
{
    if (!box)
        return;
    box->setTextFormat(Qt::PlainText);
    // The informative text has a label of its own, which the box leaves to guess.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

} // namespace VQDisplayText

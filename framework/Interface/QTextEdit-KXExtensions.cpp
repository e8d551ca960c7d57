// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QTextEdit-KXExtensions.h"

#include "QString-KXExtensions.h"

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StyledString.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace KXExtensions {
namespace {

// Moves scroll bar so that the span [low, high] lies inside [viewLow, viewHigh], preferring
// the span's start when it does not fit.
void scrollIntoView(QScrollBar* bar, int low, int high, int viewLow, int viewHigh)
{
    if (!bar)
        return;
    // Positions are relative to the viewport, so delta is added to the bar's current value. In a
    // view of 0-99, the span 120-150 gives delta 51. The span 50-250 first gives 151, which would
    // push its start to -101, so delta becomes 50 and the start lands on the upper edge.
    int delta = 0;
    if (high > viewHigh)
        delta = high - viewHigh;
    if (low - delta < viewLow)
        delta = low - viewLow;
    if (delta != 0)
        bar->setValue(bar->value() + delta);
}

// Replaces the characters from location to the end with the RTF data's text; false when the
// data is not RTF.
bool replaceWithRtf(QTextEdit* edit, qsizetype location, const QByteArray& data, bool withPictures)
{
    platform::RtfReader::Options options;
    options.readPictures = withPictures;
    // Parsing comes before any edit, so data that is rejected leaves the document untouched.
    const std::optional<platform::StyledString> styled = platform::RtfReader::read(data, options);
    if (!styled)
        return false;
    QTextDocument* document = edit->document();
    QTextCursor cursor(document);
    // The edit block makes removal and insertion a single undo step.
    cursor.beginEditBlock();
    cursor.setPosition(int(location));
    // Selects from location to the end: location 0 replaces everything, while the text length
    // selects nothing and so appends.
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    styled->insertInto(cursor);
    cursor.endEditBlock();
    return true;
}

void appendRtf(QTextEdit* edit, const QByteArray& data, bool withPictures)
{
    if (!edit || data.isEmpty())
        return;
    // textLength is the last cursor position, so nothing is removed. The result is dropped: data
    // that isn't RTF is ignored silently.
    replaceWithRtf(edit, textLength(edit), data, withPictures);
}

void setRtf(QTextEdit* edit, const QByteArray& data, bool withPictures)
{
    if (!edit)
        return;
    // Only null data clears the text. Empty but non-null data goes to the reader like any other
    // and changes nothing if rejected.
    if (data.isNull()) {
        setTextFromString(edit, QString());
        return;
    }
    replaceWithRtf(edit, 0, data, withPictures);
}

QByteArray rtf(const QTextEdit* edit, bool withPictures)
{
    if (!edit)
        return {};
    // The length excludes the document's final paragraph separator, which is not part of the text.
    const platform::StyledString styled =
        platform::StyledString::fromTextDocument(*edit->document(), 0, textLength(edit));
    platform::RtfWriter::Options options;
    options.embedPictures = withPictures;
    return platform::RtfWriter::write(styled, options);
}

} // namespace

void jumpToSelection(QTextEdit* edit, QObject* /*sender*/)
{
    if (!edit)
        return;
    // selectionStart is never after selectionEnd, even when the user selected backwards. The two
    // extra cursors only measure; the edit's own cursor and selection stay as they are.
    const QTextCursor selection = edit->textCursor();
    QTextCursor start(edit->document());
    start.setPosition(selection.selectionStart());
    QTextCursor end(edit->document());
    end.setPosition(selection.selectionEnd());
    const QRect range = edit->cursorRect(start).united(edit->cursorRect(end));
    const QRect view = edit->viewport()->rect();
    scrollIntoView(edit->verticalScrollBar(), range.top(), range.bottom(), view.top(),
                   view.bottom());
    scrollIntoView(edit->horizontalScrollBar(), range.left(), range.right(), view.left(),
                   view.right());
}

quint32 textLength(const QTextEdit* edit)
{
    if (!edit)
        return 0;
    // characterCount includes the final paragraph separator: an empty document counts 1 and gives
    // 0, "abc" counts 4 and gives 3.
    return quint32(std::max(0, edit->document()->characterCount() - 1));
}

void appendTextString(QTextEdit* edit, const QString& text)
{
    if (!edit || isEmptyString(text))
        return;
    // A separate cursor is used so that text the user has selected is not replaced.
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void appendRTFData(QTextEdit* edit, const QByteArray& rtf)
{
    // The RTF and RTFD variants share one path; the flag only decides whether pictures are read
    // or, in rtf(), embedded.
    appendRtf(edit, rtf, false);
}

void appendRTFDData(QTextEdit* edit, const QByteArray& rtfd)
{
    appendRtf(edit, rtfd, true);
}

QByteArray rtfData(const QTextEdit* edit)
{
    return rtf(edit, false);
}

QByteArray rtfdData(const QTextEdit* edit)
{
    return rtf(edit, true);
}

void setRTFData(QTextEdit* edit, const QByteArray& rtf)
{
    setRtf(edit, rtf, false);
}

void setRTFDData(QTextEdit* edit, const QByteArray& rtfd)
{
    setRtf(edit, rtfd, true);
}

void setTextFromString(QTextEdit* edit, const QString& text)
{
    if (!edit)
        return;
    // setPlainText also clears the undo history, unlike the cursor edits in replaceWithRtf.
    edit->setPlainText(text.isNull() ? QString() : text);
}

QString substringWithRange(const QTextEdit* edit, platform::Range range)
{
    const QString empty = QLatin1String("");
    if (!edit)
        return empty;
    const QString text = edit->toPlainText();
    // Comparing length with the rest of the text avoids overflow in location + length, and testing
    // location first keeps that rest from being negative. With 10 characters, location 8 and
    // length 3 fail because 3 > 2.
    if (range.location < 0 || range.length < 0 || range.location > text.size() ||
        range.length > text.size() - range.location || range.length == 0)
        return empty;
    return text.mid(range.location, range.length);
}

} // namespace KXExtensions

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQChangesView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace {

// The view to assistive technology: read-only multi-line text whose text is the spoken one.
class ChangesViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // Shows a text with its changes marked by strike-out and underline, and offers assistive
    // technology a spoken version in which words around each marked run say what the marks mean.
    // rebuild() walks the document and stores the spoken string with a table of pieces, each tying
    // a stretch of the document to its place in that string. The accessible object speaks in
    // spoken offsets and converts them through the table whenever it touches a cursor. Edits only
    // mark the string as stale; the next question rebuilds it, and tellLater() announces the
    // change from the event loop.
    explicit ChangesViewAccessible(VQChangesView* view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {}

    // The base class does not offer the text interface for this object, so without this clients
    // could not reach the text methods.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The role is that of editable text, so the read-only flag has to tell clients that typing
    // does nothing.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return view()->spokenText();
        return QAccessibleWidget::text(kind);
    }

    // The text edit has one selection at most. Any other index, or no selection, gives the empty
    // range 0 to 0.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = view()->textCursor();
        if (selectionIndex != 0 || !cursor.hasSelection())
            return;
        *startOffset = view()->spokenOffset(cursor.selectionStart());
        *endOffset = view()->spokenOffset(cursor.selectionEnd());
    }

    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }

    // Replaces the selection there is, since a second one cannot exist beside it.
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        cursor.clearSelection();
        // textCursor() returns a copy, so a change takes effect only when it is set back.
        view()->setTextCursor(cursor);
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        // The start becomes the anchor and the end the caret. An offset inside the added words
        // lands on the nearest edge of the marked run.
        cursor.setPosition(view()->documentPosition(startOffset));
        cursor.setPosition(view()->documentPosition(endOffset), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }

    int cursorPosition() const override
    {
        return view()->spokenOffset(view()->textCursor().position());
    }

    void setCursorPosition(int position) override
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(view()->documentPosition(position));
        view()->setTextCursor(cursor);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString spoken = view()->spokenText();
        // The start is limited first because it is the lower bound for the end. With 10
        // characters, 8 to 20 becomes 8 to 10, and an end before the start gives an empty text.
        startOffset = std::clamp(startOffset, 0, int(spoken.size()));
        endOffset = std::clamp(endOffset, startOffset, int(spoken.size()));
        return spoken.mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(view()->spokenText().size()); }

    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(view()->documentPosition(offset));
        QRect rect = view()->cursorRect(cursor);
        // cursorRect() is only as wide as the caret, so an average character's width stands in for
        // the real one.
        rect.setWidth(std::max(rect.width(), view()->fontMetrics().averageCharWidth()));
        return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        // cursorForPosition() finds the nearest character even for a point outside, so such points
        // are turned away first.
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return view()->spokenOffset(view()->cursorForPosition(local).position());
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Brings the start into view without moving the caret; the end too when it fits.
        QTextCursor cursor(view()->document());
        QScrollBar* bar = view()->verticalScrollBar();
        const int height = view()->viewport()->height();
        // The start comes last so that it wins when the range is taller than the view. Each
        // rectangle is measured after the scroll before it, as it is relative to the viewport.
        // With a height of 100, a bottom at 130 scrolls down by 30.
        for (int offset : {endIndex, startIndex}) {
            cursor.setPosition(view()->documentPosition(offset));
            const QRect rect = view()->cursorRect(cursor);
            if (rect.top() < 0)
                bar->setValue(bar->value() + rect.top());
            else if (rect.bottom() > height)
                bar->setValue(bar->value() + rect.bottom() - height);
        }
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // The marks as the attributes screen readers know for struck-through and underlined
        // text.
        switch (view()->markAt(offset, startOffset, endOffset)) {
        case VQChangesView::Mark::Deleted:
            return QStringLiteral("text-line-through-type:single;");
        case VQChangesView::Mark::Inserted:
            return QStringLiteral("text-underline-style:solid;text-underline-type:single;");
        case VQChangesView::Mark::None:
            break;
        }
        return {};
    }

private:
    VQChangesView* view() const { return static_cast<VQChangesView*>(widget()); }
};

// Qt also asks with the names of an object's base classes, so a subclass of the view is served
// too. Null leaves other objects to other factories.
QAccessibleInterface* changesViewFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("VQChangesView") && object && object->isWidgetType())
        return new ChangesViewAccessible(static_cast<VQChangesView*>(object));
    return nullptr;
}

// The added words around a marked run: the translated pattern's parts before and after "%1".
std::pair<QString, QString> markWords(VQChangesView::Mark mark)
{
    const QString pattern = mark == VQChangesView::Mark::Deleted
                                ? VQChangesView::tr("[deleted: %1]")
                                : VQChangesView::tr("[inserted: %1]");
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    // A translation that lost its "%1" is spoken whole before the run, with nothing after it.
    if (at < 0)
        return {pattern + QLatin1Char(' '), QString()};
    // In "[deleted: %1]" the placeholder is at 10, which gives "[deleted: " and "]".
    return {pattern.left(at), pattern.mid(at + 2)};
}

VQChangesView::Mark markOf(const QTextCharFormat& format)
{
    // Strike-out is tested first, so a run with both formats counts as deleted.
    if (format.fontStrikeOut())
        return VQChangesView::Mark::Deleted;
    if (format.fontUnderline())
        return VQChangesView::Mark::Inserted;
    return VQChangesView::Mark::None;
}

} // namespace

VQChangesView::VQChangesView(QWidget* parent) : QTextEdit(parent)
{
    static std::once_flag installed;
    // The factory is installed for the whole process, so the first view does it for all later
    // ones.
    std::call_once(installed, [] { QAccessible::installFactory(changesViewFactory); });
    setReadOnly(true);
    // Read and select by keyboard too, not only with a mouse.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAccessibleName(tr("Changes"));
    setAccessibleDescription(tr("The newer text, with the words deleted from the older text "
                                "and the words inserted into it marked as such."));
    // Two flags, because they are cleared at different times: m_stale by the next rebuild,
    // m_textChanged only once the change has been announced.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        m_stale = true;
        m_textChanged = true;
        tellLater();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &VQChangesView::tellLater);
}

QString VQChangesView::spokenText() const
{
    rebuild();
    return m_spoken;
}

// Does nothing while the stored string is current, so each query can call it first. Pieces count
// UTF-16 units, as the document's positions do.
void VQChangesView::rebuild() const
{
    if (!m_stale)
        return;
    m_stale = false;
    m_spoken.clear();
    m_pieces.clear();
    const auto append = [this](Mark mark, int position, const QString& text) {
        // Neighbouring fragments with the same mark become one piece. Otherwise a deleted run
        // split by another difference in format would be announced as several deletions.
        if (!m_pieces.isEmpty() && m_pieces.last().mark == mark &&
            m_pieces.last().documentStart + m_pieces.last().length == position) {
            Piece& last = m_pieces.last();
            if (mark == Mark::None) {
                last.length += int(text.size());
                m_spoken += text;
                return;
            }
            // A marked run goes on: its closing words move behind the new text.
            const QString suffix = m_spoken.right(last.suffix);
            // "[deleted: ab]" followed by "cd" loses its "]", and then gets "cd]" to become
            // "[deleted: abcd]".
            m_spoken.chop(last.suffix);
            m_spoken += text + suffix;
            last.length += int(text.size());
            return;
        }
        Piece piece;
        piece.mark = mark;
        piece.documentStart = position;
        piece.length = int(text.size());
        // Words after a marked run stand apart from its closing bracket.
        if (!m_pieces.isEmpty() && m_pieces.last().mark != Mark::None && !text.isEmpty() &&
            !text.front().isSpace() && mark == Mark::None) {
            // Counted in the marked piece's suffix, so the space belongs to that piece and the
            // next one starts right after it.
            m_spoken += QLatin1Char(' ');
            ++m_pieces.last().suffix;
        }
        // Taken after the space above may have been added, or the offsets of this piece would be
        // one too low.
        piece.spokenStart = int(m_spoken.size());
        if (mark == Mark::None) {
            m_spoken += text;
        } else {
            auto [before, after] = markWords(mark);
            if (!m_spoken.isEmpty() && !m_spoken.back().isSpace())
                before.prepend(QLatin1Char(' '));
            // Measured with the space that may have been put in front, because the run's own text
            // must begin exactly at spokenStart + prefix.
            piece.prefix = int(before.size());
            piece.suffix = int(after.size());
            m_spoken += before + text + after;
        }
        m_pieces.append(piece);
    };
    const QTextDocument* doc = document();
    // Going through the document in order keeps the pieces sorted by both offsets, as the binary
    // searches need. The break between paragraphs is unmarked, so a marked run across it is closed
    // and opened again. A block's length includes its separator: a block at 10 with length 5 has
    // it at 14.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                append(markOf(fragment.charFormat()), fragment.position(), fragment.text());
        }
        // The paragraph separator, as the line break a reader expects.
        if (block.next().isValid())
            append(Mark::None, block.position() + block.length() - 1, QStringLiteral("\n"));
    }
}

// Finds the last piece that starts at or before the offset. With starts 0, 3 and 17, both 3 and 16
// give index 1, and an offset past the end gives the last piece. With no pieces the answer is -1.
qsizetype VQChangesView::pieceAtSpoken(int offset) const
{
    rebuild();
    const auto it =
        std::upper_bound(m_pieces.cbegin(), m_pieces.cend(), offset,
                         [](int value, const Piece& piece) { return value < piece.spokenStart; });
    return it == m_pieces.cbegin() ? -1 : qsizetype(it - m_pieces.cbegin()) - 1;
}

// The same search over document positions, with the same answers at the edges.
qsizetype VQChangesView::pieceAtDocument(int position) const
{
    rebuild();
    const auto it =
        std::upper_bound(m_pieces.cbegin(), m_pieces.cend(), position,
                         [](int value, const Piece& piece) { return value < piece.documentStart; });
    return it == m_pieces.cbegin() ? -1 : qsizetype(it - m_pieces.cbegin()) - 1;
}

// Take "an old b" with "old" deleted, spoken as "an [deleted: old] b". The deleted piece starts at
// 3 in both texts and its prefix is 10 long, so document position 4 becomes 3 + 10 + 1 = 14.
int VQChangesView::spokenOffset(int documentPosition) const
{
    const qsizetype at = pieceAtDocument(documentPosition);
    if (at < 0)
        return 0;
    const Piece& piece = m_pieces.at(at);
    // The start of a run maps to before its opening words, so that selecting the whole run takes
    // those words in as well.
    if (documentPosition == piece.documentStart)
        return piece.spokenStart;
    const int into = std::min(documentPosition - piece.documentStart, piece.length);
    // The end of a piece is normally the start of the next and found there. This serves the end of
    // the text, and positions beyond it are cut to the same place.
    if (into == piece.length)
        return piece.spokenEnd();
    return piece.spokenStart + piece.prefix + into;
}

int VQChangesView::documentPosition(int spokenOffset) const
{
    const qsizetype at = pieceAtSpoken(spokenOffset);
    if (at < 0)
        return 0;
    const Piece& piece = m_pieces.at(at);
    // Negative inside the opening words and above length inside the closing ones, so the clamp
    // moves both to the run's edge. In the example at spokenOffset(), 14 gives 1 and position 4,
    // while 7 gives -6 and position 3.
    const int into = spokenOffset - piece.spokenStart - piece.prefix;
    return piece.documentStart + std::clamp(into, 0, piece.length);
}

VQChangesView::Mark VQChangesView::markAt(int spokenOffset, int* start, int* end) const
{
    const qsizetype at = pieceAtSpoken(spokenOffset);
    // The search answers with the last piece for offsets past the end as well. Those get an empty
    // range and no mark.
    if (at < 0 || spokenOffset >= m_pieces.at(at).spokenEnd()) {
        *start = *end = spokenOffset;
        return Mark::None;
    }
    const Piece& piece = m_pieces.at(at);
    *start = piece.spokenStart;
    *end = piece.spokenEnd();
    // The range covers the added words too, so a reader asking at the opening bracket already
    // hears of the mark.
    return piece.mark;
}

void VQChangesView::tellLater()
{
    // One pending announcement covers any number of edits and caret moves. With no assistive
    // technology active nothing is built, but m_textChanged stays set and the change is told
    // later.
    if (m_telling || !QAccessible::isActive())
        return;
    m_telling = true;
    // Waits for the event loop, so the announcement sees the document after the running edit and
    // not in the middle of it.
    QTimer::singleShot(0, this, [this] {
        // Reset before the events go out, so that a change they cause can schedule another
        // announcement.
        m_telling = false;
        if (m_textChanged) {
            m_textChanged = false;
            const QString now = spokenText();
            // Reported as the whole old text replaced from offset 0. m_told holds what was last
            // announced, since the document no longer has it.
            QAccessibleTextUpdateEvent update(this, 0, m_told, now);
            QAccessible::updateAccessibility(&update);
            m_told = now;
        }
        // Sent after the text update, because this offset counts in the new spoken text.
        QAccessibleTextCursorEvent caret(this, spokenOffset(textCursor().position()));
        QAccessible::updateAccessibility(&caret);
    });
}

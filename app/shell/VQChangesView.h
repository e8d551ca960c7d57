// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QTextEdit>

// The text view of the Show Changes window. The eye tells deleted words by their strike-through
// and inserted words by their underline; a screen reader gets them as words instead: the
// view's accessible text is its text with every struck-through run said as "[deleted: …]" and
// every underlined run as "[inserted: …]". Offsets given to assistive technology are in that
// spoken text; they map to the document's positions and back. The look is a read-only
// QTextEdit's, with a keyboard caret for reading and selecting without a mouse.
class VQChangesView : public QTextEdit
{
    Q_OBJECT
public:
    explicit VQChangesView(QWidget* parent = nullptr);

    // The document's text as a screen reader gets it (built again after the document changes).
    QString spokenText() const;
    // The spoken offset of a document position (a position at the start of a marked run gives
    // the start of its "[deleted: " or "[inserted: "), and the document position of a spoken
    // offset (inside a run's added words: the run's start or end).
    int spokenOffset(int documentPosition) const;
    int documentPosition(int spokenOffset) const;

    // How the text at a spoken offset is marked, and the spoken range of that run.
    enum class Mark
    {
        None,
        Deleted,
        Inserted,
    };
    Mark markAt(int spokenOffset, int* start, int* end) const;

private:
    // One run of the document with one mark, and where it sits in the spoken text: the added
    // words before it (prefix) and after it (suffix) belong to a marked run.
    struct Piece
    {
        Mark mark = Mark::None;
        int documentStart = 0;
        int length = 0;
        int spokenStart = 0;
        int prefix = 0;
        int suffix = 0;
        int spokenEnd() const { return spokenStart + prefix + length + suffix; }
    };

    void rebuild() const;
    // The piece holding a spoken offset or a document position.
    qsizetype pieceAtSpoken(int offset) const;
    qsizetype pieceAtDocument(int position) const;
    // Tells assistive technology of a new text and of the caret, in spoken offsets, after the
    // view's own events (which count in document positions).
    void tellLater();

    mutable bool m_stale = true;
    mutable QString m_spoken;
    mutable QList<Piece> m_pieces;
    QString m_told;
    bool m_textChanged = false;
    bool m_telling = false;
};

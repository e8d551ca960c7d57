// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

namespace platform {

/// Underline styles as stored in TextAttributes::underlineStyle: a line style, optionally
/// combined with a dash pattern (UnderlineSingle | UnderlinePatternDash).
enum UnderlineStyle : int
{
    UnderlineNone = 0,
    UnderlineSingle = 0x01,
    UnderlineThick = 0x02,
    UnderlineDouble = 0x09,
    UnderlinePatternDot = 0x100,
    UnderlinePatternDash = 0x200,
    UnderlinePatternDashDot = 0x300,
    UnderlinePatternDashDotDot = 0x400,
};

/// The attributes of one run of styled text. An absent attribute means "not set": the text is
/// drawn with the default (application font, palette text colour, no underline, no link).
struct VQ_PLATFORM_EXPORT TextAttributes
{
    std::optional<QFont> font;
    std::optional<QColor> foreground;
    int underlineStyle = UnderlineNone;
    std::optional<QUrl> link;
    /// The image of an attachment; it belongs on an ObjectReplacementCharacter (U+FFFC).
    QImage attachment;

    /// Sets every attribute that other sets, keeping the rest (addAttributes).
    void merge(const TextAttributes& other);
    bool hasAttachment() const { return !attachment.isNull(); }

    friend VQ_PLATFORM_EXPORT bool operator==(const TextAttributes& a, const TextAttributes& b);
};

/// Styled text: UTF-16 text plus runs of attributes that cover it exactly, adjacent runs with
/// equal attributes merged. Paragraphs end with "\n". Implicitly shared, like QString.
/// Positions and lengths count UTF-16 code units; out-of-range arguments are clamped.
class VQ_PLATFORM_EXPORT StyledString
{
public:
    struct Run
    {
        qsizetype location = 0;
        qsizetype length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    StyledString();
    explicit StyledString(const QString& text, const TextAttributes& attributes = {});
    StyledString(const StyledString&);
    StyledString(StyledString&&) noexcept;
    StyledString& operator=(const StyledString&);
    StyledString& operator=(StyledString&&) noexcept;
    ~StyledString();

    QString text() const;
    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }

    /// The runs in order, covering the text from 0 to length().
    QList<Run> runs() const;
    /// The attributes at index (empty attributes when index is out of range); effective, when
    /// given, receives the whole run that holds them.
    TextAttributes attributesAt(qsizetype index, Run* effective = nullptr) const;

    /// Replaces the attributes over the range / merges attributes into those over the range.
    void setAttributes(const TextAttributes& attributes, qsizetype location, qsizetype length);
    void addAttributes(const TextAttributes& attributes, qsizetype location, qsizetype length);

    /// Replaces the range with plain text, which takes the attributes of the first character
    /// replaced (of the character in front when the range is empty and not at 0).
    void replaceCharacters(qsizetype location, qsizetype length, const QString& text);
    /// Replaces the range with styled text, keeping its own attributes.
    void replaceCharacters(qsizetype location, qsizetype length, const StyledString& text);
    void append(const StyledString& text);
    void append(const QString& text, const TextAttributes& attributes);

    StyledString substring(qsizetype location, qsizetype length) const;

    /// The size as Qt draws the text, in points: the widest paragraph laid out on one line by
    /// QTextLayout (attachments as wide as their images) and the paragraphs' heights added.
    /// Needs a QGuiApplication; without one the size is empty.
    QSizeF size() const;

    /// Inserts the text at the cursor with matching character formats; attachment images
    /// become image resources of the cursor's document.
    void insertInto(QTextCursor& cursor) const;
    /// A self-contained fragment (attachment images carried as data: URLs). Needs a
    /// QGuiApplication when the text holds attachments.
    QTextDocumentFragment toTextDocumentFragment() const;
    /// The styled text of a document range; unset font properties are filled in from the
    /// document's default font, images come from the document's resources.
    static StyledString fromTextDocument(const QTextDocument& document, qsizetype location,
                                         qsizetype length);
    static StyledString fromTextDocumentFragment(const QTextDocumentFragment& fragment);

    /// True when both share one copy of their data (a copy not yet changed).
    bool isSharedWith(const StyledString& other) const { return d == other.d; }

    friend VQ_PLATFORM_EXPORT bool operator==(const StyledString& a, const StyledString& b);

private:
    struct Data;
    QSharedDataPointer<Data> d;
};

} // namespace platform

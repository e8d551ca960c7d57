// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/StyledString.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>

namespace platform {

// Keeps styled text as one string plus an ordered list of attribute runs, and converts it to and
// from Qt's document classes. Edits inside the text clamp their range, split the runs at its two
// ends, change the whole runs in between and then normalize, so the run lengths keep adding up to
// the text length. Readers walk the runs from the front, summing lengths to find positions. The
// document conversions go through one attribute-to-format mapping and one for the way back. Copies
// share one Data until one of them is changed.
void TextAttributes::merge(const TextAttributes& other)
{
    if (other.font)
        font = other.font;
    if (other.foreground)
        foreground = other.foreground;
    // UnderlineNone counts as "not set", so a merge can add or change an underline but not remove
    // one; setAttributes can.
    if (other.underlineStyle != UnderlineNone)
        underlineStyle = other.underlineStyle;
    if (other.link)
        link = other.link;
    if (!other.attachment.isNull())
        attachment = other.attachment;
}

bool operator==(const TextAttributes& a, const TextAttributes& b)
{
    if (a.font != b.font || a.foreground != b.foreground || a.underlineStyle != b.underlineStyle ||
        a.link != b.link)
        return false;
    // Two null images are equal whatever their cache keys, and a null image never equals a real
    // one.
    if (a.attachment.isNull() || b.attachment.isNull())
        return a.attachment.isNull() == b.attachment.isNull();
    // Equal cache keys settle the common case of a shared image cheaply; otherwise the image
    // contents are compared, so separately loaded copies of one picture still count as equal.
    return a.attachment.cacheKey() == b.attachment.cacheKey() || a.attachment == b.attachment;
}

// Runs are kept as lengths; a run's location is the sum of the lengths in front of it.
struct StyledString::Data : QSharedData
{
    QString text;
    struct Piece
    {
        // Above zero once normalize has run; replaceCharacters inserts zero-length placeholders
        // only to overwrite them at once.
        qsizetype length;
        TextAttributes attributes;
    };
    QList<Piece> pieces;

    // Makes a run boundary at position and answers the index of the run that starts there
    // (pieces.size() at the end of the text).
    qsizetype splitAt(qsizetype position)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const qsizetype end = start + pieces[i].length;
            // Tested before the split so that an existing boundary is reused and no empty run is
            // made.
            if (position == start)
                return i;
            // With runs of 5 and 3 units, position 2 turns the first into 2 and 3, giving 2, 3, 3,
            // and the answer is index 1. Every later index moves up by one.
            if (position < end) {
                Piece tail{end - position, pieces[i].attributes};
                pieces[i].length = position - start;
                pieces.insert(i + 1, tail);
                return i + 1;
            }
            start = end;
        }
        return pieces.size();
    }

    // Drops empty runs and joins neighbours with equal attributes.
    void normalize()
    {
        QList<Piece> out;
        out.reserve(pieces.size());
        for (Piece& piece : pieces) {
            // Empty runs go first, so equal runs on either side of one become neighbours and are
            // joined below.
            if (piece.length <= 0)
                continue;
            if (!out.isEmpty() && out.last().attributes == piece.attributes)
                out.last().length += piece.length;
            else
                out.append(std::move(piece));
        }
        // The old list holds moved-from pieces by now and must be replaced as a whole.
        pieces = std::move(out);
    }
};

namespace {

// Location is clamped first, which keeps textLength - location from going negative as the upper
// bound for length. For a text of 10 units, (8, 5) becomes (8, 2). A negative location does not
// shorten the length: (-3, 5) becomes (0, 5).
void clampRange(qsizetype textLength, qsizetype& location, qsizetype& length)
{
    location = std::clamp<qsizetype>(location, 0, textLength);
    length = std::clamp<qsizetype>(length, 0, textLength - location);
}

int underlineFromFormat(const QTextCharFormat& format)
{
    // The two styles that draw no line of the text's own fall back to the underline flag. Styles
    // without a counterpart here, such as the wave, become a single line.
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return format.fontUnderline() ? UnderlineSingle : UnderlineNone;
    case QTextCharFormat::DotLine:
        return UnderlineSingle | UnderlinePatternDot;
    case QTextCharFormat::DashUnderline:
        return UnderlineSingle | UnderlinePatternDash;
    case QTextCharFormat::DashDotLine:
        return UnderlineSingle | UnderlinePatternDashDot;
    case QTextCharFormat::DashDotDotLine:
        return UnderlineSingle | UnderlinePatternDashDotDot;
    default:
        return UnderlineSingle;
    }
}

QTextCharFormat::UnderlineStyle underlineToFormat(int style)
{
    if (style == UnderlineNone)
        return QTextCharFormat::NoUnderline;
    // The pattern is a value in these bits, not a set of flags: DashDot (0x300) has the bits of
    // both Dot and Dash, so the whole field is compared. UnderlineSingle | UnderlinePatternDash is
    // 0x201, which masks to 0x200. The line style in the low bits is dropped, so thick and double
    // lines are drawn as single and read back as UnderlineSingle.
    switch (style & 0xF00) {
    case UnderlinePatternDot:
        return QTextCharFormat::DotLine;
    case UnderlinePatternDash:
        return QTextCharFormat::DashUnderline;
    case UnderlinePatternDashDot:
        return QTextCharFormat::DashDotLine;
    case UnderlinePatternDashDotDot:
        return QTextCharFormat::DashDotDotLine;
    default:
        return QTextCharFormat::SingleUnderline;
    }
}

QTextCharFormat charFormatFor(const TextAttributes& attributes)
{
    QTextCharFormat format;
    // Copies only the properties explicitly set on the font, which leaves the others to the
    // defaults of the document that receives the format.
    if (attributes.font)
        format.setFont(*attributes.font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    if (attributes.foreground)
        format.setForeground(QBrush(*attributes.foreground));
    if (attributes.underlineStyle != UnderlineNone)
        format.setUnderlineStyle(underlineToFormat(attributes.underlineStyle));
    if (attributes.link) {
        // Both the flag and the address are set because attributesFromFormat takes a link only
        // when it finds both.
        format.setAnchor(true);
        format.setAnchorHref(attributes.link->toString(QUrl::FullyEncoded));
    }
    return format;
}

// Document resources may be stored as an image, a pixmap or encoded file bytes. Anything else, or
// bytes that do not decode, gives a null image, which means no attachment.
QImage imageFromResource(const QVariant& resource)
{
    if (resource.metaType() == QMetaType::fromType<QImage>())
        return resource.value<QImage>();
    if (resource.metaType() == QMetaType::fromType<QPixmap>())
        return resource.value<QPixmap>().toImage();
    if (resource.metaType() == QMetaType::fromType<QByteArray>())
        return QImage::fromData(resource.toByteArray());
    return {};
}

TextAttributes attributesFromFormat(const QTextCharFormat& format, const QTextDocument& document)
{
    TextAttributes attributes;
    // Properties the format sets itself win; the default font fills in the rest, so the resulting
    // run always has a font.
    QFont font = format.font().resolve(document.defaultFont());
    // Underlines are an attribute of their own, not part of the font.
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    attributes.font = font;
    // A brush with style NoBrush still answers a colour, so the style is checked to avoid taking
    // that for a real one.
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        attributes.foreground = format.foreground().color();
    attributes.underlineStyle = underlineFromFormat(format);
    if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        const QUrl url(format.anchorHref());
        if (url.isValid())
            attributes.link = url;
    }
    if (format.isImageFormat()) {
        const QString name = format.toImageFormat().name();
        if (!name.isEmpty())
            attributes.attachment =
                imageFromResource(document.resource(QTextDocument::ImageResource, QUrl(name)));
    }
    return attributes;
}

QString dataUrlFor(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

StyledString::StyledString() : d(new Data) {}

StyledString::StyledString(const QString& text, const TextAttributes& attributes) : d(new Data)
{
    d->text = text;
    // Empty text gets no run, since runs are never empty; the attributes given with it are not
    // kept.
    if (!text.isEmpty())
        d->pieces.append({text.size(), attributes});
}

// These are defaulted here rather than in the header because QSharedDataPointer needs the complete
// Data type to copy or destroy it.
StyledString::StyledString(const StyledString&) = default;
StyledString::StyledString(StyledString&&) noexcept = default;
StyledString& StyledString::operator=(const StyledString&) = default;
StyledString& StyledString::operator=(StyledString&&) noexcept = default;
StyledString::~StyledString() = default;

QString StyledString::text() const
{
    return d->text;
}

qsizetype StyledString::length() const
{
    return d->text.size();
}

QList<StyledString::Run> StyledString::runs() const
{
    QList<Run> result;
    result.reserve(d->pieces.size());
    // Run lengths 2, 3, 1 give the locations 0, 2, 5.
    qsizetype location = 0;
    for (const Data::Piece& piece : d->pieces) {
        result.append({location, piece.length, piece.attributes});
        location += piece.length;
    }
    return result;
}

TextAttributes StyledString::attributesAt(qsizetype index, Run* effective) const
{
    qsizetype location = 0;
    for (const Data::Piece& piece : d->pieces) {
        // The end is exclusive, so an index equal to the text length matches no run and falls
        // through to the empty answer.
        if (index >= location && index < location + piece.length) {
            if (effective)
                *effective = {location, piece.length, piece.attributes};
            return piece.attributes;
        }
        location += piece.length;
    }
    if (effective)
        *effective = {};
    return {};
}

void StyledString::setAttributes(const TextAttributes& attributes, qsizetype location,
                                 qsizetype length)
{
    clampRange(this->length(), location, length);
    // Returning before d is touched for writing leaves the data shared with other copies.
    if (length == 0)
        return;
    // The start must be split before the end. The second split can only insert behind first, so
    // first stays valid, whereas in the reverse order last would be off by one. Range (3, 4) in a
    // single run of 10 gives pieces 3, 4, 3 with first = 1 and last = 2.
    const qsizetype first = d->splitAt(location);
    const qsizetype last = d->splitAt(location + length);
    d->pieces.remove(first, last - first);
    // One run takes the place of however many the range covered; normalize then joins it to equal
    // neighbours.
    d->pieces.insert(first, {length, attributes});
    d->normalize();
}

void StyledString::addAttributes(const TextAttributes& attributes, qsizetype location,
                                 qsizetype length)
{
    clampRange(this->length(), location, length);
    if (length == 0)
        return;
    const qsizetype first = d->splitAt(location);
    const qsizetype last = d->splitAt(location + length);
    // Each run is merged separately, so attributes that differ across the range and are not being
    // set stay different.
    for (qsizetype i = first; i < last; ++i)
        d->pieces[i].attributes.merge(attributes);
    d->normalize();
}

void StyledString::replaceCharacters(qsizetype location, qsizetype length, const QString& text)
{
    clampRange(this->length(), location, length);
    // At 0 with an empty range there is no character in front, so the first character's attributes
    // serve; an empty string answers empty attributes.
    const TextAttributes attributes =
        length > 0 || location == 0 ? attributesAt(location) : attributesAt(location - 1);
    // Empty text makes a StyledString without runs, so this also serves as plain deletion.
    replaceCharacters(location, length, StyledString(text, attributes));
}

void StyledString::replaceCharacters(qsizetype location, qsizetype length, const StyledString& text)
{
    clampRange(this->length(), location, length);
    if (length == 0 && text.isEmpty())
        return;
    // The copy only shares the data; the first splitAt below detaches this object and leaves the
    // copy as it was, even when a string is inserted into itself.
    const StyledString inserted = text; // text may be *this
    const qsizetype first = d->splitAt(location);
    const qsizetype last = d->splitAt(location + length);
    d->pieces.remove(first, last - first);
    // Opens a gap of empty pieces that the copy fills straight away. The text is then replaced
    // over the same range, so lengths and text agree again before normalize.
    d->pieces.insert(first, inserted.d->pieces.size(), Data::Piece{});
    std::copy(inserted.d->pieces.cbegin(), inserted.d->pieces.cend(), d->pieces.begin() + first);
    d->text.replace(location, length, inserted.d->text);
    d->normalize();
}

void StyledString::append(const StyledString& text)
{
    replaceCharacters(length(), 0, text);
}

void StyledString::append(const QString& text, const TextAttributes& attributes)
{
    if (text.isEmpty())
        return;
    d->text.append(text);
    // Only the last run can touch the new text, so checking it keeps neighbours distinct without a
    // full normalize.
    if (!d->pieces.isEmpty() && d->pieces.last().attributes == attributes)
        d->pieces.last().length += text.size();
    else
        d->pieces.append({text.size(), attributes});
}

StyledString StyledString::substring(qsizetype location, qsizetype length) const
{
    clampRange(this->length(), location, length);
    StyledString result;
    const qsizetype end = location + length;
    qsizetype start = 0;
    for (const Data::Piece& piece : d->pieces) {
        // Each run is cut to its overlap with the range. With runs covering 0 to 4 and 4 to 9,
        // substring(2, 4) takes 2 to 4 from the first and 4 to 6 from the second.
        const qsizetype from = std::max(start, location);
        const qsizetype to = std::min(start + piece.length, end);
        if (from < to)
            result.append(d->text.mid(from, to - from), piece.attributes);
        start += piece.length;
        if (start >= end)
            break;
    }
    return result;
}

QSizeF StyledString::size() const
{
    // Font measurement needs the GUI application; a plain QCoreApplication is not enough.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QString& text = d->text;
    const QList<Run> all = runs();
    qreal width = 0;
    qreal height = 0;
    qsizetype paragraphStart = 0;
    qsizetype runIndex = 0;
    // The comparison includes the end so that empty text, and the empty paragraph after a final
    // newline, are measured too: "a\n" adds up two line heights.
    while (paragraphStart <= text.size()) {
        qsizetype paragraphEnd = text.indexOf(QLatin1Char('\n'), paragraphStart);
        if (paragraphEnd < 0)
            paragraphEnd = text.size();
        QString paragraph = text.mid(paragraphStart, paragraphEnd - paragraphStart);

        QList<QTextLayout::FormatRange> formats;
        qreal attachmentsWidth = 0;
        qreal attachmentsHeight = 0;
        QFont layoutFont;
        bool haveLayoutFont = false;
        // Skips runs that end before this paragraph. runIndex is kept between paragraphs, but a
        // run reaching into the next one is not skipped and is used again there.
        while (runIndex < all.size() &&
               all[runIndex].location + all[runIndex].length <= paragraphStart)
            ++runIndex;
        // Includes a run that starts right at the newline, because an empty paragraph has no other
        // run to take its font from. Such a run adds no format, as its overlap is empty.
        for (qsizetype r = runIndex; r < all.size() && all[r].location <= paragraphEnd; ++r) {
            const Run& run = all[r];
            const qsizetype from = std::max(run.location, paragraphStart);
            const qsizetype to = std::min(run.location + run.length, paragraphEnd);
            // An empty paragraph takes its height from the newline that ends it, else from
            // the character in front.
            if (!haveLayoutFont && run.attributes.font &&
                (from < to || run.location <= paragraphEnd)) {
                layoutFont = *run.attributes.font;
                haveLayoutFont = true;
            }
            if (from >= to)
                continue;
            QTextLayout::FormatRange range;
            // Format ranges count from the start of the paragraph, not of the whole text.
            range.start = int(from - paragraphStart);
            range.length = int(to - from);
            range.format = charFormatFor(run.attributes);
            formats.append(range);
            if (run.attributes.hasAttachment()) {
                const QImage& image = run.attributes.attachment;
                // Converts image pixels to layout units: an image 200 pixels wide with ratio 2
                // takes up 100.
                const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
                for (qsizetype i = from; i < to; ++i) {
                    // Other characters in a run with an attachment are measured as ordinary text;
                    // each U+FFFC adds the image's width once more. The replacement is one unit
                    // for one, so the format ranges stay in place.
                    if (text.at(i) == QChar::ObjectReplacementCharacter) {
                        // The layout gives U+FFFC a width of its own; the image stands
                        // in for it, so it is laid out as a zero-width space.
                        paragraph[i - paragraphStart] = QChar(0x200B);
                        attachmentsWidth += image.width() / ratio;
                        attachmentsHeight = std::max(attachmentsHeight, image.height() / ratio);
                    }
                }
            }
        }

        QTextLayout layout(paragraph, haveLayoutFont ? layoutFont : QFont());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        qreal lineWidth = 0;
        qreal lineHeight = 0;
        if (line.isValid()) {
            // Far wider than any expected line; the width used is the natural one of the text, not
            // this limit.
            line.setLineWidth(1e7);
            lineWidth = line.naturalTextWidth();
            lineHeight = line.height();
        }
        layout.endLayout();
        width = std::max(width, lineWidth + attachmentsWidth);
        height += std::max(lineHeight, attachmentsHeight);

        if (paragraphEnd >= text.size())
            break;
        paragraphStart = paragraphEnd + 1;
    }
    return {width, height};
}

namespace {

// Inserts text at the cursor; nameFor answers the resource name of an attachment image.
template <typename NameFor>
void insertStyled(const StyledString& text, QTextCursor& cursor, NameFor nameFor)
{
    const QString all = text.text();
    // Groups all the insertions into a single undo step.
    cursor.beginEditBlock();
    for (const StyledString::Run& run : text.runs()) {
        const QTextCharFormat format = charFormatFor(run.attributes);
        const QString piece = all.mid(run.location, run.length);
        if (!run.attributes.hasAttachment()) {
            cursor.insertText(piece, format);
            continue;
        }
        const QString name = nameFor(run.attributes.attachment);
        qsizetype textStart = 0;
        // Runs one step past the end so that text after the last image is flushed too. For "ab",
        // U+FFFC, "c", the step i = 2 inserts "ab" and the image, and i = 4 inserts "c".
        for (qsizetype i = 0; i <= piece.size(); ++i) {
            if (i < piece.size() && piece.at(i) != QChar::ObjectReplacementCharacter)
                continue;
            if (i > textStart)
                cursor.insertText(piece.mid(textStart, i - textStart), format);
            if (i < piece.size()) {
                QTextImageFormat image;
                // Taking over the run's format keeps its link, colour and font on the image
                // character, so they can be read back.
                image.merge(format);
                image.setName(name);
                cursor.insertImage(image);
            }
            textStart = i + 1;
        }
    }
    cursor.endEditBlock();
}

} // namespace

void StyledString::insertInto(QTextCursor& cursor) const
{
    QTextDocument* document = cursor.document();
    if (!document)
        return;
    insertStyled(*this, cursor, [document](const QImage& image) {
        // The cache key gives the same image the same name each time, so repeated uses share one
        // resource.
        const QString name = QStringLiteral("kx-attachment:%1").arg(image.cacheKey());
        document->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
        return name;
    });
}

QTextDocumentFragment StyledString::toTextDocumentFragment() const
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // A fragment carries no resources of its own, so images travel inside their names.
    insertStyled(*this, cursor, [](const QImage& image) { return dataUrlFor(image); });
    // The fragment copies the contents, so it may outlive the local document.
    return QTextDocumentFragment(&document);
}

StyledString StyledString::fromTextDocument(const QTextDocument& document, qsizetype location,
                                            qsizetype length)
{
    StyledString result;
    // characterCount includes the final paragraph's separator, which is not part of the text; an
    // empty document counts 1 and gives length 0.
    const qsizetype textLength = std::max(0, document.characterCount() - 1);
    clampRange(textLength, location, length);
    if (length == 0)
        return result;
    const qsizetype end = location + length;
    for (QTextBlock block = document.findBlock(int(location)); block.isValid();
         block = block.next()) {
        const qsizetype blockStart = block.position();
        if (blockStart >= end)
            break;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const qsizetype fragmentStart = fragment.position();
            const qsizetype from = std::max(fragmentStart, location);
            // Fragment positions are document-wide, so the overlap is computed in document
            // positions and shifted back by fragmentStart to index the fragment's text.
            const qsizetype to = std::min(fragmentStart + fragment.length(), end);
            if (from < to)
                result.append(fragment.text().mid(from - fragmentStart, to - from),
                              attributesFromFormat(fragment.charFormat(), document));
        }
        // The block separator, whose format the next block keeps as its character format;
        // the document's last block has none inside the text.
        const qsizetype separator = blockStart + block.length() - 1;
        const QTextBlock next = block.next();
        if (separator >= location && separator < end && next.isValid()) {
            TextAttributes attributes = attributesFromFormat(next.charFormat(), document);
            // The newline is not an object character, so it must not carry an image.
            attributes.attachment = QImage();
            result.append(QStringLiteral("\n"), attributes);
        }
    }
    return result;
}

StyledString StyledString::fromTextDocumentFragment(const QTextDocumentFragment& fragment)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertFragment(fragment);
    // The fragment is read by way of a temporary document, so the same rules for fonts, images and
    // separators apply as for any document.
    return fromTextDocument(document, 0, document.characterCount() - 1);
}

bool operator==(const StyledString& a, const StyledString& b)
{
    // Shared data is equal without looking further. Otherwise runs can be compared one by one
    // because they are kept normalized: the same styling over the same text always yields the same
    // runs.
    return a.d == b.d || (a.d->text == b.d->text && a.runs() == b.runs());
}

} // namespace platform

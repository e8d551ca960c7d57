// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QHash>

namespace platform {
namespace {

// The font of a run that has none: the face RTF readers expect by default.
const QString defaultFamily = QStringLiteral("Helvetica");

// Both passes of write() go through this, so a run without a font is filed in the font table and
// looked up again under the same default name.
QString familyOf(const TextAttributes& attributes)
{
    return attributes.font ? attributes.font->family() : defaultFamily;
}

// RTF counts font sizes in half points, so the fallback 24 means 12 points. Qt reports a point
// size of -1 for a font set in pixels, and the pixel size is then converted: 16 pixels become 12
// points and give 24.
int halfPointsOf(const TextAttributes& attributes)
{
    if (!attributes.font)
        return 24;
    qreal points = attributes.font->pointSizeF();
    if (points <= 0 && attributes.font->pixelSize() > 0)
        points = attributes.font->pixelSize() * 0.75; // 96 pixels to the inch
    if (points <= 0)
        return 24;
    return std::clamp(int(std::lround(points * 2)), 1, 3276);
}

// Converts other colour models to RGB and drops alpha, so two colours that differ only in opacity
// share one table entry.
QRgb rgbOf(const QColor& color)
{
    return color.toRgb().rgb() & 0xFFFFFF;
}

void appendEscaped(QByteArray& out, const QString& text, bool inFontName = false)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.append('\\');
            out.append(char(c));
        } else if (inFontName && c == u';') {
            continue; // ends a font-table entry; no RTF escape exists for it
        } else if (c >= 0x20 && c < 0x7F) {
            out.append(char(c));
        } else if (c == u'\n' || c == u'\u2029') {
            out.append("\\par\n");
        } else if (c == u'\u2028') {
            out.append("\\line ");
        } else if (c == u'\t') {
            out.append("\\tab ");
        } else if (c == u'\u00A0') {
            out.append("\\~");
        } else {
            // \uN takes a signed 16-bit number; the fallback is for readers without Unicode.
            out.append("\\u");
            // Units above 32767 wrap to negative: U+FF01 is 65281 and is written as -255.
            out.append(QByteArray::number(c > 32767 ? int(c) - 65536 : int(c)));
            if (c >= 0xA0 && c <= 0xFF) {
                out.append("\\'");
                out.append(QByteArray::number(int(c), 16).rightJustified(2, '0'));
            } else {
                out.append('?');
            }
        }
    }
}

void appendPicture(QByteArray& out, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding comes before any output, so a failed save leaves no half-open group in the
    // document.
    if (!image.save(&buffer, "PNG"))
        return;
    // High-density images keep their logical size: 200 pixels at ratio 2 give 200 * 15 / 2 = 1500
    // twips, the width of 100 pixels.
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
    out.append("{\\pict\\pngblip\\picw");
    out.append(QByteArray::number(image.width()));
    out.append("\\pich");
    out.append(QByteArray::number(image.height()));
    // Display size in twips: 15 to the pixel at 96 pixels to the inch.
    out.append("\\picwgoal");
    out.append(QByteArray::number(qRound(image.width() * 15 / ratio)));
    out.append("\\pichgoal");
    out.append(QByteArray::number(qRound(image.height() * 15 / ratio)));
    out.append('\n');
    const QByteArray hex = png.toHex();
    // Puts 64 image bytes on a line; RTF readers ignore line breaks inside the hex data.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out.append(hex.mid(i, 128));
        out.append('\n');
    }
    out.append('}');
}

const char* underlineWord(int style)
{
    // The pattern bits are tested before the line bits, so a style with both a dash pattern and a
    // double line is written as dashed.
    switch (style & 0xF00) {
    case UnderlinePatternDot:
        return "\\uld";
    case UnderlinePatternDash:
        return "\\uldash";
    case UnderlinePatternDashDot:
        return "\\uldashd";
    case UnderlinePatternDashDotDot:
        return "\\uldashdd";
    default:
        break;
    }
    switch (style & 0xFF) {
    case UnderlineDouble:
        return "\\uldb";
    case UnderlineThick:
        return "\\ulth";
    default:
        return "\\ul";
    }
}

} // namespace

// Goes over the runs twice, because the font and colour tables must precede the text that refers
// to them. The second pass finds its numbers through the same familyOf() and rgbOf() keys that the
// first pass stored.
QByteArray RtfWriter::write(const StyledString& text, const Options& options)
{
    const QList<StyledString::Run> runs = text.runs();
    const QString all = text.text();

    QStringList families;
    QHash<QString, int> fontIndex;
    QList<QRgb> colors;
    QHash<QRgb, int> colorIndex;
    for (const StyledString::Run& run : runs) {
        const QString family = familyOf(run.attributes);
        if (!fontIndex.contains(family)) {
            // The index is the position in families, so the first run's family becomes \f0, the
            // font that \deff0 names.
            fontIndex.insert(family, int(families.size()));
            families.append(family);
        }
        if (run.attributes.foreground) {
            const QRgb rgb = rgbOf(*run.attributes.foreground);
            if (!colorIndex.contains(rgb)) {
                // Appending before taking the size makes the numbers start at 1. The lone
                // semicolon that opens \colortbl is entry 0.
                colors.append(rgb);
                colorIndex.insert(rgb, int(colors.size())); // entry 0 is "automatic"
            }
        }
    }
    // Text without runs still needs an entry for \deff0 to refer to.
    if (families.isEmpty())
        families.append(defaultFamily);

    QByteArray out;
    out.reserve(all.size() + 256);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (qsizetype i = 0; i < families.size(); ++i) {
        out.append("{\\f");
        out.append(QByteArray::number(i));
        out.append("\\fnil\\fcharset0 ");
        appendEscaped(out, families[i], true);
        out.append(";}");
    }
    out.append("}\n{\\colortbl;");
    for (const QRgb rgb : colors) {
        out.append("\\red");
        out.append(QByteArray::number(qRed(rgb)));
        out.append("\\green");
        out.append(QByteArray::number(qGreen(rgb)));
        out.append("\\blue");
        out.append(QByteArray::number(qBlue(rgb)));
        out.append(';');
    }
    out.append("}\n\\pard\\plain\n");

    std::optional<QUrl> openLink;
    for (const StyledString::Run& run : runs) {
        const TextAttributes& attributes = run.attributes;
        // Neighbouring runs with an equal link stay in one field even when their style changes.
        // The three closing braces end the inner result group, \fldrslt and \field.
        if (attributes.link != openLink) {
            if (openLink)
                out.append("}}}");
            openLink = attributes.link;
            if (openLink) {
                out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
                appendEscaped(out, QString::fromLatin1(openLink->toEncoded()));
                out.append("\"}}{\\fldrslt{");
            }
        }
        // \plain resets the character formatting, so each run states its full style and nothing
        // from the run before has to be switched off.
        out.append("\\plain\\f");
        out.append(QByteArray::number(fontIndex.value(familyOf(attributes))));
        out.append("\\fs");
        out.append(QByteArray::number(halfPointsOf(attributes)));
        if (attributes.font && attributes.font->bold())
            out.append("\\b");
        if (attributes.font && attributes.font->italic())
            out.append("\\i");
        if (attributes.underlineStyle != UnderlineNone)
            out.append(underlineWord(attributes.underlineStyle));
        if (attributes.foreground) {
            out.append("\\cf");
            out.append(QByteArray::number(colorIndex.value(rgbOf(*attributes.foreground))));
        }
        // This space ends the last control word. Without it, text starting with "5" after \fs24
        // would be read as \fs245.
        out.append(' ');

        const QString piece = all.mid(run.location, run.length);
        if (!attributes.hasAttachment()) {
            appendEscaped(out, piece);
            continue;
        }
        qsizetype textStart = 0;
        // Runs one step past the end so that the text after the last placeholder is written too.
        // For "a", placeholder, "b", the stop at 1 writes "a" and the picture, and the stop at 3
        // writes "b". The placeholder itself is never written, with or without pictures.
        for (qsizetype i = 0; i <= piece.size(); ++i) {
            if (i < piece.size() && piece.at(i) != QChar::ObjectReplacementCharacter)
                continue;
            appendEscaped(out, piece.mid(textStart, i - textStart));
            if (i < piece.size() && options.embedPictures)
                appendPicture(out, attributes.attachment);
            textStart = i + 1;
        }
    }
    // A link that reaches the end of the text has no later run to close its field.
    if (openLink)
        out.append("}}}");
    out.append("}\n");
    return out;
}

QByteArray RtfWriter::write(const StyledString& text)
{
    return write(text, Options{});
}

} // namespace platform

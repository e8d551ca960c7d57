// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QString-KXExtensions.h"

#include "QVariant-KXExtensions.h"

#include "platform/LineQuery.h"
#include "platform/StringEncodings.h"
#include "platform/StringSearch.h"
#include "platform/URLEscaping.h"
#include "platform/URLWithString.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace KXExtensions {

bool containsString(const QString& text, const QString& needle, unsigned options)
{
    if (needle.isEmpty())
        return true;
    return platform::rangeOfString(text, needle, options).length != 0;
}

QString stringByReplacingString(const QString& text, const QString& target,
                                const QString& replacement)
{
    QString copy = text;
    if (!target.isEmpty())
        copy.replace(target, replacement, Qt::CaseSensitive);
    return copy;
}

QString stringByRemovingString(const QString& text, const QString& piece)
{
    // The test uses the default comparison, the removal is literal: a piece that is only
    // canonically equivalent to the text leaves it as it is.
    if (piece.isEmpty() || !containsString(text, piece))
        return text;
    QString result = text;
    result.remove(piece, Qt::CaseSensitive);
    return result;
}

QString stringByRemovingReturns(const QString& text)
{
    return stringByRemovingString(stringByRemovingString(text, QStringLiteral("\n")),
                                  QStringLiteral("\r"));
}

bool isEmptyString(const QString& candidate)
{
    return candidate.isEmpty(); // true for null as well
}

QString digitsOnly(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Number_DecimalDigit)
            digits.append(c);
    }
    // An empty answer is still a string; only a null text answers null.
    return digits.isNull() && !text.isNull() ? QStringLiteral("") : digits;
}

qint32 checksum(const QString& text)
{
    quint32 sum = 0;
    for (const QChar c : text)
        sum += c.unicode();
    return static_cast<qint32>(sum);
}

QStringList componentsSeparatedByLineSeparators(const QString& text)
{
    QStringList lines;
    qsizetype position = 0;
    qsizetype contentsEnd = 0;
    while (contentsEnd < text.size()) {
        const platform::LineBounds line = platform::lineBounds(text, {position, 0});
        lines.append(text.sliced(line.start, line.contentsEnd - line.start));
        contentsEnd = line.contentsEnd;
        position = line.end;
    }
    return lines;
}

QList<QVariantMap> arrayFromTSV(const QString& text)
{
    QList<QVariantMap> rows;
    QStringList columns;
    bool haveHeader = false;
    for (const QString& line : componentsSeparatedByLineSeparators(text)) {
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        if (!haveHeader) {
            columns = fields;
            haveHeader = true;
            continue;
        }
        QVariantMap row;
        const qsizetype count = qMin(columns.size(), fields.size());
        for (qsizetype i = 0; i < count; ++i) {
            if (!fields[i].isEmpty())
                row.insert(columns[i], fields[i]);
        }
        if (!row.isEmpty())
            rows.append(row);
    }
    return rows;
}

QString removeDashCommentedLines(const QString& text)
{
    QStringList kept;
    for (const QString& line : componentsSeparatedByLineSeparators(text)) {
        if (!line.startsWith(u'#'))
            kept.append(line);
    }
    return kept.join(u'\n');
}

QString replaceAllTextFromDictionary(const QString& text, const QVariantMap& substitutions,
                                     unsigned options, platform::Range range)
{
    if (range.location < 0 || range.length < 0 || range.location > text.size() ||
        range.length > text.size() - range.location)
        return text;
    // range is the working range: after each key's pass it covers the replaced text.
    QString current = text;
    for (auto it = substitutions.cbegin(); it != substitutions.cend(); ++it) {
        const QString& key = it.key();
        const QString value = description(it.value());
        const QStringView source(current);
        QString output;
        output.reserve(current.size() + value.size());
        output.append(source.first(range.location));
        platform::Range rest = range;
        while (rest.length > 0) {
            const platform::Range match = platform::rangeOfString(current, key, options, rest);
            if (match.length == 0) {
                output.append(source.sliced(rest.location, rest.length));
                break;
            }
            output.append(source.sliced(rest.location, match.location - rest.location));
            output.append(value);
            rest = {match.end(), rest.end() - match.end()};
        }
        const qsizetype replacedEnd = output.size();
        output.append(source.sliced(range.end()));
        range.length = replacedEnd - range.location;
        current = std::move(output);
    }
    return current;
}

QString replaceAllTextFromDictionary(const QString& text, const QVariantMap& substitutions,
                                     unsigned options)
{
    return replaceAllTextFromDictionary(text, substitutions, options, {0, text.size()});
}

QString stringWithPString(const platform::Str255& pascal)
{
    const int n = pascal.bytes[0];
    // Keep a leading U+FEFF: it is a character of the name here, not a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(QByteArrayView(pascal.bytes + 1, n));
    return text.isNull() ? QStringLiteral("") : text;
}

void getPString(const QString& text, platform::Str255& pascal)
{
    const QByteArray bytes = text.toUtf8();
    qsizetype n = std::min<qsizetype>(bytes.size(), 255);
    // Never end on half a character: back up over the continuation bytes of a cut one.
    if (n < bytes.size()) {
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(pascal.bytes + 1, bytes.constData(), size_t(n));
    if (n < 255)
        pascal.bytes[1 + n] = 0;
    pascal.bytes[0] = static_cast<quint8>(n);
}

QString stringWithHFSUniStr255(const platform::HFSUniStr255& record)
{
    const qsizetype n = std::min<qsizetype>(record.length, 255);
    return stringByReplacingString(QString(reinterpret_cast<const QChar*>(record.unicode), n),
                                   QStringLiteral("/"), QStringLiteral(":"));
}

void getHFSUniStr255(const QString& text, platform::HFSUniStr255& record)
{
    const qsizetype n = std::min<qsizetype>(text.size(), 255);
    const QString name = stringByReplacingString(text, QStringLiteral(":"), QStringLiteral("/"));
    std::copy_n(name.utf16(), n, record.unicode);
    record.length = static_cast<quint16>(n);
}

platform::StyledString hyperlinkWithURL(const QString& text, const QString& address)
{
    // The link and the colour come as a pair: without a URL there is neither.
    platform::TextAttributes attributes;
    attributes.underlineStyle = platform::UnderlineSingle;
    if (const std::optional<QUrl> url = platform::urlWithString(address)) {
        attributes.link = *url;
        attributes.foreground = QColor(0, 0, 255);
    }
    return platform::StyledString(text, attributes);
}

platform::StyledString hyperlink(const QString& text)
{
    return hyperlinkWithURL(text, text);
}

QString encodeLegally(const QString& text)
{
    return platform::addPercentEscapes(text, u"%+#", {}, platform::CFEncoding::UTF8);
}

QString encodeURL(const QString& text)
{
    return platform::addPercentEscapes(text, {}, {}, platform::CFEncoding::UTF8);
}

namespace {

// The bytes 0x20 to 0x7F that encodeURLString writes as they are.
// clang-format off
constexpr bool isAcceptable[96] = {
    /* SP ! " # $ % & ' ( ) * + , - . / */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0,
    /* 0 1 2 3 4 5 6 7 8 9 : ; < = > ? */
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
    /* @ A B C D E F G H I J K L M N O */
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    /* P Q R S T U V W X Y Z [ \ ] ^ _ */
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1,
    /* ` a b c d e f g h i j k l m n o */
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    /* p q r s t u v w x y z { | } ~ DEL */
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
};
// clang-format on

constexpr char hexchars[] = "0123456789ABCDEF";

} // namespace

QString encodeURLString(const QString& text, bool asQuery, bool leaveSlashes, bool leaveColons)
{
    if (text.isNull())
        return QStringLiteral("");
    const QByteArray bytes =
        dataUsingCFEncoding(text, platform::CFEncoding::UTF8, true).value_or(QByteArray());
    const qsizetype length = bytes.size();
    // One buffer sized with a quarter to spare, grown by a quarter when an escape might not
    // fit, and kept by the answer.
    qsizetype room = length + length / 4 + 12;
    QString out(room, Qt::Uninitialized);
    char16_t* buffer = reinterpret_cast<char16_t*>(out.data());
    qsizetype written = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (written >= room - 3) {
            room += room / 4;
            out.resize(room);
            buffer = reinterpret_cast<char16_t*>(out.data());
        }
        if (b >= 0x20 && b <= 0x7F && isAcceptable[b - 0x20]) {
            buffer[written++] = b;
        } else if (asQuery && b == ' ') {
            buffer[written++] = u'+';
        } else if ((leaveSlashes && b == '/') || (leaveColons && b == ':')) {
            buffer[written++] = b;
        } else {
            buffer[written++] = u'%';
            buffer[written++] = char16_t(hexchars[b >> 4]);
            buffer[written++] = char16_t(hexchars[b & 0xF]);
        }
    }
    out.resize(written);
    return out;
}

std::optional<QByteArray> dataUsingCFEncoding(const QString& text, quint32 cfEncoding)
{
    return platform::externalRepresentation(text, cfEncoding, 0);
}

std::optional<QByteArray> dataUsingCFEncoding(const QString& text, quint32 cfEncoding,
                                              bool allowLossyConversion)
{
    return platform::externalRepresentation(text, cfEncoding, allowLossyConversion ? 1 : 0);
}

} // namespace KXExtensions

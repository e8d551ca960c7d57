// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QVariantMap-KXExtensions.h"

#include "QVariant-KXExtensions.h"

#include "platform/StringEncodings.h"
#include "platform/URLEscaping.h"

namespace KXExtensions {
namespace {

// Characters that would end or change a pair if they stayed as they are.
constexpr QStringView formSeparators = u"&=+";

// text with each code point that cfEncoding cannot hold replaced by "&#N;".
QString withCharacterReferences(const QString& text, quint32 cfEncoding)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair counts as one character, so U+1F600 becomes "&#128512;" and not two
        // references; a lone surrogate is tested by itself.
        const qsizetype units =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QStringView character = QStringView(text).sliced(i, units);
        // Only the success of the conversion matters: the character itself is kept, and its
        // escaping comes later in escapeFormItem().
        if (platform::externalRepresentation(character, cfEncoding, 0,
                                             platform::ByteOrderMark::Never))
            out.append(character);
        else
            out.append(QStringLiteral("&#%1;").arg(
                units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode()));
        i += units;
    }
    return out;
}

QString escapeFormItem(const QString& text, quint32 cfEncoding)
{
    const QString escaped = platform::addPercentEscapes(text, {}, formSeparators, cfEncoding);
    // Null means failure here; an empty result is a valid answer and must not reach the fallbacks.
    if (!escaped.isNull())
        return escaped;
    // The references are put in before escaping, so their own "&" is escaped too: in ASCII, "é"
    // becomes "&#233;" and then "%26%23233;".
    if (cfEncoding != platform::CFEncoding::UTF8 && platform::icuConverterName(cfEncoding)) {
        const QString referenced = platform::addPercentEscapes(
            withCharacterReferences(text, cfEncoding), {}, formSeparators, cfEncoding);
        if (!referenced.isNull())
            return referenced;
    }
    // Last resort in UTF-8, where only lone surrogates need a reference. The choice is made for
    // each key or value separately, so one item falling back leaves the others in the requested
    // encoding.
    return platform::addPercentEscapes(withCharacterReferences(text, platform::CFEncoding::UTF8),
                                       {}, formSeparators, platform::CFEncoding::UTF8);
}

} // namespace

QString formatForHTTPUsingEncoding(const QVariantMap& form, quint32 nsEncoding,
                                   const std::optional<QStringList>& ordering)
{
    QString body;
    body.reserve(256);
    const quint32 cfEncoding = platform::cfEncodingFromNSEncoding(nsEncoding);
    // An ordering that is present but empty selects no keys and gives an empty body; only an
    // absent one means all keys.
    const QStringList keys = ordering ? *ordering : form.keys();
    for (const QString& key : keys) {
        const auto it = form.constFind(key);
        if (it == form.cend())
            continue;
        body += escapeFormItem(key, cfEncoding);
        body += u'=';
        body += escapeFormItem(description(it.value()), cfEncoding);
        body += u'&';
    }
    // Each pair written ends in "&", so one character is cut. The body is still empty when no key
    // was found in the form.
    if (!body.isEmpty())
        body.chop(1);
    return body;
}

QString formatForHTTPUsingEncoding(const QVariantMap& form, quint32 nsEncoding)
{
    return formatForHTTPUsingEncoding(form, nsEncoding, std::nullopt);
}

QString formatForHTTP(const QVariantMap& form)
{
    return formatForHTTPUsingEncoding(form, platform::NSEncoding::ASCII);
}

} // namespace KXExtensions

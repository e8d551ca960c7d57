// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/URLEscaping.h"

#include "platform/StringEncodings.h"

namespace platform {

// Percent-escapes text in one pass: kept characters are copied, and each run between them is
// converted to bytes together. The legality test knows only ASCII, so other characters are escaped
// unless leaveUnescaped names them.
bool isLegalURLCharacter(char16_t unit)
{
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
        (unit >= u'0' && unit <= u'9'))
        return true;
    static constexpr char16_t others[] = u"-_.!~*'();/?:@&=+$,";
    for (const char16_t c : others) {
        // The array includes the literal's terminating zero, which must not make U+0000 legal.
        if (c != 0 && c == unit)
            return true;
    }
    return false;
}

QString addPercentEscapes(QStringView text, QStringView leaveUnescaped, QStringView extraToEscape,
                          quint32 cfEncoding)
{
    if (text.isNull())
        return {};
    auto kept = [&](QChar c) {
        // Comes before leaveUnescaped, so that no set can split a pair.
        if (c.isSurrogate())
            return false;
        // Wins over extraToEscape when both name the character.
        if (leaveUnescaped.contains(c))
            return true;
        return isLegalURLCharacter(c.unicode()) && !extraToEscape.contains(c);
    };
    static constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + text.size() / 4 + 8);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (kept(text[i])) {
            out.append(text[i++]);
            continue;
        }
        // Convert the whole run, so that pairs and stateful encodings come out right.
        qsizetype j = i + 1;
        while (j < n && !kept(text[j]))
            ++j;
        const std::optional<QByteArray> bytes =
            externalRepresentation(text.sliced(i, j - i), cfEncoding, 0, ByteOrderMark::Never);
        // One failed run discards everything already in out.
        if (!bytes)
            return {};
        for (const char b : *bytes) {
            // Unsigned, since a negative char would index before hex; in UTF-8, U+00E9 is C3 A9
            // and gives "%C3%A9".
            const auto byte = static_cast<unsigned char>(b);
            out.append(u'%');
            out.append(QLatin1Char(hex[byte >> 4]));
            out.append(QLatin1Char(hex[byte & 0xF]));
        }
        i = j;
    }
    return out;
}

} // namespace platform

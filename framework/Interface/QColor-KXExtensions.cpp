// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QColor-KXExtensions.h"

#include <limits>

namespace KXExtensions {

namespace {

int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Reads an unsigned 32-bit hexadecimal number from the start of the text the way a scanner
// does; 0 when there are no digits, the largest value when the digits overflow it.
quint32 scanHexInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    // "0x" counts as a prefix only when a digit follows; otherwise the 0 is the number.
    if (i + 2 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + quint64(digit);
        if (value > std::numeric_limits<quint32>::max()) {
            overflow = true;
            value = 0;
        }
    }
    return overflow ? std::numeric_limits<quint32>::max() : quint32(value);
}

} // namespace

QColor colorFromHexRGB(const QString& text)
{
    const quint32 value = scanHexInt(text);
    return QColor::fromRgbF(float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f,
                            float(value & 255) / 255.0f, 1.0f);
}

} // namespace KXExtensions

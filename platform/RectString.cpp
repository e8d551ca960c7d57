// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/RectString.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace platform {

namespace {

// An infinity or NaN would come out as a word that numberLength does not recognise, and
// rectFromString would then move the later values up one place.
QString numberText(qreal value)
{
    if (!std::isfinite(value))
        value = 0;
    if (value == 0)
        value = 0; // no "-0"
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isDigit(QChar c)
{
    // Takes ASCII digits only, whereas QChar::isDigit also accepts those of other scripts.
    return c >= u'0' && c <= u'9';
}

// Length of the decimal number (sign, digits, point, exponent) starting at from, or 0.
qsizetype numberLength(QStringView text, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point is not a number, but ".5" is.
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // Looks ahead with j so that an exponent counts only if it has digits: "1e5" has length 3,
        // "1e" length 1.
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - from;
}

} // namespace

QString stringFromRect(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(numberText(rect.x()), numberText(rect.y()), numberText(rect.width()),
             numberText(rect.height()));
}

// Takes the first four numbers and skips everything between them, so braces and commas are
// optional. Missing numbers stay 0: "{{1, 2}}" gives (1, 2, 0, 0).
QRectF rectFromString(const QString& text)
{
    std::array<qreal, 4> values{0, 0, 0, 0};
    std::size_t found = 0;
    const QStringView view(text);
    qsizetype i = 0;
    while (i < view.size() && found < values.size()) {
        const qsizetype length = numberLength(view, i);
        if (length == 0) {
            ++i;
            continue;
        }
        bool ok = false;
        const double value = view.mid(i, length).toDouble(&ok);
        // A number out of range, such as 1e999, still fills its place as 0, so the ones after it
        // keep theirs.
        values[found++] = ok && std::isfinite(value) ? value : 0.0;
        i += length;
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

} // namespace platform

#include "QString-KXExtensions.h"

#include "platform/StringSearch.h"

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

} // namespace KXExtensions

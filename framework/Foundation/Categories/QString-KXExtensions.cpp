#include "QString-KXExtensions.h"

#include "QVariant-KXExtensions.h"

#include "platform/LineQuery.h"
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

} // namespace KXExtensions

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "StyledString-KXExtensions.h"

#include "platform/StringSearch.h"
#include "platform/URLWithString.h"

#include <QGuiApplication>

using platform::StyledString;

namespace KXExtensions {
namespace {

const QString ellipsis = QStringLiteral("\u2026");

float drawnWidth(const StyledString& text)
{
    return float(text.size().width());
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('(') || c == QLatin1Char(')');
}

} // namespace

StyledString truncateForWidth(const StyledString& text, qint32 width)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return text;
    const float limit = float(width);
    if (drawnWidth(text) <= limit)
        return text;
    const qsizetype length = text.length();
    if (length < 2)
        return text.substring(0, length); // nothing can be cut in front of the first character
    const QString characters = text.text();

    // The text kept in front of the ellipsis: never half of a surrogate pair.
    const auto whole = [&](qsizetype keep) {
        return keep > 0 && characters.at(keep).isLowSurrogate() &&
                       characters.at(keep - 1).isHighSurrogate()
                   ? keep - 1
                   : keep;
    };
    // The first keep characters and an ellipsis in the style of the first one cut.
    const auto shortened = [&](qsizetype keep) {
        StyledString result = text.substring(0, keep);
        result.append(ellipsis, text.attributesAt(keep));
        return result;
    };
    const auto fits = [&](qsizetype keep) { return drawnWidth(shortened(whole(keep))) <= limit; };

    // Cutting one character after the other from the end, the answer is the longest
    // shortening that fits. The drawn width grows with the text kept, so bisection finds
    // the same one in a few measurements instead of one per character.
    qsizetype low = 0;
    qsizetype high = length - 2;
    if (fits(high))
        return shortened(whole(high));
    if (!fits(low))
        return shortened(0); // the ellipsis alone, even if it is still too wide
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle;
    }
    return shortened(whole(low));
}

void substituteUsingDictionary(StyledString& text, const QHash<QString, StyledString>& dictionary)
{
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString& placeholder = it.key();
        const StyledString& value = it.value();
        qsizetype start = 0;
        // The span the last replacement put in. A qualifying match wholly inside it came
        // from the value itself and would be found again behind every replacement.
        qsizetype insertedStart = 0;
        qsizetype insertedEnd = 0;
        while (start <= text.length()) {
            const QString current = text.text();
            const platform::Range found =
                platform::rangeOfString(current, placeholder, platform::CaseInsensitiveSearch,
                                        platform::Range{start, current.size() - start});
            if (!found.found() || found.length == 0)
                break;
            const bool gluedBefore =
                found.location > 0 && isWordCharacter(current.at(found.location - 1));
            const bool gluedAfter =
                found.end() < current.size() && isWordCharacter(current.at(found.end()));
            const bool fromValue = insertedEnd > insertedStart && found.location >= insertedStart &&
                                   found.end() <= insertedEnd;
            if (!gluedBefore && !gluedAfter && !fromValue) {
                text.replaceCharacters(found.location, found.length, value);
                insertedStart = found.location;
                insertedEnd = found.location + value.length();
            }
            start = found.location + 1;
        }
    }
}

void detectURLs(StyledString& text)
{
    const QString all = text.text();
    platform::TextAttributes link;
    link.underlineStyle = platform::UnderlineSingle;
    link.foreground = QColor(Qt::blue);
    qsizetype i = 0;
    while (i < all.size()) {
        while (i < all.size() && all.at(i).isSpace())
            ++i;
        const qsizetype wordStart = i;
        while (i < all.size() && !all.at(i).isSpace())
            ++i;
        if (i == wordStart)
            break;
        if (const std::optional<QUrl> url = findURL(all.mid(wordStart, i - wordStart))) {
            link.link = *url;
            text.addAttributes(link, wordStart, i - wordStart);
        }
    }
}

std::optional<QUrl> findURL(const QString& word)
{
    QString address;
    if (word.contains(QLatin1String("://"))) {
        address = word;
    } else if (word.startsWith(QLatin1String("www."))) {
        address = QStringLiteral("http://") + word;
    } else if (word.startsWith(QLatin1String("ftp."))) {
        address = QStringLiteral("ftp://") + word;
    } else if (word.startsWith(QLatin1String("gopher."))) {
        address = QStringLiteral("gopher://") + word;
    } else if (word.startsWith(QLatin1String("mailto:")) ||
               word.startsWith(QLatin1String("nap:"))) {
        address = word;
    } else {
        const qsizetype at = word.indexOf(QLatin1Char('@'));
        if (at > 0 && word.size() - at - 1 >= 3 && word.indexOf(QLatin1Char('.'), at + 1) > at)
            address = QStringLiteral("mailto:") + word;
    }
    if (address.isEmpty())
        return std::nullopt;
    return platform::urlWithString(address);
}

} // namespace KXExtensions

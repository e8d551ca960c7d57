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
    StyledString copy;
    copy.append(text);
    qsizetype cut = copy.length() - 1;
    while (drawnWidth(copy) > limit) {
        --cut;
        if (cut < 0)
            break;
        qsizetype from = cut;
        // Never leave half of a surrogate pair in front of the ellipsis.
        if (from > 0 && copy.text().at(from).isLowSurrogate() &&
            copy.text().at(from - 1).isHighSurrogate())
            cut = --from;
        copy.replaceCharacters(from, copy.length() - from, ellipsis);
    }
    return copy;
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

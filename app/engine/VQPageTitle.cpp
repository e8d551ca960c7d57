// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPageTitle.h"

#include <QList>
#include <QStringView>

namespace VQPageTitle {
namespace {

// Where the start tag "<title" (not "<titlebar" or the like) ends, or -1.
qsizetype titleContentStart(QStringView text)
{
    static const QString opening = QStringLiteral("<title");
    // Resuming at at + 1 after a rejected match lets a longer name such as "<titlebar" be passed
    // over while the search goes on to a later real title.
    for (qsizetype at = text.indexOf(opening, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(opening, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + opening.size();
        // The match ends the text, so nothing shows whether the name goes on, and no later match
        // can exist.
        if (after >= text.size())
            return -1;
        const QChar next = text.at(after);
        if (next != QLatin1Char('>') && !next.isSpace() && next != QLatin1Char('/'))
            continue;
        const qsizetype close = text.indexOf(QLatin1Char('>'), after);
        if (close < 0)
            return -1;
        // "<title/>" holds nothing.
        if (text.at(close - 1) == QLatin1Char('/'))
            continue;
        return close + 1;
    }
    return -1;
}

// The character a reference names (without "&" and ";"), or absent.
std::optional<char32_t> referencedCharacter(QStringView name)
{
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // "#x41" is read from its third character in base 16 and "#65" from its second in base 10;
        // both give 65, "A".
        const bool hex =
            name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
        const uint value = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogate halves and values past the last code point are refused, so the caller
        // keeps the reference as literal text.
        if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        return char32_t(value);
    }
    // Names match case-sensitively and without their semicolon; one not listed here stays in the
    // title as written.
    static const struct
    {
        const char* name;
        char32_t character;
    } named[] = {{"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
                 {"apos", '\''},     {"nbsp", 0x00A0},  {"ndash", 0x2013}, {"mdash", 0x2014},
                 {"hellip", 0x2026}, {"rsquo", 0x2019}, {"lsquo", 0x2018}, {"rdquo", 0x201D},
                 {"ldquo", 0x201C},  {"copy", 0x00A9},  {"reg", 0x00AE},   {"trade", 0x2122},
                 {"middot", 0x00B7}, {"raquo", 0x00BB}, {"laquo", 0x00AB}};
    for (const auto& entry : named)
        if (name == QLatin1String(entry.name))
            return entry.character;
    return std::nullopt;
}

// The text with its tags dropped and its character references decoded.
QString decodeMarkup(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('<')) {
            const qsizetype close = raw.indexOf(QLatin1Char('>'), i);
            // A tag that never closes drops the rest of the text.
            if (close < 0)
                break;
            i = close;
            // The blank keeps words apart, so "a<br>b" gives "a b"; plainLine later folds any
            // surplus.
            out += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('&')) {
            const qsizetype semicolon = raw.indexOf(QLatin1Char(';'), i);
            // The name must have 1 to 9 characters, which rules out "&;" and a missing semicolon
            // (-1) and still admits "#x10FFFF" with its 8. A bare "&" far from any semicolon stays
            // literal.
            if (semicolon > i + 1 && semicolon - i <= 10) {
                if (const std::optional<char32_t> decoded =
                        referencedCharacter(raw.mid(i + 1, semicolon - i - 1))) {
                    out += QString::fromUcs4(&*decoded, 1);
                    // Moving past the semicolon decodes each reference once: "&amp;lt;" becomes
                    // "&lt;", not "<".
                    i = semicolon;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

bool isRemoved(char32_t c)
{
    return VQPageTitle::isDroppedCharacter(c);
}

// Blanks for breaks, controls removed, one blank for a run, no blank at either end, bounded.
QString plainLine(const QString& text)
{
    QString out;
    out.reserve(std::min(text.size(), maxLength));
    bool blank = false;
    qsizetype characters = 0;
    // Working in code points counts a surrogate pair as one character and never cuts it in half at
    // the limit.
    const QList<uint> units = text.toUcs4();
    for (const uint u : units) {
        const char32_t c = u;
        // This test must come before isRemoved: tabs and line breaks are controls too and would
        // vanish, joining the words around them. The blank is only noted here and written before
        // the next kept character, so none leads or trails.
        if (QChar::isSpace(c) || c == 0x2028 || c == 0x2029) {
            blank = !out.isEmpty();
            continue;
        }
        if (isRemoved(c))
            continue;
        // A pending blank needs room together with its character: at 199 characters plus a blank
        // the loop stops, rather than ending the title on the blank.
        if (characters + (blank ? 1 : 0) >= maxLength)
            break;
        if (blank) {
            out += QLatin1Char(' ');
            ++characters;
            blank = false;
        }
        out += QString::fromUcs4(&c, 1);
        ++characters;
    }
    return out;
}

} // namespace

std::optional<QString> fromText(const QString& text)
{
    // The closing tag must lie within this head too, or the page counts as having no title.
    const QStringView head = QStringView(text).left(searchedLength);
    const qsizetype start = titleContentStart(head);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = head.indexOf(QLatin1String("</title"), start, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    QStringView raw = head.mid(start, end - start).trimmed();
    QString decoded;
    static const QString cdataOpening = QStringLiteral("<![CDATA[");
    // CDATA content is literal, so it skips decodeMarkup and "&amp;" inside it stays as it is.
    // Anything after "]]>" is ignored, and without that end the whole remainder is taken.
    if (raw.startsWith(cdataOpening)) {
        raw = raw.mid(cdataOpening.size());
        const qsizetype cdataEnd = raw.indexOf(QLatin1String("]]>"));
        decoded = (cdataEnd < 0 ? raw : raw.left(cdataEnd)).toString();
    } else {
        decoded = decodeMarkup(raw);
    }
    QString title = plainLine(decoded);
    // Checked after cleaning, so a title of only blanks, tags or dropped characters is absent too.
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

bool isAddressTitle(const QString& title, const QString& address)
{
    if (title.isEmpty() || title == address)
        return true;
    // Only this exact prefix is stripped; an address with another scheme matches just when the
    // title equals it in full, case included.
    static const QString prefix = QStringLiteral("http://");
    return address.startsWith(prefix) && QStringView(address).mid(prefix.size()) == title;
}

} // namespace VQPageTitle

bool VQPageTitle::isDroppedCharacter(char32_t c)
{
    // Tab and line feed answer true as well, so a caller wanting them as blanks must test for
    // blanks first. Zero-width joiners are not covered and stay.
    return QChar::category(c) == QChar::Other_Control || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

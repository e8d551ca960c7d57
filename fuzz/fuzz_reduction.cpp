// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page reduction and the string helpers on arbitrary text. The three scanning steps are
// also compared with a plain scanner that searches the whole rest of the text every time and
// starts the comment stripping over after every cut: the reduction must answer exactly what
// that scanner answers.

#include "engine/VQPageReducer.h"

#include "QString-KXExtensions.h"
#include "platform/StringSearch.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using platform::Range;

// QChar::isSpace also covers the no-break space and the Unicode line and paragraph separators, so
// the scanner skips those too.
bool skipped(QChar c)
{
    return c.isSpace();
}

// A scanner over the whole text: whitespace skipped before each step, markers found ignoring
// case by one search over the rest of the text, a step that takes nothing leaves the position.
struct PlainScanner
{
    // A reference, so the scanned string must outlive the scanner and stay unchanged while it is
    // in use.
    const QString& s;
    qsizetype location = 0;

    // Leaves location alone. A step stores a new position after it has taken something, so a
    // failed step doesn't even use up the whitespace.
    qsizetype skip(qsizetype p) const
    {
        while (p < s.size() && skipped(s.at(p)))
            ++p;
        return p;
    }
    bool atEnd() const { return skip(location) >= s.size(); }

    // Takes the text before the marker but not the marker: on "  ab<img" it returns "ab" and stops
    // at 4. Without a match it takes the whole rest, and an empty marker ends the same way.
    std::optional<QString> upTo(const QString& marker)
    {
        const qsizetype from = skip(location);
        if (from >= s.size())
            return std::nullopt;
        const Range r = platform::rangeOfString(s, marker, platform::CaseInsensitiveSearch,
                                                {from, s.size() - from});
        const qsizetype stop = (r.found() && r.length > 0) ? r.location : s.size();
        // The marker stands right here, so there is nothing to take. Callers rely on the nullopt
        // and follow with string() to step over it.
        if (stop == from)
            return std::nullopt;
        location = stop;
        return s.mid(from, stop - from);
    }

    bool string(const QString& marker)
    {
        const qsizetype from = skip(location);
        const Range r = platform::rangeOfString(
            s, marker, platform::CaseInsensitiveSearch | platform::AnchoredSearch,
            {from, s.size() - from});
        if (!r.found() || r.length == 0)
            return false;
        // Uses the end of the match instead of adding the marker's size, because the two lengths
        // can differ: ß as the marker may match the two units ss.
        location = r.end();
        return true;
    }

    std::optional<QString> upToDigit()
    {
        // Leading whitespace is lost, but whitespace before the next digit belongs to the piece.
        const qsizetype from = skip(location);
        qsizetype p = from;
        while (p < s.size() && !s.at(p).isDigit())
            ++p;
        if (p == from)
            return std::nullopt;
        location = p;
        return s.mid(from, p - from);
    }

    bool digits()
    {
        const qsizetype from = skip(location);
        qsizetype p = from;
        while (p < s.size() && s.at(p).isDigit())
            ++p;
        if (p == from)
            return false;
        location = p;
        return true;
    }
};

// Keeps what lies outside the marker pairs: "a<img x>b" with "<img" and ">" gives "a", passes over
// the tag and adds "b". Without an ending marker, everything after the beginning one is dropped.
QString plainFilter(const QString& text, const QString& b, const QString& e)
{
    PlainScanner scanner{text};
    QString result;
    while (!scanner.atEnd()) {
        const qsizetype before = scanner.location;
        if (const auto kept = scanner.upTo(b))
            result += *kept;
        scanner.string(b);
        scanner.upTo(e);
        scanner.string(e);
        // A round that moved nothing would repeat forever.
        if (scanner.location == before)
            break;
    }
    return result;
}

// "ab 12 cd" gives "ab " and then "cd", as the blank after the digits is skipped. It needs no
// guard against standing still: the next character is either a digit or not, so one of the two
// steps moves.
QString plainDigits(const QString& text)
{
    PlainScanner scanner{text};
    QString result;
    while (!scanner.atEnd()) {
        if (const auto kept = scanner.upToDigit())
            result += *kept;
        scanner.digits();
    }
    return result;
}

QString plainStrip(QString text)
{
    const QString open = QStringLiteral("<!--");
    const QString close = QStringLiteral("-->");
    // After a cut the scan starts over on the shortened text, since the joined ends may form new
    // markers.
    for (;;) {
        PlainScanner scanner{text};
        bool cut = false;
        while (!scanner.atEnd()) {
            const qsizetype before = scanner.location;
            scanner.upTo(open);
            // If whitespace precedes a marker and nothing else was taken, the position is still
            // before that whitespace, so a cut removes it as well.
            const qsizetype cutStart = scanner.location;
            // Starts at the opening marker, which upTo() left in place, so the piece includes
            // "<!--" but not "-->".
            const auto comment = scanner.upTo(close);
            if (!comment) {
                if (scanner.location == before)
                    break;
                continue;
            }
            // The word is matched by its beginning, so "<!-- address -->" counts as well. Other
            // comments stay, and scanning goes on from their closing marker.
            if (!KXExtensions::containsString(*comment, QStringLiteral(" ad"), 1) &&
                !KXExtensions::containsString(*comment, QStringLiteral("banner"), 1))
                continue;
            scanner.string(close);
            // The cut runs on through the content and the next comment but stops before its
            // closing marker: "x<!-- ad -->Y<!-- /ad -->z" becomes "x-->z". With no later comment,
            // the rest of the text goes.
            scanner.upTo(open);
            scanner.upTo(close);
            text = text.left(cutStart) + text.mid(scanner.location);
            cut = true;
            break;
        }
        if (!cut)
            return text;
    }
}

// Writes the texts as hexadecimal UTF-8, so that control characters and blanks can be seen in the
// report.
[[noreturn]] void mismatch(const char* what, const QString& input, const QString& got,
                           const QString& expected)
{
    std::fprintf(stderr, "%s differs\ninput:    %s\ngot:      %s\nexpected: %s\n", what,
                 input.toUtf8().toHex().constData(), got.toUtf8().toHex().constData(),
                 expected.toUtf8().toHex().constData());
    std::abort();
}

// Text from bytes: UTF-16 units (every code unit reachable, lone surrogates too) or UTF-8.
QString decode(const uint8_t* data, size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text;
    // Low byte first: 3C 00 is "<". An odd last byte is dropped.
    for (size_t i = 0; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    return text;
}

const std::array<QString, 8> knownMarkers{QStringLiteral("<img"),    QStringLiteral(">"),
                                          QStringLiteral("<!--"),    QStringLiteral("-->"),
                                          QStringLiteral("<!-- ad"), QStringLiteral("/a>"),
                                          QStringLiteral("<a href"), QStringLiteral("ß")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is needed for the mode. The upper limit keeps the plain scanner usable, since
    // it searches the rest of the text again at every step.
    if (size < 1 || size > 8192)
        return 0;
    // QCoreApplication keeps references to its arguments, so they must live as long as it does.
    // Being static, it is created once for the whole run.
    static int argc = 1;
    static char name[] = "fuzz_reduction";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    // Bit 0 picks the text form, bits 1 and 2 the known markers, bits 3 and 4 the mechanism and
    // bit 7 the answer to further fetches. The marker indices reuse the upper bits, so these
    // choices aren't independent.
    const uint8_t mode = data[0];
    const bool utf16 = mode & 1;
    ++data;
    --size;

    // Pieces separated by 0xFF bytes: text, beginning marker, ending marker.
    QList<QString> pieces;
    size_t start = 0;
    // Goes one past the last byte so that the end of the input closes the final piece. Whatever
    // follows a third separator is ignored.
    for (size_t i = 0; i <= size && pieces.size() < 3; ++i) {
        if (i == size || data[i] == 0xFF) {
            pieces << decode(data + start, i - start, utf16);
            start = i + 1;
        }
    }
    // Missing markers become null strings, so the three accesses below are in range and empty
    // markers are tested too.
    while (pieces.size() < 3)
        pieces << QString();
    const QString& text = pieces[0];
    QString b = pieces[1];
    QString e = pieces[2];
    if (mode & 2)
        b = knownMarkers[(mode >> 4) % knownMarkers.size()];
    if (mode & 4)
        e = knownMarkers[(mode >> 5) % knownMarkers.size()];

    // Scanning steps against the plain scanner.
    const QString filtered = VQPageReducer::filterFromString(text, b, e);
    if (filtered != plainFilter(text, b, e))
        mismatch("filter", text + QChar(0xFFFF) + b + QChar(0xFFFF) + e, filtered,
                 plainFilter(text, b, e));
    const QString digitless = VQPageReducer::filterNumbersFromString(text);
    if (digitless != plainDigits(text))
        mismatch("digits", text, digitless, plainDigits(text));
    QString chained = text;
    // The output of one filter is the input of the next, so the order of tagFilters() is part of
    // the expected answer.
    for (const VQPageReducer::TagFilter& filter : VQPageReducer::tagFilters())
        chained = plainFilter(chained, filter.beginning, filter.ending);
    const QString tagFiltered = VQPageReducer::applyTagFilters(text);
    if (tagFiltered != chained)
        mismatch("tag filters", text, tagFiltered, chained);
    const QString stripped = VQPageReducer::stripAdComments(text);
    if (stripped != plainStrip(text))
        mismatch("strip", text, stripped, plainStrip(text));

    // The whole reduction, with the page served directly.
    const int mechanism = int((mode >> 3) & 3) - 1; // -1 .. 2
    const VQPageReducer::Fetch fetch =
        [&](const QString& address, const platform::FetchOptions&) -> std::optional<QString> {
        // The page itself is served from memory, so no network is used. Other addresses either get
        // the beginning marker as their content or fail, which runs both outcomes of a further
        // fetch.
        if (address.startsWith(QLatin1String("http://fuzz.invalid/")))
            return text;
        if (mode & 0x80)
            return b; // a discovered feed or a fixed page
        return std::nullopt;
    };
    const VQPageReducer::Reduction reduction = VQPageReducer::reduce(
        QStringLiteral("http://fuzz.invalid/page/of/some/length"), mechanism, fetch);
    // An empty text is allowed but a null one isn't: the optional alone says whether there is a
    // text.
    if (reduction.text && reduction.text->isNull())
        std::abort();

    // In a text plain for ASCII searches an ASCII needle is found unit for unit: the forward
    // search (which takes that path) and the backwards one (which does not) must agree with
    // the first and the last unit-for-unit occurrence.
    if (platform::isAsciiNeedle(b) && platform::isAsciiSearchPlain(text)) {
        for (unsigned options : {0u, 1u}) {
            const bool ignoreCase = options & platform::CaseInsensitiveSearch;
            const qsizetype first = platform::findAsciiUnits(text, b, 0, ignoreCase);
            qsizetype last = -1;
            // Moves on by one unit, not by the needle's length, so overlapping matches count: "aa"
            // in "aaa" is found at 0 and 1, and the last is 1.
            for (qsizetype p = first; p >= 0;
                 p = platform::findAsciiUnits(text, b, p + 1, ignoreCase))
                last = p;
            const Range forward = platform::rangeOfString(text, b, options);
            const Range backward =
                platform::rangeOfString(text, b, options | platform::BackwardsSearch);
            const Range firstRange = first < 0 ? Range{} : Range{first, b.size()};
            const Range lastRange = last < 0 ? Range{} : Range{last, b.size()};
            if (!(forward == firstRange) || !(backward == lastRange))
                mismatch("plain search", text + QChar(0xFFFF) + b,
                         QString::number(forward.location) + QLatin1Char('/') +
                             QString::number(backward.location),
                         QString::number(first) + QLatin1Char('/') + QString::number(last));
        }
    }

    // The string helpers.
    for (unsigned options : {0u, 1u, 2u, 3u})
        (void)KXExtensions::containsString(text, b, options);
    // An empty needle counts as contained here, though rangeOfString would not report it as found.
    if (KXExtensions::containsString(text, b, 2) != (b.isEmpty() || text.contains(b)))
        std::abort();
    if (!b.isEmpty()) {
        const QString replaced = KXExtensions::stringByReplacingString(text, b, e);
        (void)replaced;
    }
    const QString removed = KXExtensions::stringByRemovingString(text, b);
    if (removed.size() > text.size())
        std::abort();
    // (A line break that a combining mark follows is not found by the default comparison,
    // so it may stay.)
    const QString noReturns = KXExtensions::stringByRemovingReturns(text);
    if (noReturns.size() > text.size())
        std::abort();
    (void)KXExtensions::isEmptyString(text);
    const QString digits = KXExtensions::digitsOnly(text);
    for (QChar c : digits)
        if (!c.isDigit())
            std::abort();
    qint32 sum = 0;
    // Added as unsigned because the sum may wrap around, which is undefined for signed numbers.
    for (QChar c : text)
        sum = qint32(quint32(sum) + c.unicode());
    if (KXExtensions::checksum(text) != sum)
        std::abort();
    return 0;
}

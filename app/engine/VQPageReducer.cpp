#include "engine/VQPageReducer.h"

#include "engine/VQKnownFeeds.h"

#include "QString-KXExtensions.h"
#include "platform/StringSearch.h"

#include <QUrl>

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <vector>

using platform::Range;

namespace {

// ---------------------------------------------------------------------------------------------
// Site rules.

// Address rule A: MacCentral became Macworld's news section. A watcher of MacCentral's home
// page (a short address) follows it there for good, and so gets that section's feed.
const QString HostA = QStringLiteral("maccentral.com");
constexpr qsizetype HostAMaxAddressLength = 28;
const QString AddressA = QStringLiteral("http://www.macworld.com/news/");

// Address rule B: every item of Slashdot's feed carries its comment count and time, which
// change all day; without digits only new stories count.
const QString HostB = QStringLiteral("slashdot.org");

// Address rule C: every VersionTracker page repeats the same column of latest updates, and
// that column lives on its Mac OS X page. Without a feed, that page is checked (and reduced
// like a whole page, so title rule 2 extracts the column).
const QString HostC = QStringLiteral("versiontracker.com");
const QString AddressC = QStringLiteral("http://www.versiontracker.com/macosx/");

// A known feed matches an address no longer than its key plus a scheme, "www." and a "/".
constexpr qsizetype KnownFeedSlack = 13;

struct TitleRule
{
    QString title;
    unsigned options;  // 0 exact case, 1 ignoring case
    QString beginning; // empty: the page is compared whole
    QString ending;
};

// Pages of known layouts, recognised by their title; each reduces to its news column (or
// stays whole), and nothing else is cut from it.
const std::array<TitleRule, 7>& titleRules()
{
    static const std::array<TitleRule, 7> rules{{
        // Think Secret: the top stories, without the rotating side bars.
        {QStringLiteral("<title>Think Secret - Mac Insider News</title>"), 0,
         QStringLiteral("<!--Start of Top Stories-->"), QStringLiteral("<!--Top right body-->")},
        // VersionTracker: the table of latest updates.
        {QStringLiteral("<TITLE>VersionTracker:"), 1,
         QStringLiteral("<!-- open center table 1 -->"), QStringLiteral("<!--end table")},
        // HardWare.fr: the news column, without the articles and adverts below it.
        {QStringLiteral("<TITLE>HardWare.fr - Le Guide du HardWare"), 0,
         QStringLiteral("<!-- NEWS -->"), QStringLiteral("<!-- ARTICLES -->")},
        // Apple's trailers: the exclusive and new trailers.
        {QStringLiteral("<TITLE>Apple - QuickTime - Movie Trailers"), 0,
         QStringLiteral("<!-- BEGIN EXCLUSIVE TRAILERS HERE -->"),
         QStringLiteral("<!-- END NEW TRAILERS -->")},
        // macosxhints: its counters are news (new comments), so the page is compared whole.
        {QStringLiteral("<title>macosxhints.com"), 0, QString(), QString()},
        // Scientific American's long pages: compared whole.
        {QStringLiteral("<title>Scientific American: longest"), 0, QString(), QString()},
        // MacFixIt: only its "Updated" line tells of new articles.
        {QStringLiteral("<title>MacFixIt - Troubleshooting Solution for the Macintosh"), 0,
         QStringLiteral("<b>Updated "), QStringLiteral("</b></span>")},
    }};
    return rules;
}

const QString LastUpdatedMarker = QStringLiteral("Last updated:");
const QString FeedLinkMarker = QStringLiteral("<link rel=\"alternate\"");

// ---------------------------------------------------------------------------------------------
// Character classes.

bool isSkipped(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0d);
    return QChar::isSpace(char32_t(c));
}

bool isDecimalDigit(char16_t c)
{
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    return QChar::isDigit(char32_t(c));
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// ---------------------------------------------------------------------------------------------
// Texts to scan. A scan reads single units and asks for windows (strings over a stretch that
// live as long as the text); the joined text lets the comment stripping cut without copying
// the rest of the page each time.

struct PlainText
{
    QStringView text;

    qsizetype size() const { return text.size(); }
    char16_t at(qsizetype i) const { return text[i].unicode(); }
    QString window(qsizetype from, qsizetype length) const
    {
        return QString::fromRawData(text.constData() + from, length);
    }
};

// head followed by tail.
struct JoinedText
{
    const QString* head;
    QStringView tail;

    qsizetype size() const { return head->size() + tail.size(); }
    char16_t at(qsizetype i) const
    {
        const qsizetype h = head->size();
        return i < h ? head->at(i).unicode() : tail[i - h].unicode();
    }
    QString window(qsizetype from, qsizetype length) const
    {
        const qsizetype h = head->size();
        if (from >= h)
            return QString::fromRawData(tail.constData() + (from - h), length);
        if (from + length <= h)
            return QString::fromRawData(head->constData() + from, length);
        QString joined;
        joined.reserve(length);
        joined.append(QStringView(*head).mid(from));
        joined.append(tail.first(length - (h - from)));
        return joined;
    }
};

// ---------------------------------------------------------------------------------------------
// Marker search.
//
// The answers are those of platform::rangeOfString with the case-insensitive option over the
// rest of the text, found in time proportional to the distance covered. Stretches of ASCII
// are compared directly (there, ignoring case under Unicode folding and canonical
// equivalence is ASCII case folding); elsewhere the platform search runs on windows that grow
// until the answer cannot depend on what lies beyond them.

struct Marker
{
    QString text;
    QString folded; // ASCII-lowered, when ascii
    bool ascii = true;

    explicit Marker(const QString& marker) : text(marker)
    {
        folded.reserve(marker.size());
        for (QChar c : marker) {
            if (c.unicode() >= 0x80)
                ascii = false;
            folded.append(QChar(asciiLower(c.unicode())));
        }
    }
    qsizetype size() const { return text.size(); }
    // No match against this marker spans more units than this.
    qsizetype maxMatchLength() const { return 4 * text.size() + 8; }
    qsizetype firstWindow() const { return 4 * text.size() + 64; }
};

constexpr Range NotFound{};

bool hasAsciiFrom(const QString& window, qsizetype from)
{
    for (qsizetype k = from; k < window.size(); ++k)
        if (window.at(k).unicode() < 0x80)
            return true;
    return false;
}

enum class Outcome
{
    Found,
    Absent,
    Unsure
};

struct Step
{
    Outcome outcome;
    qsizetype position = 0; // Found: match start; Unsure: where to go on
    qsizetype length = 0;
};

// ASCII comparison from from on, stopping where a non-ASCII unit could change the answer.
template <class Text> Step fastFind(const Text& text, const Marker& marker, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = marker.size();
    const char16_t* folded = reinterpret_cast<const char16_t*>(marker.folded.constData());
    const char16_t first = folded[0];
    for (qsizetype j = from; j < n; ++j) {
        const char16_t c = text.at(j);
        if (c >= 0x80)
            return {Outcome::Unsure, j};
        if (asciiLower(c) != first)
            continue;
        qsizetype k = 1;
        for (; k < m; ++k) {
            if (j + k >= n)
                return {Outcome::Absent};
            const char16_t h = text.at(j + k);
            if (h >= 0x80)
                return {Outcome::Unsure, j};
            if (asciiLower(h) != folded[k])
                break;
        }
        if (k == m) {
            if (j + m == n || text.at(j + m) < 0x80)
                return {Outcome::Found, j, m};
            return {Outcome::Unsure, j};
        }
    }
    return {Outcome::Absent};
}

// The platform search on growing windows from from on. Unsure means no match starts before
// the position answered, which begins a stretch of ASCII.
template <class Text> Step windowFind(const Text& text, const Marker& marker, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype longest = marker.maxMatchLength();
    for (qsizetype w = marker.firstWindow();; w *= 2) {
        const qsizetype end = std::min(n, from + w);
        const qsizetype length = end - from;
        const QString window = text.window(from, length);
        const Range r = platform::rangeOfString(window, marker.text,
                                                platform::CaseInsensitiveSearch, {0, length});
        const bool found = r.found() && r.length > 0;
        if (end == n)
            return found ? Step{Outcome::Found, from + r.location, r.length}
                         : Step{Outcome::Absent};
        if (found) {
            if (hasAsciiFrom(window, r.end()))
                return {Outcome::Found, from + r.location, r.length};
            continue;
        }
        qsizetype tail = 0; // length of the window's closing ASCII stretch
        while (tail < length && window.at(length - 1 - tail).unicode() < 0x80)
            ++tail;
        if (tail > longest)
            return {Outcome::Unsure, from + length - longest - 1};
    }
}

// In a plain text (platform::isAsciiSearchPlain) an ASCII marker is found unit for unit.
Range plainFind(const PlainText& text, const Marker& marker, qsizetype from)
{
    const qsizetype at = platform::findAsciiUnits(text.text, marker.text, from, true);
    return at < 0 ? NotFound : Range{at, marker.size()};
}

template <class Text> bool plainMatchesAt(const Text& text, const Marker& marker, qsizetype at)
{
    const qsizetype m = marker.size();
    if (at < 0 || at + m > text.size())
        return false;
    const char16_t* folded = reinterpret_cast<const char16_t*>(marker.folded.constData());
    for (qsizetype k = 0; k < m; ++k)
        if (asciiLower(text.at(at + k)) != folded[k])
            return false;
    return true;
}

// Matches within the head, across the join, then within the tail.
Range plainFind(const JoinedText& text, const Marker& marker, qsizetype from)
{
    const qsizetype h = text.head->size();
    const qsizetype m = marker.size();
    if (from < h) {
        const qsizetype at = platform::findAsciiUnits(*text.head, marker.text, from, true);
        if (at >= 0)
            return {at, m};
        for (qsizetype q = std::max(from, h - m + 1); q < h; ++q)
            if (plainMatchesAt(text, marker, q))
                return {q, m};
        from = h;
    }
    const qsizetype at = platform::findAsciiUnits(text.tail, marker.text, from - h, true);
    return at < 0 ? NotFound : Range{h + at, m};
}

// The first occurrence of marker at or after from, ignoring case. plain: the text is plain
// for ASCII searches.
template <class Text>
Range findMarker(const Text& text, const Marker& marker, qsizetype from, bool plain)
{
    if (marker.size() == 0 || from >= text.size())
        return NotFound;
    if (plain && marker.ascii)
        return plainFind(text, marker, from);
    for (;;) {
        if (marker.ascii) {
            const Step fast = fastFind(text, marker, from);
            if (fast.outcome == Outcome::Found)
                return {fast.position, fast.length};
            if (fast.outcome == Outcome::Absent)
                return NotFound;
            from = fast.position;
        }
        const Step slow = windowFind(text, marker, from);
        if (slow.outcome == Outcome::Found)
            return {slow.position, slow.length};
        if (slow.outcome == Outcome::Absent)
            return NotFound;
        from = slow.position;
    }
}

// The occurrence of marker that starts at at, ignoring case.
template <class Text>
Range matchMarker(const Text& text, const Marker& marker, qsizetype at, bool plain)
{
    const qsizetype n = text.size();
    const qsizetype m = marker.size();
    if (m == 0 || at >= n)
        return NotFound;
    if (plain && marker.ascii)
        return plainMatchesAt(text, marker, at) ? Range{at, m} : NotFound;
    if (marker.ascii) {
        const char16_t* folded = reinterpret_cast<const char16_t*>(marker.folded.constData());
        bool unsure = false;
        for (qsizetype k = 0; k < m && !unsure; ++k) {
            if (at + k >= n)
                return NotFound;
            const char16_t h = text.at(at + k);
            if (h >= 0x80)
                unsure = true;
            else if (asciiLower(h) != folded[k])
                return NotFound;
        }
        if (!unsure && (at + m == n || text.at(at + m) < 0x80))
            return {at, m};
    }
    const qsizetype longest = marker.maxMatchLength();
    for (qsizetype w = marker.firstWindow();; w *= 2) {
        const qsizetype end = std::min(n, at + w);
        const qsizetype length = end - at;
        const QString window = text.window(at, length);
        const Range r = platform::rangeOfString(
            window, marker.text, platform::CaseInsensitiveSearch | platform::AnchoredSearch,
            {0, length});
        const bool found = r.found() && r.length > 0;
        if (end == n)
            return found ? Range{at + r.location, r.length} : NotFound;
        if (found && hasAsciiFrom(window, r.end()))
            return {at + r.location, r.length};
        if (!found && hasAsciiFrom(window, longest))
            return NotFound;
    }
}

// ---------------------------------------------------------------------------------------------
// The scanner.

struct Span
{
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype size() const { return to - from; }
};

template <class Text> class Scanner
{
public:
    Scanner(const Text& text, bool plain) : m_text(text), m_plain(plain) {}

    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }
    const Text& text() const { return m_text; }

    qsizetype skipFrom(qsizetype p) const
    {
        const qsizetype n = m_text.size();
        while (p < n && isSkipped(m_text.at(p)))
            ++p;
        return p;
    }

    bool atEnd() const { return skipFrom(m_position) >= m_text.size(); }

    // Takes everything up to the next marker (or the end). Nothing is taken when the marker
    // comes first. No occurrence of the marker starts between the skipped position and
    // searchFrom (the caller knows).
    std::optional<Span> scanUpTo(const Marker& marker, qsizetype searchFrom = 0)
    {
        const qsizetype n = m_text.size();
        const qsizetype s = skipFrom(m_position);
        if (s >= n)
            return std::nullopt;
        const Range r = findMarker(m_text, marker, std::max(s, searchFrom), m_plain);
        const qsizetype stop = r.found() ? r.location : n;
        if (stop <= s)
            return std::nullopt;
        m_position = stop;
        return Span{s, stop};
    }

    bool scanString(const Marker& marker)
    {
        const qsizetype s = skipFrom(m_position);
        const Range r = matchMarker(m_text, marker, s, m_plain);
        if (!r.found())
            return false;
        m_position = r.end();
        return true;
    }

    std::optional<Span> scanUpToDigit()
    {
        const qsizetype n = m_text.size();
        const qsizetype s = skipFrom(m_position);
        qsizetype p = s;
        while (p < n && !isDecimalDigit(m_text.at(p)))
            ++p;
        if (p == s)
            return std::nullopt;
        m_position = p;
        return Span{s, p};
    }

    bool scanDigits()
    {
        const qsizetype n = m_text.size();
        const qsizetype s = skipFrom(m_position);
        qsizetype p = s;
        while (p < n && isDecimalDigit(m_text.at(p)))
            ++p;
        if (p == s)
            return false;
        m_position = p;
        return true;
    }

private:
    const Text& m_text;
    const bool m_plain;
    qsizetype m_position = 0;
};

QString spanText(const QString& text, Span span)
{
    return text.mid(span.from, span.size());
}

bool containsIgnoringCase(const QString& text, const QString& needle)
{
    return KXExtensions::containsString(text, needle, platform::CaseInsensitiveSearch);
}

// A non-null string: reduced texts are present even when empty.
QString present(QString text)
{
    if (text.isNull())
        return QString(QLatin1String(""));
    return text;
}

// The piece of text from the first beginning on up to the next ending (or the end); absent
// when beginning does not occur.
std::optional<QString> extract(const QString& text, const QString& beginning, const QString& ending)
{
    const PlainText plain{text};
    Scanner scanner(plain, platform::isAsciiSearchPlain(text));
    scanner.scanUpTo(Marker(beginning));
    if (scanner.atEnd())
        return std::nullopt;
    const std::optional<Span> piece = scanner.scanUpTo(Marker(ending));
    return piece ? spanText(text, *piece) : QString(QLatin1String(""));
}

// The address of the feed a page names in its first alternate link, or absent when that
// link names no feed type. pageAddress is where the page came from.
std::optional<QString> discoveredFeedAddress(const QString& text, const QString& pageAddress)
{
    static const Marker link(FeedLinkMarker);
    static const Marker typeMarker(QStringLiteral("type=\""));
    static const Marker hrefMarker(QStringLiteral("href=\""));
    static const Marker quote(QStringLiteral("\""));

    const PlainText plain{text};
    Scanner scanner(plain, platform::isAsciiSearchPlain(text));
    scanner.scanUpTo(link);
    scanner.scanUpTo(typeMarker);
    scanner.scanString(typeMarker);
    const std::optional<Span> type = scanner.scanUpTo(quote);
    scanner.scanUpTo(hrefMarker);
    scanner.scanString(hrefMarker);
    const std::optional<Span> hrefSpan = scanner.scanUpTo(quote);
    if (!type)
        return std::nullopt;
    const QString typeValue = spanText(text, *type);
    if (!containsIgnoringCase(typeValue, QStringLiteral("xml")) &&
        !containsIgnoringCase(typeValue, QStringLiteral("rss")))
        return std::nullopt;

    // Without an address the link names no feed: fetching "http://" would fail at every
    // check and the watcher would never see a change again.
    if (!hrefSpan)
        return std::nullopt;
    const QString href = spanText(text, *hrefSpan);
    if (href.startsWith(QLatin1String("http")))
        return href;
    if (href.startsWith(QLatin1String("//")))
        return QStringLiteral("http:%1").arg(href);
    if (href.startsWith(QLatin1Char('/'))) {
        // A path on the page's own site.
        const QUrl page(pageAddress);
        return page.scheme() + QLatin1String("://") + page.authority(QUrl::FullyEncoded) + href;
    }
    return QStringLiteral("http://%1").arg(href);
}

// Whether filtering text with beginning b changes it: not when nothing is skipped at the start
// and b never occurs (then the whole text is the one piece taken).
bool filterChanges(const QString& text, const Marker& b, bool plain)
{
    if (text.isEmpty() || isSkipped(text.at(0).unicode()))
        return true;
    return findMarker(PlainText{text}, b, 0, plain).found();
}

// The filter of text into result, which is emptied first (its capacity is reused).
void filterInto(const QString& text, const Marker& b, const Marker& e, bool plain, QString& result)
{
    const PlainText plainText{text};
    Scanner scanner(plainText, plain);
    result.resize(0);
    result.reserve(text.size());
    while (!scanner.atEnd()) {
        const qsizetype before = scanner.position();
        if (const std::optional<Span> kept = scanner.scanUpTo(b))
            result.append(QStringView(text).mid(kept->from, kept->size()));
        scanner.scanString(b);
        scanner.scanUpTo(e);
        scanner.scanString(e);
        if (scanner.position() == before)
            break; // cannot happen with a consistent search; never loop forever
    }
}

// The first title rule whose title marker text holds (exact case or ignoring case, as the rule
// says), or null. In a plain text every title marker can only occur where "<title>" does
// (ignoring case), so only those places are looked at.
const TitleRule* firstTitleRule(const QString& text, bool plain)
{
    static const QString opening = QStringLiteral("<title>");
    static const bool allOpen = [] {
        for (const TitleRule& rule : titleRules())
            if (!platform::isAsciiNeedle(rule.title) ||
                !rule.title.startsWith(opening, Qt::CaseInsensitive))
                return false;
        return true;
    }();
    const auto& rules = titleRules();
    if (!plain || !allOpen) {
        for (const TitleRule& rule : rules)
            if (KXExtensions::containsString(text, rule.title, rule.options))
                return &rule;
        return nullptr;
    }
    std::array<bool, 7> held{};
    const QStringView page(text);
    for (qsizetype at = platform::findAsciiUnits(page, opening, 0, true); at >= 0;
         at = platform::findAsciiUnits(page, opening, at + 1, true)) {
        for (size_t i = 0; i < rules.size(); ++i) {
            const QString& title = rules[i].title;
            if (held[i] || at + title.size() > page.size())
                continue;
            // Unit for unit, ASCII letters of either case when the rule ignores case.
            const bool ignoreCase = rules[i].options & platform::CaseInsensitiveSearch;
            bool same = true;
            for (qsizetype k = 0; same && k < title.size(); ++k) {
                const char16_t u = page[at + k].unicode();
                const char16_t t = title[k].unicode();
                same = ignoreCase ? asciiLower(u) == asciiLower(t) : u == t;
            }
            held[i] = same;
        }
    }
    for (size_t i = 0; i < rules.size(); ++i)
        if (held[i])
            return &rules[i];
    return nullptr;
}

VQPageReducer::FetchWithReason withReasons(const VQPageReducer::Fetch& fetch)
{
    if (!fetch)
        return [](const QString& address, const platform::FetchOptions& options) {
            return platform::fetchTextWithReason(address, options);
        };
    return [fetch](const QString& address, const platform::FetchOptions& options) {
        platform::FetchResult result;
        result.text = fetch(address, options);
        if (!result.text)
            result.failure.kind = platform::FetchFailure::Kind::TransferFailed;
        return result;
    };
}

std::optional<QString> knownFeedTextOf(const QString& address,
                                       const VQPageReducer::FetchWithReason& fetch)
{
    for (const VQKnownFeed& row : VQKnownFeeds::rss_array()) {
        // The length first: it rules out most rows without a search.
        if (address.size() < row.key.size() + KnownFeedSlack &&
            containsIgnoringCase(address, row.key))
            return fetch(row.feed, platform::FetchOptions{}).text;
    }
    return std::nullopt;
}

} // namespace

QString VQPageReducer::addressAfterRules(const QString& address, int mechanism)
{
    if (mechanism == SiteAware && containsIgnoringCase(address, HostA) &&
        address.size() <= HostAMaxAddressLength)
        return AddressA;
    return address;
}

std::optional<QString> VQPageReducer::knownFeedText(const QString& address, const Fetch& fetch)
{
    return knownFeedTextOf(address, withReasons(fetch));
}

VQPageReducer::Reduction VQPageReducer::reduce(const QString& givenAddress, int mechanism,
                                               const Fetch& givenFetch)
{
    return reduceWithReasons(givenAddress, mechanism, withReasons(givenFetch));
}

VQPageReducer::Reduction VQPageReducer::reduceWithReasons(const QString& givenAddress,
                                                          int mechanism,
                                                          const FetchWithReason& givenFetch)
{
    const FetchWithReason fetch = givenFetch ? givenFetch : withReasons(Fetch{});
    Reduction result;
    result.address = addressAfterRules(givenAddress, mechanism);
    const QString& address = result.address;

    std::optional<QString> text;
    bool wholePage = true;
    QString pageAddress = address;

    if (mechanism == SiteAware) {
        text = knownFeedTextOf(address, fetch);
        if (text && containsIgnoringCase(address, HostB))
            text = filterNumbersFromString(*text);
        if (text)
            wholePage = false;
        if (wholePage && containsIgnoringCase(address, HostC)) {
            text = fetch(AddressC, platform::FetchOptions{}).text;
            pageAddress = AddressC;
        }
    }

    if (!text) {
        platform::FetchOptions own;
        own.allowFileScheme = true;
        platform::FetchResult page = fetch(address, own);
        text = std::move(page.text);
        pageAddress = address;
        if (!text) {
            result.failedAddress = address;
            result.failure = std::move(page.failure);
            return result;
        }
    }

    // Whether the page is plain for ASCII searches (platform::isAsciiSearchPlain); what the
    // steps below keep of it is made of its pieces, so that stays plain too.
    const bool plain = mechanism <= Filtered && platform::isAsciiSearchPlain(*text);
    auto holdsIgnoringCase = [&](const QString& marker) {
        return plain ? platform::findAsciiUnits(*text, marker, 0, true) >= 0
                     : containsIgnoringCase(*text, marker);
    };

    if (mechanism == SiteAware && wholePage && holdsIgnoringCase(FeedLinkMarker)) {
        if (const std::optional<QString> feed = discoveredFeedAddress(*text, pageAddress)) {
            platform::FetchResult fed = fetch(*feed, platform::FetchOptions{});
            text = std::move(fed.text);
            wholePage = false;
            // A feed that cannot be fetched tells nothing about the page: the check fails.
            if (!text) {
                result.failedAddress = *feed;
                result.failure = std::move(fed.failure);
                result.feedFailed = true;
                return result;
            }
        }
    }

    if (mechanism == SiteAware && wholePage) {
        if (const TitleRule* rule = firstTitleRule(*text, plain)) {
            wholePage = false;
            if (!rule->beginning.isEmpty())
                if (std::optional<QString> piece = extract(*text, rule->beginning, rule->ending))
                    text = std::move(piece);
        }
        if (wholePage && holdsIgnoringCase(LastUpdatedMarker)) {
            if (std::optional<QString> piece =
                    extract(*text, LastUpdatedMarker, QStringLiteral("<")))
                text = std::move(piece);
            wholePage = false;
        }
    }

    if (mechanism == SiteAware && wholePage)
        text = filterNumbersFromString(*text);

    if (mechanism <= Filtered && wholePage)
        text = stripAdCommentsOf(applyTagFiltersOf(*text, plain), plain);

    result.text = present(*text);
    return result;
}

QString VQPageReducer::filterFromString(const QString& text, const QString& beginning,
                                        const QString& ending)
{
    const Marker b(beginning);
    const bool plain = platform::isAsciiSearchPlain(text);
    if (!filterChanges(text, b, plain))
        return present(text);
    QString result;
    filterInto(text, b, Marker(ending), plain, result);
    return present(result);
}

QString VQPageReducer::filterNumbersFromString(const QString& text)
{
    // Whitespace goes where a scan starts: at the start and right after a run of digits; the
    // rest is copied unless it is a digit.
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    QString result(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype kept = 0;
    bool atScanStart = true;
    // Inside a run (not at a scan start) blocks of eight ASCII units without digits are
    // copied whole, whitespace and all.
    const __m128i minusOne = _mm_set1_epi16(-1);
    const __m128i nonAscii = _mm_set1_epi16(0x80);
    const __m128i beforeZero = _mm_set1_epi16(0x2F);
    const __m128i afterNine = _mm_set1_epi16(0x3A);
    qsizetype i = 0;
    while (i < n) {
        if (!atScanStart && i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i ascii =
                _mm_and_si128(_mm_cmpgt_epi16(v, minusOne), _mm_cmplt_epi16(v, nonAscii));
            const __m128i digit =
                _mm_and_si128(_mm_cmpgt_epi16(v, beforeZero), _mm_cmplt_epi16(v, afterNine));
            if (_mm_movemask_epi8(_mm_andnot_si128(digit, ascii)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept), v);
                kept += 8;
                i += 8;
                continue;
            }
        }
        const qsizetype end = std::min(n, i + 8);
        for (; i < end; ++i) {
            const char16_t c = s[i];
            if (isDecimalDigit(c)) {
                atScanStart = true;
            } else if (atScanStart && isSkipped(c)) {
                continue;
            } else {
                atScanStart = false;
                out[kept++] = c;
            }
        }
    }
    result.truncate(kept);
    return present(result);
}

QString VQPageReducer::applyTagFilters(const QString& text)
{
    return applyTagFiltersOf(text, platform::isAsciiSearchPlain(text));
}

QString VQPageReducer::applyTagFiltersOf(const QString& text, bool plain)
{
    static const std::array<std::pair<QString, QString>, 11> filters{{
        // The stock quote in Apple's pages.
        {QStringLiteral("Apple Stock"), QStringLiteral("<")},
        {QStringLiteral("<!-- Begin Banner"), QStringLiteral("<!-- End Banner")},
        {QStringLiteral("<!-- ad"), QStringLiteral("<!-- end ad")},
        {QStringLiteral("<!-- Ad -->"), QStringLiteral("<!-- Ad -->")},
        // dealmac's footer of partner deals, closed by a comment naming dealnews.
        {QStringLiteral("All material on this site prepared by dealmac"),
         QStringLiteral("dealnews.com -->")},
        // Forms carry session tokens; images, links, frames and scripts rotate.
        {QStringLiteral("<form action="), QStringLiteral(">")},
        {QStringLiteral("<img"), QStringLiteral(">")},
        {QStringLiteral("<a href"), QStringLiteral("/a>")},
        {QStringLiteral("<a  href"), QStringLiteral("/a>")},
        {QStringLiteral("<iframe"), QStringLiteral("/iframe>")},
        {QStringLiteral("<script"), QStringLiteral("</script>")},
    }};
    static const std::vector<std::pair<Marker, Marker>> markers = [] {
        std::vector<std::pair<Marker, Marker>> all;
        for (const auto& [beginning, ending] : filters)
            all.emplace_back(Marker(beginning), Marker(ending));
        return all;
    }();
    // Two buffers in turn instead of a new string per filter, and no copy at all for a filter
    // whose beginning never occurs: large pages then cost two allocations, not eleven.
    // What the filters keep is made of pieces of text, so it stays plain when text is.
    std::array<QString, 2> buffers;
    const QString* source = &text;
    for (const auto& [beginning, ending] : markers) {
        if (!filterChanges(*source, beginning, plain))
            continue;
        QString& target = source == &buffers[0] ? buffers[1] : buffers[0];
        filterInto(*source, beginning, ending, plain, target);
        source = &target;
    }
    return present(*source);
}

QString VQPageReducer::stripAdComments(const QString& text)
{
    return stripAdCommentsOf(text, platform::isAsciiSearchPlain(text));
}

QString VQPageReducer::stripAdCommentsOf(const QString& text, bool plain)
{
    // The text is head (what is kept so far, possibly cut) followed by the rest of the input
    // from restAt on. After a cut the scan does not start over: the text before the cut is
    // unchanged, so scanning it again would arrive where the scan stood when it went looking
    // for the comment that was cut, with no comment opening before the last three units of
    // the kept text.
    static const Marker open(QStringLiteral("<!--"));
    static const Marker close(QStringLiteral("-->"));

    QString head;
    head.reserve(text.size());
    qsizetype restAt = 0;
    JoinedText joined{&head, QStringView(text)};
    Scanner scanner(joined, plain);
    qsizetype searchFrom = 0;

    while (!scanner.atEnd()) {
        const qsizetype scanStart = scanner.position();
        scanner.scanUpTo(open, searchFrom);
        searchFrom = 0;
        const qsizetype cutStart = scanner.position();
        const std::optional<Span> comment = scanner.scanUpTo(close);
        if (!comment) {
            if (scanner.position() == scanStart)
                break; // cannot happen with a consistent search; never loop forever
            continue;
        }
        const QString commentText = joined.window(comment->from, comment->size());
        static const QString spaceAd = QStringLiteral(" ad");
        static const QString banner = QStringLiteral("banner");
        const bool advertisement =
            plain ? platform::findAsciiUnits(commentText, spaceAd, 0, true) >= 0 ||
                        platform::findAsciiUnits(commentText, banner, 0, true) >= 0
                  : containsIgnoringCase(commentText, spaceAd) ||
                        containsIgnoringCase(commentText, banner);
        if (!advertisement)
            continue;

        scanner.scanString(close);
        scanner.scanUpTo(open);
        scanner.scanUpTo(close);
        const qsizetype cutEnd = scanner.position();

        // Cut [cutStart, cutEnd) out of head + rest.
        const qsizetype headSize = head.size();
        if (cutStart >= headSize) {
            head.append(joined.tail.first(cutStart - headSize));
            restAt += cutEnd - headSize;
        } else if (cutEnd >= headSize) {
            head.truncate(cutStart);
            restAt += cutEnd - headSize;
        } else {
            head.remove(cutStart, cutEnd - cutStart);
        }
        joined.tail = QStringView(text).mid(restAt);
        scanner.setPosition(scanStart);
        searchFrom = std::max<qsizetype>(0, cutStart - (open.size() - 1));
    }
    head.append(joined.tail);
    return present(head);
}

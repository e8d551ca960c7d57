// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPageReducer.h"

#include "engine/VQKnownFeeds.h"

#include "QString-KXExtensions.h"
#include "platform/PageScanner.h"

#include <QUrl>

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
// The scanning steps. Markers are found ignoring case, after the whitespace that each step
// skips (platform::PageScanner).

using platform::PageScanner;
using platform::PageText;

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

// The piece of page from the first beginning on up to the next ending (or the end); absent
// when beginning does not occur.
std::optional<QString> extract(const PageText& page, const QString& beginning,
                               const QString& ending)
{
    PageScanner scanner(page);
    scanner.scanUpTo(beginning);
    if (scanner.atEnd())
        return std::nullopt;
    const std::optional<Range> piece = scanner.scanUpTo(ending);
    return piece ? scanner.piece(*piece) : QString(QLatin1String(""));
}

// The address of the feed a page names in its first alternate link, or absent when that
// link names no feed type. pageAddress is where the page came from.
std::optional<QString> discoveredFeedAddress(const PageText& page, const QString& pageAddress)
{
    static const QString typeMarker = QStringLiteral("type=\"");
    static const QString hrefMarker = QStringLiteral("href=\"");
    static const QString quote = QStringLiteral("\"");

    PageScanner scanner(page);
    scanner.scanUpTo(FeedLinkMarker);
    scanner.scanUpTo(typeMarker);
    scanner.scanString(typeMarker);
    const std::optional<Range> type = scanner.scanUpTo(quote);
    scanner.scanUpTo(hrefMarker);
    scanner.scanString(hrefMarker);
    const std::optional<Range> hrefRange = scanner.scanUpTo(quote);
    if (!type)
        return std::nullopt;
    const QString typeValue = scanner.piece(*type);
    if (!containsIgnoringCase(typeValue, QStringLiteral("xml")) &&
        !containsIgnoringCase(typeValue, QStringLiteral("rss")))
        return std::nullopt;

    // Without an address the link names no feed: fetching "http://" would fail at every
    // check and the watcher would never see a change again.
    if (!hrefRange)
        return std::nullopt;
    const QString href = scanner.piece(*hrefRange);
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

// The first title rule whose title marker the page holds (exact case or ignoring case, as the
// rule says), or null.
const TitleRule* firstTitleRule(const PageText& page)
{
    static const std::vector<platform::Needle> titles = [] {
        std::vector<platform::Needle> all;
        for (const TitleRule& rule : titleRules())
            all.push_back({rule.title, rule.options});
        return all;
    }();
    const qsizetype first = page.firstContained(titles);
    return first < 0 ? nullptr : &titleRules()[size_t(first)];
}

// Whether filtering changes page: not when nothing is skipped at its start and beginning never
// occurs (then the whole page is the one piece taken).
bool filterChanges(const PageText& page, const QString& beginning)
{
    return page.text().isEmpty() || page.text().front().isSpace() ||
           page.contains(beginning, platform::CaseInsensitiveSearch);
}

// page without every block from an occurrence of beginning through the next ending, into
// result (emptied first; its room is reused).
void filterInto(const PageText& page, const QString& beginning, const QString& ending,
                PageText& result)
{
    PageScanner scanner(page);
    result.clear();
    result.reserve(page.size());
    while (!scanner.atEnd()) {
        const qsizetype before = scanner.position();
        if (const std::optional<Range> kept = scanner.scanUpTo(beginning))
            result.append(page, kept->location, kept->end());
        scanner.scanString(beginning);
        scanner.scanUpTo(ending);
        scanner.scanString(ending);
        if (scanner.position() == before)
            break; // cannot happen with a consistent search; never loop forever
    }
}

// filterInto, with page as its own result: the steps read the page from their position on,
// what is kept is written before it. Only when neither marker is spelt through letters that
// fold to several letters (such a search reads the whole page).
bool filteredInPlace(PageText& page, const QString& beginning, const QString& ending)
{
    if (page.searchesFoldedForms(beginning) || page.searchesFoldedForms(ending))
        return false;
    PageScanner scanner(page);
    page.startKeeping();
    while (!scanner.atEnd()) {
        const qsizetype before = scanner.position();
        if (const std::optional<Range> kept = scanner.scanUpTo(beginning))
            page.keep(kept->location, kept->end());
        scanner.scanString(beginning);
        scanner.scanUpTo(ending);
        scanner.scanString(ending);
        if (scanner.position() == before)
            break; // cannot happen with a consistent search; never loop forever
    }
    page.finishKeeping();
    return true;
}

PageText withoutDigits(PageText page)
{
    // By turns: the units up to the next digit are kept, the digits there skipped. What is
    // kept never lies after where it was, so the page's own room takes it.
    PageScanner scanner(page);
    scanner.takeAllAroundDecimalDigits(page);
    return page;
}

PageText tagFiltered(PageText page)
{
    // Two texts in turn: a large page costs two allocations, not eleven.
    PageText other;
    for (const VQPageReducer::TagFilter& filter : VQPageReducer::tagFilters()) {
        if (!filterChanges(page, filter.beginning) ||
            filteredInPlace(page, filter.beginning, filter.ending))
            continue;
        filterInto(page, filter.beginning, filter.ending, other);
        std::swap(page, other);
    }
    return page;
}

QString withoutAdComments(const PageText& page)
{
    static const QString open = QStringLiteral("<!--");
    static const QString close = QStringLiteral("-->");
    static const QString spaceAd = QStringLiteral(" ad");
    static const QString banner = QStringLiteral("banner");

    PageScanner scanner(page);
    bool cut = false;
    while (!scanner.atEnd()) {
        const qsizetype scanStart = scanner.position();
        scanner.scanUpTo(open);
        const qsizetype cutStart = scanner.position();
        const std::optional<Range> comment = scanner.scanUpTo(close);
        if (!comment) {
            if (scanner.position() == scanStart)
                break; // cannot happen with a consistent search; never loop forever
            continue;
        }
        if (!scanner.holds(*comment, spaceAd) && !scanner.holds(*comment, banner))
            continue;
        // An advertisement: cut from its opening up to the closing of the comment after it.
        scanner.scanString(close);
        scanner.scanUpTo(open);
        scanner.scanUpTo(close);
        scanner.cut(cutStart, scanner.position());
        cut = true;
        // The scan starts over on the new text; up to scanStart it would take the same steps
        // through the same text, so it goes on from there.
        scanner.setPosition(scanStart);
    }
    // Without a cut the page's own units are the answer, and no copy of its index is made.
    return cut ? scanner.takeUnits() : page.text();
}

} // namespace

const std::array<VQPageReducer::TagFilter, 11>& VQPageReducer::tagFilters()
{
    static const std::array<TagFilter, 11> filters{{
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
    return filters;
}

namespace {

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

// The known feed's address for the address, or absent.
std::optional<QString> knownFeedAddressOf(const QString& address)
{
    for (const VQKnownFeed& row : VQKnownFeeds::rss_array()) {
        // The length first: it rules out most rows without a search.
        if (address.size() < row.key.size() + KnownFeedSlack &&
            containsIgnoringCase(address, row.key))
            return row.feed;
    }
    return std::nullopt;
}

std::optional<QString> knownFeedTextOf(const QString& address,
                                       const VQPageReducer::FetchWithReason& fetch)
{
    if (const std::optional<QString> feed = knownFeedAddressOf(address))
        return fetch(*feed, platform::FetchOptions{}).text;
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
    // Notes where the text comes from; answers whether that fetch said "not modified".
    auto fetchedFrom = [&result](const QString& from, const platform::FetchResult& answer) {
        result.sourceAddress = from;
        result.sourceValidators = answer.validators;
        result.notModified = answer.notModified;
        return answer.notModified;
    };

    if (mechanism == SiteAware) {
        if (const std::optional<QString> feed = knownFeedAddressOf(address)) {
            platform::FetchResult answer = fetch(*feed, platform::FetchOptions{});
            if (fetchedFrom(*feed, answer))
                return result;
            text = std::move(answer.text);
        }
        if (text && containsIgnoringCase(address, HostB))
            text = filterNumbersFromString(*text);
        if (text)
            wholePage = false;
        if (wholePage && containsIgnoringCase(address, HostC)) {
            platform::FetchResult answer = fetch(AddressC, platform::FetchOptions{});
            if (fetchedFrom(AddressC, answer))
                return result;
            text = std::move(answer.text);
            pageAddress = AddressC;
        }
    }

    if (!text) {
        platform::FetchOptions own;
        own.allowFileScheme = true;
        platform::FetchResult page = fetch(address, own);
        if (fetchedFrom(address, page))
            return result;
        text = std::move(page.text);
        pageAddress = address;
        if (!text) {
            result.failedAddress = address;
            result.failure = std::move(page.failure);
            return result;
        }
    }
    if (mechanism > Filtered || !wholePage) {
        result.text = present(*text);
        return result;
    }

    // The page, folded once for all the searches below. Its units are then its own, to be
    // reduced in place.
    PageText page(std::move(*text));
    text.reset();

    if (mechanism == SiteAware && page.contains(FeedLinkMarker, platform::CaseInsensitiveSearch)) {
        if (const std::optional<QString> feed = discoveredFeedAddress(page, pageAddress)) {
            // A feed that cannot be fetched tells nothing about the page: the check fails.
            platform::FetchResult fed = fetch(*feed, platform::FetchOptions{});
            if (fetchedFrom(*feed, fed))
                return result;
            if (!fed.text) {
                result.failedAddress = *feed;
                result.failure = std::move(fed.failure);
                result.feedFailed = true;
                return result;
            }
            result.text = present(*fed.text);
            return result;
        }
    }

    if (mechanism == SiteAware) {
        if (const TitleRule* rule = firstTitleRule(page)) {
            std::optional<QString> piece;
            if (!rule->beginning.isEmpty())
                piece = extract(page, rule->beginning, rule->ending);
            result.text = present(piece ? std::move(*piece) : page.text());
            return result;
        }
        if (page.contains(LastUpdatedMarker, platform::CaseInsensitiveSearch)) {
            std::optional<QString> piece = extract(page, LastUpdatedMarker, QStringLiteral("<"));
            result.text = present(piece ? std::move(*piece) : page.text());
            return result;
        }
        page = withoutDigits(std::move(page));
    }

    result.text = present(withoutAdComments(tagFiltered(std::move(page))));
    return result;
}

QString VQPageReducer::filterFromString(const QString& text, const QString& beginning,
                                        const QString& ending)
{
    PageText page(text);
    if (!filterChanges(page, beginning))
        return present(text);
    if (filteredInPlace(page, beginning, ending))
        return present(page.text());
    PageText result;
    filterInto(page, beginning, ending, result);
    return present(result.text());
}

QString VQPageReducer::filterNumbersFromString(const QString& text)
{
    return present(withoutDigits(PageText(text)).text());
}

QString VQPageReducer::applyTagFilters(const QString& text)
{
    return present(tagFiltered(PageText(text)).text());
}

QString VQPageReducer::stripAdComments(const QString& text)
{
    return present(withoutAdComments(PageText(text)));
}

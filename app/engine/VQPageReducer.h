// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TextFetch.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

// The reduction of the change check: fetches a watcher's page (or the site's feed) and cuts
// away what changes without being news (counters, advertisements, banners, scripts, images),
// as the checking mechanism says. It needs no watcher and no list, so the check and
// `vantquill --reduce` run the same code.
//
// Scanning follows one rule throughout: before each scanning step, blanks, tabs and line
// breaks (the whitespace-and-newline set) are skipped, and a position from which only such
// characters remain counts as the end of the text. Markers are found ignoring case with the
// platform search; a step that takes nothing leaves the position where it was.
class VQPageReducer
{
public:
    // Checking mechanisms (the "CheckingMechanismPref" values).
    static constexpr int SiteAware = 0; // address rules, feeds, site rules, digits, filters
    static constexpr int Filtered = 1;  // tag filters and advertisement comments only
    static constexpr int Plain = 2;     // the page as fetched

    using Fetch = std::function<std::optional<QString>(const QString& address,
                                                       const platform::FetchOptions& options)>;

    // A fetch that tells why it failed.
    using FetchWithReason = std::function<platform::FetchResult(
        const QString& address, const platform::FetchOptions& options)>;

    struct Reduction
    {
        // The watcher's address after the address rules; differs from the one given when a
        // rule replaced it for good.
        QString address;
        // The text to compare; absent when the page, or the feed found on it, could not be
        // fetched, or when notModified.
        std::optional<QString> text;
        // The fetch whose text is reduced answered that its content is the one its validators
        // (given by the fetch function) stand for: nothing was reduced.
        bool notModified = false;
        // The address whose text was reduced (or that answered notModified), and the
        // validators its answer carried.
        QString sourceAddress;
        platform::FetchValidators sourceValidators;
        // When text is absent: the address whose fetch failed, why, and whether it was the
        // feed the page links to rather than the page itself.
        QString failedAddress;
        platform::FetchFailure failure;
        bool feedFailed = false;
    };

    // Fetches and reduces the page at address with mechanism (signed: site rules only at 0,
    // filters at 1 and below). fetch defaults to platform::fetchTextWithReason; a given fetch
    // that answers absent counts as a failed transfer without further detail.
    static Reduction reduce(const QString& address, int mechanism, const Fetch& fetch = {});
    static Reduction reduceWithReasons(const QString& address, int mechanism,
                                       const FetchWithReason& fetch);

    // The address a watcher carries from now on, after the address rules of mechanism.
    static QString addressAfterRules(const QString& address, int mechanism);

    // The text of the known feed whose key the address holds (first matching row of the
    // known-feed table), or absent when no row matches or its feed cannot be fetched.
    static std::optional<QString> knownFeedText(const QString& address, const Fetch& fetch = {});

    // text without every block from an occurrence of beginning through the next occurrence
    // of ending (to the end of text when no ending follows). Whitespace where a scan starts
    // (the start of text, right after a removed block) is not copied.
    static QString filterFromString(const QString& text, const QString& beginning,
                                    const QString& ending);

    // text without its decimal digits (Unicode Nd, per UTF-16 unit); whitespace where a scan
    // starts (the start, right after a run of digits) is dropped too.
    static QString filterNumbersFromString(const QString& text);

    // A tag filter: every block from an occurrence of beginning through the next ending goes.
    struct TagFilter
    {
        QString beginning;
        QString ending;
    };
    // The eleven tag filters, in the order they are applied.
    static const std::array<TagFilter, 11>& tagFilters();

    // text after the eleven tag filters.
    static QString applyTagFilters(const QString& text);

    // text without its advertisement comments: a comment holding " ad" or "banner" is cut
    // from its "<!--" up to the "-->" of the comment after it, which stays.
    static QString stripAdComments(const QString& text);
};

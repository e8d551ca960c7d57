// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcherReduction.h"

#include "engine/VQIgnorePatterns.h"
#include "engine/VQPageFetch.h"
#include "engine/VQPageRegion.h"

// Works out the text that one check of a watcher compares, in stages that can each end the job.
// Settings are checked first, so unusable rules are answered before fetch is called. Without a
// region the page goes straight to VQPageReducer; with one, a wrapped fetch cuts the page down
// before the reducer sees it. A region that gives nothing is noted in two captured locals and
// turned into a rule failure once the reducer returns. Ignore patterns come last, on the reduced
// text.
VQWatcherReduction::Result VQWatcherReduction::reduce(const QString& address, int mechanism,
                                                      const VQWatcherSettings& settings,
                                                      const VQPageReducer::FetchWithReason& given)
{
    const VQPageReducer::FetchWithReason fetch =
        given ? given
              : VQPageFetch::forWatcher(VQPageReducer::addressAfterRules(address, mechanism),
                                        settings.render);
    Result result;
    const QString rulesProblem = settings.problem();
    if (!rulesProblem.isEmpty()) {
        result.reduction.address = address;
        result.reduction.failedAddress = address;
        result.reduction.failure.kind = platform::FetchFailure::Kind::TransferFailed;
        result.reduction.failure.detail = rulesProblem;
        result.ruleFailure = VQCheckOutcome::RuleFailure::InvalidRules;
        result.ruleDetail = rulesProblem;
        return result;
    }

    if (settings.region.isEmpty()) {
        result.reduction = VQPageReducer::reduceWithReasons(address, mechanism, fetch);
    } else {
        // The page's own fetch answers the region; any other address (a feed standing in
        // for the page) is not fetched, so the reduction goes on with the region.
        const QString pageAddress = VQPageReducer::addressAfterRules(address, mechanism);
        // Written by the lambda below through its by-reference captures, so these two must be
        // declared before it and outlive the reducer's call.
        bool missed = false;
        QString regionError;
        const VQPageReducer::FetchWithReason regionFetch =
            [&](const QString& from, const platform::FetchOptions& options) {
                platform::FetchResult fetched;
                if (from != pageAddress) {
                    fetched.failure.kind = platform::FetchFailure::Kind::TransferFailed;
                    return fetched;
                }
                fetched = fetch(from, options);
                // A page that did not arrive leaves missed false, so the reducer's own failure
                // stands and ruleFailure remains None.
                if (!fetched.text)
                    return fetched;
                VQPageRegion::Selection selection =
                    VQPageRegion::select(*fetched.text, settings.region);
                // The reducer just sees a failed transfer; missed and regionError keep the real
                // cause apart from a page that could not be loaded.
                if (!selection.text) {
                    missed = true;
                    regionError = selection.error;
                    fetched.text.reset();
                    fetched.failure.kind = platform::FetchFailure::Kind::TransferFailed;
                    return fetched;
                }
                fetched.text = std::move(selection.text);
                return fetched;
            };
        result.reduction = VQPageReducer::reduceWithReasons(address, mechanism, regionFetch);
        // Any text the reducer still came back with is dropped, so that a set ruleFailure goes
        // with an absent text.
        if (missed) {
            result.reduction.text.reset();
            // No error text means the selector was usable but matched nothing on this page; an
            // error text means the selector itself could not be used.
            result.ruleFailure = regionError.isEmpty()
                                     ? VQCheckOutcome::RuleFailure::RegionMatchedNothing
                                     : VQCheckOutcome::RuleFailure::InvalidRules;
            result.ruleDetail = regionError;
            result.reduction.failure.detail = regionError;
        }
    }
    if (result.reduction.text && !settings.ignorePatterns.isEmpty())
        result.reduction.text =
            VQIgnorePatterns::apply(*result.reduction.text, settings.ignorePatterns);
    return result;
}

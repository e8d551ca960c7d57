// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQCheckOutcome.h"
#include "engine/VQPageReducer.h"
#include "engine/VQWatcherSettings.h"

// The text a check of one watcher compares: its page cut down to its region, reduced by its
// mechanism, without what its ignore patterns match. The change check, `vantquill --reduce`
// and the edit sheet's preview run this same code.
//
// With a region the page itself is what the watcher watches: no feed stands in for it.
class VQWatcherReduction
{
public:
    struct Result
    {
        VQPageReducer::Reduction reduction;
        // Set (and reduction.text absent) when the page came but the rules gave no text;
        // the problem then in ruleDetail.
        VQCheckOutcome::RuleFailure ruleFailure = VQCheckOutcome::RuleFailure::None;
        QString ruleDetail;
    };

    // fetch defaults to VQPageFetch's for the watcher: rendered when its settings say so, with
    // its site's cookies.
    static Result reduce(const QString& address, int mechanism, const VQWatcherSettings& settings,
                         const VQPageReducer::FetchWithReason& fetch = {});
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"
#include "platform/TextFetch.h"

#include <QList>

#include <memory>
#include <optional>

// The fetches of a check cycle run ahead on threads of their own, up to a number at once,
// while the cycle applies their results one after another in list order. Two requests never
// go to one host at the same time: a fetch waits for its host to be free, and checks whose
// host is busy are passed over for later ones meanwhile. Fetches run at most a bounded number
// of checks ahead of the one being applied, so that results waiting to be applied stay few.
//
// Each fetch thread keeps a fetch context of its own for the whole run (while no other cycle
// uses them), so that a host's connection is reused within a cycle and from one to the next.
//
// Lock discipline: one mutex guards the job states, their results, the hosts in use and the
// position of the check being applied; it is never held during a fetch. The cancel flag is
// polled, so that setting it stops every thread's fetch and every wait promptly.
class VQSimultaneousFetches
{
public:
    static constexpr int MaxAtOnce = 16;

    // Starts atOnce threads (1 to MaxAtOnce) over the checks planned, in this order.
    VQSimultaneousFetches(QList<VQWatcher::CheckPlan> plans, int atOnce,
                          platform::CancelFlag cancel);
    // Lets running fetches end (promptly when cancelled) and joins the threads.
    ~VQSimultaneousFetches();
    VQSimultaneousFetches(const VQSimultaneousFetches&) = delete;
    VQSimultaneousFetches& operator=(const VQSimultaneousFetches&) = delete;

    // Waits for the fetch of check index and hands it over; absent when the cycle was
    // cancelled first. Indexes are taken or skipped in increasing order.
    std::optional<VQWatcher::Fetched> take(qsizetype index);
    // Check index is not needed any more: it is not fetched if it has not started.
    void skip(qsizetype index);

    // The host that requests for the address go to, as compared here (lower case; empty for
    // an address without one, which is never held back).
    static QString hostOf(const QString& address);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

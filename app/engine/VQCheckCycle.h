// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"
#include "engine/VQWatchersWorker.h"
#include "platform/SystemLog.h"
#include "platform/TextFetch.h"

#include <QString>

#include <functional>

// One check cycle: every watcher of the list in list order, one after another, through the
// change check. With the preference "SimultaneousChecksPref" above 1, up to that many fetches
// run ahead on threads of their own (never two to one host at once) while the results are
// still applied here one after another in list order, each after its willCheck; the
// watchers a cycle checks are then the ones listed (and due) when it starts. The desktop
// application runs it on its checking thread, `vantquill --check` on the main thread; both see the
// same order, change check and settings.
//
// Lock discipline: the list's lock is taken to read the count and the watcher at index i in
// one step (so a concurrent removal never leads past the end), and for every field read; the
// change check takes it for its own field accesses; nothing is held during a fetch or while a
// callback runs.
class VQCheckCycle
{
public:
    struct Callbacks
    {
        // Before each watcher's fetch, with its title (empty when absent). The fetch starts
        // when this returns.
        std::function<void(const QString& title)> willCheck;
        // After a watcher was found changed (its new content, time and status are stored).
        std::function<void(const VQWatcherPtr& watcher)> didChange;
        // After a watcher's check failed, with its title, address and outcome as they were
        // then (the outcome is stored in the watcher too). The failure is already logged.
        std::function<void(const VQWatcherPtr& watcher, const QString& title, const QString& url,
                           const VQCheckOutcome& outcome)>
            didFail;
        // After each watcher's check that stored an outcome, changed or not, before didChange
        // or didFail: the list's thread announces it (VQWatchersWorker::announceChanged()).
        std::function<void(const VQWatcherPtr& watcher)> didCheck;
    };

    // Every failed check writes one line to the system log under the logging category
    // "vantquill.check" (QT_LOGGING_RULES="vantquill.check.warning=false" silences it).
    // With echo SyslogOnly the line goes to syslog but not to standard error, for a command
    // that reports failures on standard error in its own form.
    static void setFailureLogEcho(platform::LogEcho echo);
    static void logFailure(const QString& title, const QString& url, const VQCheckOutcome& outcome);

    // Which watchers a cycle checks: those due (not paused, and past their own period when
    // they have one), or every one.
    enum class Scope
    {
        Due,
        All,
    };

    // Runs the cycle and answers how many watchers were found changed. Once the flag (when
    // given) is set the running fetch aborts and the cycle stops before the next watcher.
    static int run(VQWatchersWorker& worker, const Callbacks& callbacks,
                   const platform::CancelFlag& cancel = {}, Scope which = Scope::Due);

    // The same over just these watchers, in the order given, due or not (checking on request);
    // those no longer in the list are passed over.
    static int runWatchers(VQWatchersWorker& worker, const QList<VQWatcherPtr>& watchers,
                           const Callbacks& callbacks, const platform::CancelFlag& cancel = {});
};

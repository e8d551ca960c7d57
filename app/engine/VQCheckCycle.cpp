// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQCheckCycle.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQListLimits.h"
#include "engine/VQPreferences.h"
#include "engine/VQSimultaneousFetches.h"
#include "engine/VQVisibleText.h"

#include <QLoggingCategory>

#include <atomic>
#include <mutex>
#include <optional>

// Serves as a switch only: logFailure asks whether its warnings are enabled, while the line itself
// goes out through platform::systemLog.
Q_LOGGING_CATEGORY(vqCheckLog, "vantquill.check", QtWarningMsg)

namespace {

// Atomic, so that one thread can set it while another is logging a failure.
std::atomic<platform::LogEcho> failureLogEcho{platform::LogEcho::StandardError};

// Log lines are single lines: addresses and titles come from outside.
QString flat(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

bool cancelled(const platform::CancelFlag& cancel)
{
    return cancel && cancel->load();
}

// The fetch contexts kept for the whole run, so that a cycle's fetches reuse the connections,
// look-ups and TLS sessions of the cycle before, although each cycle may run on a new thread.
// One cycle uses them at a time (the lock is held for the whole cycle); a cycle that finds
// them taken fetches with its thread's own context.
class KeptFetchContexts
{
public:
    KeptFetchContexts() : m_lock(mutex(), std::try_to_lock)
    {
        if (m_lock.owns_lock())
            m_scope.emplace(context());
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex lock;
        return lock;
    }
    static platform::FetchContext& context()
    {
        static platform::FetchContext kept;
        return kept;
    }

    std::unique_lock<std::mutex> m_lock;
    std::optional<platform::FetchContextScope> m_scope;
};

// Keeps the text the page had before beside the one just found, with the page's visible text.
void keepChange(VQChangeHistory& history, VQWatchersWorker& worker, const VQWatcher& watcher,
                const VQChangeHistory::Version& previous, const QString& fetched)
{
    QString url;
    VQChangeHistory::Version current;
    // Outside the lock: the user interface reads the list meanwhile.
    current.visibleText =
        VQVisibleText::fromPage(fetched, VQListLimits::current().maxStoredContentLength);
    {
        const std::lock_guard guard(worker.lock());
        url = watcher.url();
        current.text = watcher.lastContent();
        if (watcher.lastUpdate())
            current.time = *watcher.lastUpdate();
    }
    history.recordChange(url, previous, current);
}

bool finishCheck(VQWatchersWorker& worker, VQChangeHistory& history, const VQWatcherPtr& watcher,
                 const QString& title, const VQChangeHistory::Version& previous,
                 const VQCheckCycle::Callbacks& callbacks, const platform::CancelFlag& cancel,
                 bool changed, const QString& fetched);

// Checks one watcher whose title and previous text were read with it; answers whether it
// changed.
bool checkWatcher(VQWatchersWorker& worker, VQChangeHistory& history, const VQWatcherPtr& watcher,
                  QString title, const VQChangeHistory::Version& previous,
                  const VQCheckCycle::Callbacks& callbacks, const platform::CancelFlag& cancel)
{
    if (title.isNull())
        title = QLatin1String("");
    if (callbacks.willCheck)
        callbacks.willCheck(title);
    if (cancelled(cancel))
        return false;
    QString fetched;
    const bool changed = watcher->retrieveContentAndCompare(&worker.lock(), &fetched);
    return finishCheck(worker, history, watcher, title, previous, callbacks, cancel, changed,
                       fetched);
}

// The title and the last kept version of a watcher as its check starts. Called with the
// list's lock held.
void readBeforeCheck(const VQWatcher& watcher, QString* title, VQChangeHistory::Version* previous)
{
    *title = watcher.title();
    previous->text = watcher.lastContent();
    if (watcher.lastUpdate())
        previous->time = *watcher.lastUpdate();
}

// Whether the watcher is still in the list. Called with the list's lock held.
bool isListed(VQWatchersWorker& worker, const VQWatcherPtr& watcher)
{
    const qint32 count = worker.watchersCount();
    for (qint32 i = 0; i < count; ++i)
        if (watcher && worker.watcherAtIndex(i) == watcher)
            return true;
    return false;
}

// The checks of these watchers with up to atOnce fetches running ahead on threads of their
// own; the results are applied here, one after another in the order given, as checkWatcher
// applies its own. Watchers no longer listed when their turn comes are passed over.
int checkAtOnce(VQWatchersWorker& worker, VQChangeHistory& history,
                const QList<VQWatcherPtr>& watchers, const VQCheckCycle::Callbacks& callbacks,
                const platform::CancelFlag& cancel, int atOnce)
{
    QList<VQWatcher::CheckPlan> plans;
    plans.reserve(watchers.size());
    for (const VQWatcherPtr& watcher : watchers)
        plans.append(watcher->prepareCheck(&worker.lock()));
    VQSimultaneousFetches fetches(plans, atOnce, cancel);
    int changes = 0;
    for (qsizetype i = 0; i < watchers.size() && !cancelled(cancel); ++i) {
        const VQWatcherPtr& watcher = watchers.at(i);
        QString title;
        VQChangeHistory::Version previous;
        bool listed = false;
        {
            const std::lock_guard guard(worker.lock());
            listed = isListed(worker, watcher);
            if (listed) {
                readBeforeCheck(*watcher, &title, &previous);
            }
        }
        if (!listed) {
            fetches.skip(i);
            continue;
        }
        if (title.isNull())
            title = QLatin1String("");
        if (callbacks.willCheck)
            callbacks.willCheck(title);
        if (cancelled(cancel))
            break;
        const std::optional<VQWatcher::Fetched> fetched = fetches.take(i);
        if (!fetched)
            break;
        QString text;
        const bool changed = watcher->applyCheck(plans.at(i), *fetched, &worker.lock(), &text);
        if (finishCheck(worker, history, watcher, title, previous, callbacks, cancel, changed,
                        text))
            ++changes;
    }
    return changes;
}

// What a check does once the watcher holds its outcome: logs and reports a failure, or notes
// and keeps a change.
bool finishCheck(VQWatchersWorker& worker, VQChangeHistory& history, const VQWatcherPtr& watcher,
                 const QString& title, const VQChangeHistory::Version& previous,
                 const VQCheckCycle::Callbacks& callbacks, const platform::CancelFlag& cancel,
                 bool changed, const QString& fetched)
{
    if (!changed) {
        VQCheckOutcome outcome;
        QString url;
        {
            const std::lock_guard guard(worker.lock());
            outcome = watcher->lastCheck();
            url = watcher->url();
        }
        // A check cut short by quitting stores nothing and is no failure of the page.
        if (cancelled(cancel))
            return false;
        if (callbacks.didCheck)
            callbacks.didCheck(watcher);
        if (!outcome.failed())
            return false;
        VQCheckCycle::logFailure(title, url, outcome);
        if (callbacks.didFail)
            callbacks.didFail(watcher, title, url, outcome);
        return false;
    }
    {
        const std::lock_guard guard(worker.lock());
        worker.noteChanged(watcher);
    }
    if (callbacks.didCheck)
        callbacks.didCheck(watcher);
    keepChange(history, worker, *watcher, previous, fetched);
    if (callbacks.didChange)
        callbacks.didChange(watcher);
    return true;
}

} // namespace

int VQCheckCycle::run(VQWatchersWorker& worker, const Callbacks& callbacks,
                      const platform::CancelFlag& cancel, Scope which)
{
    std::optional<platform::FetchCancelScope> scope;
    if (cancel)
        scope.emplace(cancel);
    const KeptFetchContexts contexts;

    VQChangeHistory history = VQChangeHistory::inApplicationFolder();
    int changes = 0;
    const int atOnce = VQPreferences::simultaneousChecks();
    if (atOnce > 1) {
        QList<VQWatcherPtr> due;
        {
            const std::lock_guard guard(worker.lock());
            const QDateTime now = QDateTime::currentDateTimeUtc();
            for (qint32 i = 0; i < worker.watchersCount(); ++i) {
                const VQWatcherPtr watcher = worker.watcherAtIndex(i);
                if (watcher && (which == Scope::All ||
                                watcher->settings().isDue(watcher->lastCheck().checkedAt, now)))
                    due.append(watcher);
            }
        }
        changes = checkAtOnce(worker, history, due, callbacks, cancel, atOnce);
    }
    for (qint32 i = 0; atOnce <= 1 && !cancelled(cancel); ++i) {
        VQWatcherPtr watcher;
        QString title;
        VQChangeHistory::Version previous;
        bool due = true;
        {
            const std::lock_guard guard(worker.lock());
            if (i >= worker.watchersCount())
                break;
            watcher = worker.watcherAtIndex(i);
            if (watcher && which == Scope::Due)
                due = watcher->settings().isDue(watcher->lastCheck().checkedAt,
                                                QDateTime::currentDateTimeUtc());
            if (watcher) {
                readBeforeCheck(*watcher, &title, &previous);
            }
        }
        if (!watcher)
            break;
        if (!due)
            continue;
        if (checkWatcher(worker, history, watcher, title, previous, callbacks, cancel))
            ++changes;
    }
    // Pages no longer in the list (deleted, or given another address) keep nothing.
    if (!cancelled(cancel)) {
        QStringList urls;
        {
            const std::lock_guard guard(worker.lock());
            for (qint32 i = 0; i < worker.watchersCount(); ++i)
                urls.append(worker.watcherAtIndex(i)->url());
        }
        history.retainOnly(urls);
    }
    return changes;
}

int VQCheckCycle::runWatchers(VQWatchersWorker& worker, const QList<VQWatcherPtr>& watchers,
                              const Callbacks& callbacks, const platform::CancelFlag& cancel)
{
    std::optional<platform::FetchCancelScope> scope;
    if (cancel)
        scope.emplace(cancel);
    const KeptFetchContexts contexts;

    VQChangeHistory history = VQChangeHistory::inApplicationFolder();
    if (const int atOnce = VQPreferences::simultaneousChecks(); atOnce > 1)
        return checkAtOnce(worker, history, watchers, callbacks, cancel, atOnce);
    int changes = 0;
    for (const VQWatcherPtr& watcher : watchers) {
        if (cancelled(cancel))
            break;
        QString title;
        VQChangeHistory::Version previous;
        bool listed = false;
        {
            const std::lock_guard guard(worker.lock());
            listed = isListed(worker, watcher);
            if (listed) {
                readBeforeCheck(*watcher, &title, &previous);
            }
        }
        if (listed && checkWatcher(worker, history, watcher, title, previous, callbacks, cancel))
            ++changes;
    }
    return changes;
}

void VQCheckCycle::setFailureLogEcho(platform::LogEcho echo)
{
    failureLogEcho = echo;
}

void VQCheckCycle::logFailure(const QString& title, const QString& url,
                              const VQCheckOutcome& outcome)
{
    if (!vqCheckLog().isWarningEnabled())
        return;
    platform::systemLog(QStringLiteral("Check failed: %1 <%2>: %3")
                            .arg(flat(title), flat(url),
                                 flat(outcome.reasonText(VQCheckOutcome::Language::English))),
                        failureLogEcho.load());
}

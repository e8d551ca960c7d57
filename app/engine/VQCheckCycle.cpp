// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQCheckCycle.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQListLimits.h"
#include "engine/VQVisibleText.h"

#include <QLoggingCategory>

#include <atomic>
#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(vqCheckLog, "vantquill.check", QtWarningMsg)

namespace {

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
    if (!watcher->retrieveContentAndCompare(&worker.lock(), &fetched)) {
        VQCheckOutcome outcome;
        QString url;
        {
            const std::lock_guard guard(worker.lock());
            outcome = watcher->lastCheck();
            url = watcher->url();
        }
        // A check cut short by quitting stores nothing and is no failure of the page.
        if (!outcome.failed() || cancelled(cancel))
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
    for (qint32 i = 0; !cancelled(cancel); ++i) {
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
                title = watcher->title();
                previous.text = watcher->lastContent();
                if (watcher->lastUpdate())
                    previous.time = *watcher->lastUpdate();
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
    int changes = 0;
    for (const VQWatcherPtr& watcher : watchers) {
        if (cancelled(cancel))
            break;
        QString title;
        VQChangeHistory::Version previous;
        bool listed = false;
        {
            const std::lock_guard guard(worker.lock());
            const qint32 count = worker.watchersCount();
            for (qint32 i = 0; i < count && !listed; ++i)
                listed = watcher && worker.watcherAtIndex(i) == watcher;
            if (listed) {
                title = watcher->title();
                previous.text = watcher->lastContent();
                if (watcher->lastUpdate())
                    previous.time = *watcher->lastUpdate();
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

#include "engine/VQCheckCycle.h"

#include "engine/VQChangeHistory.h"

#include <optional>

namespace {

bool cancelled(const platform::CancelFlag& cancel)
{
    return cancel && cancel->load();
}

// Keeps the text the page had before beside the one just found.
void keepChange(VQChangeHistory& history, VQWatchersWorker& worker, const VQWatcher& watcher,
                const VQChangeHistory::Version& previous)
{
    QString url;
    VQChangeHistory::Version current;
    {
        const std::lock_guard guard(worker.lock());
        url = watcher.url();
        current.text = watcher.lastContent();
        if (watcher.lastUpdate())
            current.time = *watcher.lastUpdate();
    }
    history.recordChange(url, previous, current);
}

} // namespace

int VQCheckCycle::run(VQWatchersWorker& worker, const Callbacks& callbacks,
                      const platform::CancelFlag& cancel)
{
    std::optional<platform::FetchCancelScope> scope;
    if (cancel)
        scope.emplace(cancel);

    VQChangeHistory history = VQChangeHistory::inApplicationFolder();
    int changes = 0;
    for (qint32 i = 0; !cancelled(cancel); ++i) {
        VQWatcherPtr watcher;
        QString title;
        VQChangeHistory::Version previous;
        {
            const std::lock_guard guard(worker.lock());
            if (i >= worker.watchersCount())
                break;
            watcher = worker.watcherAtIndex(i);
            if (watcher) {
                title = watcher->title();
                previous.text = watcher->lastContent();
                if (watcher->lastUpdate())
                    previous.time = *watcher->lastUpdate();
            }
        }
        if (!watcher)
            break;
        if (title.isNull())
            title = QLatin1String("");

        if (callbacks.willCheck)
            callbacks.willCheck(title);
        if (cancelled(cancel))
            break;
        if (watcher->retrieveContentAndCompare(&worker.lock())) {
            {
                const std::lock_guard guard(worker.lock());
                worker.noteChanged(watcher);
            }
            ++changes;
            keepChange(history, worker, *watcher, previous);
            if (callbacks.didChange)
                callbacks.didChange(watcher);
        }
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

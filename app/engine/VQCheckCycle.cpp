#include "engine/VQCheckCycle.h"

#include <optional>

namespace {

bool cancelled(const platform::CancelFlag& cancel)
{
    return cancel && cancel->load();
}

} // namespace

int VQCheckCycle::run(VQWatchersWorker& worker, const Callbacks& callbacks,
                      const platform::CancelFlag& cancel)
{
    std::optional<platform::FetchCancelScope> scope;
    if (cancel)
        scope.emplace(cancel);

    int changes = 0;
    for (qint32 i = 0; !cancelled(cancel); ++i) {
        VQWatcherPtr watcher;
        QString title;
        {
            const std::lock_guard guard(worker.lock());
            if (i >= worker.watchersCount())
                break;
            watcher = worker.watcherAtIndex(i);
            if (watcher)
                title = watcher->title();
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
            ++changes;
            if (callbacks.didChange)
                callbacks.didChange(watcher);
        }
    }
    return changes;
}

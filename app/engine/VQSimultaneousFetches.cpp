// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQSimultaneousFetches.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a wait lasts at most before it looks at the cancel flag again.
constexpr std::chrono::milliseconds kCancelPoll{50};

// How many checks past the one being applied may be fetched already, per thread.
constexpr qsizetype kAheadPerThread = 8;

bool cancelled(const platform::CancelFlag& cancel)
{
    return cancel && cancel->load();
}

// The fetch contexts of the fetch threads, kept for the whole run with the thread that last
// served each host, so that a host goes back to the thread holding its connection. One cycle
// uses them at a time (the lock is held while it runs); a cycle that finds them taken fetches
// with its threads' own contexts.
struct KeptContexts
{
    std::array<platform::FetchContext, VQSimultaneousFetches::MaxAtOnce> contexts;
    QHash<QString, int> hostThreads;

    static KeptContexts& instance()
    {
        static KeptContexts kept;
        return kept;
    }
    static std::mutex& mutex()
    {
        static std::mutex lock;
        return lock;
    }
};

} // namespace

struct VQSimultaneousFetches::Private
{
    enum class State
    {
        Waiting,
        Running,
        Done,
        Skipped,
    };
    struct Job
    {
        VQWatcher::CheckPlan plan;
        QString host;
        State state = State::Waiting;
        std::optional<VQWatcher::Fetched> result;
    };

    platform::CancelFlag cancel;
    qsizetype ahead = 0;
    std::unique_lock<std::mutex> keptLock; // of KeptContexts, when this cycle got it

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Job> jobs;
    qsizetype applying = 0;             // the check the cycle waits for or applies next
    QSet<QString> busyHosts;            // hosts a request is going to now
    QHash<QString, int> runningHosts;   // hosts of the checks being fetched, with their count
    QHash<QString, int> ownHostThreads; // which thread served each host, when not kept
    std::array<bool, MaxAtOnce> threadBusy{};
    int threadCount = 0; // set before the threads start
    bool stopping = false;

    std::vector<std::thread> threads;

    QHash<QString, int>& hostThreads()
    {
        return keptLock.owns_lock() ? KeptContexts::instance().hostThreads : ownHostThreads;
    }

    // The next check this thread should fetch, or -1: one whose host it served before, else
    // the first whose host no idle thread served (an idle one takes its own hosts itself).
    // Called with the mutex held.
    qsizetype choose(int thread)
    {
        const qsizetype end = std::min<qsizetype>(qsizetype(jobs.size()), applying + ahead);
        const QHash<QString, int>& served = hostThreads();
        qsizetype first = -1;
        for (qsizetype i = applying; i < end; ++i) {
            const Job& job = jobs[size_t(i)];
            if (job.state != State::Waiting)
                continue;
            if (!job.host.isEmpty() &&
                (busyHosts.contains(job.host) || runningHosts.value(job.host) > 0))
                continue;
            const int owner = served.value(job.host, -1);
            if (owner == thread)
                return i;
            if (first < 0 && (owner < 0 || owner >= threadCount || threadBusy[size_t(owner)]))
                first = i;
        }
        return first;
    }

    bool anyWaiting() const
    {
        return std::any_of(jobs.begin() + applying, jobs.end(),
                           [](const Job& job) { return job.state == State::Waiting; });
    }

    // Holds the host for one request: waits while another request goes there.
    bool acquireHost(const QString& host)
    {
        if (host.isEmpty())
            return true;
        std::unique_lock lock(mutex);
        while (busyHosts.contains(host)) {
            if (cancelled(cancel))
                return false;
            changed.wait_for(lock, kCancelPoll);
        }
        busyHosts.insert(host);
        return true;
    }

    void releaseHost(const QString& host)
    {
        if (host.isEmpty())
            return;
        {
            const std::lock_guard lock(mutex);
            busyHosts.remove(host);
        }
        changed.notify_all();
    }

    void run(int thread)
    {
        std::optional<platform::FetchCancelScope> cancelScope;
        if (cancel)
            cancelScope.emplace(cancel);
        std::optional<platform::FetchContextScope> contextScope;
        if (keptLock.owns_lock())
            contextScope.emplace(KeptContexts::instance().contexts[size_t(thread)]);

        const VQPageReducer::FetchWithReason fetch = [this](const QString& address,
                                                            const platform::FetchOptions& options) {
            const QString host = hostOf(address);
            if (!acquireHost(host)) {
                platform::FetchResult result;
                result.failure.kind = platform::FetchFailure::Kind::Cancelled;
                return result;
            }
            platform::FetchResult result = platform::fetchTextWithReason(address, options);
            releaseHost(host);
            return result;
        };

        for (;;) {
            qsizetype index = -1;
            VQWatcher::CheckPlan plan;
            {
                std::unique_lock lock(mutex);
                for (;;) {
                    if (stopping || cancelled(cancel) || !anyWaiting())
                        return;
                    index = choose(thread);
                    if (index >= 0)
                        break;
                    changed.wait_for(lock, kCancelPoll);
                }
                Job& job = jobs[size_t(index)];
                job.state = State::Running;
                threadBusy[size_t(thread)] = true;
                ++runningHosts[job.host];
                plan = job.plan;
            }
            VQWatcher::Fetched fetched = VQWatcher::fetchForCheck(plan, fetch);
            {
                const std::lock_guard lock(mutex);
                Job& job = jobs[size_t(index)];
                job.result = std::move(fetched);
                job.state = State::Done;
                if (--runningHosts[job.host] <= 0)
                    runningHosts.remove(job.host);
                threadBusy[size_t(thread)] = false;
                if (!job.host.isEmpty())
                    hostThreads().insert(job.host, thread);
            }
            changed.notify_all();
        }
    }
};

VQSimultaneousFetches::VQSimultaneousFetches(QList<VQWatcher::CheckPlan> plans, int atOnce,
                                             platform::CancelFlag cancel)
    : d(std::make_unique<Private>())
{
    atOnce = std::clamp(atOnce, 1, MaxAtOnce);
    d->cancel = std::move(cancel);
    d->ahead = kAheadPerThread * atOnce;
    d->keptLock = std::unique_lock(KeptContexts::mutex(), std::try_to_lock);
    d->jobs.reserve(size_t(plans.size()));
    for (VQWatcher::CheckPlan& plan : plans) {
        Private::Job job;
        job.host = hostOf(plan.address);
        job.plan = std::move(plan);
        d->jobs.push_back(std::move(job));
    }
    d->threadCount = int(std::min<qsizetype>(atOnce, qsizetype(d->jobs.size())));
    d->threads.reserve(size_t(d->threadCount));
    for (int i = 0; i < d->threadCount; ++i)
        d->threads.emplace_back([this, i] { d->run(i); });
}

VQSimultaneousFetches::~VQSimultaneousFetches()
{
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    for (std::thread& thread : d->threads)
        thread.join();
}

std::optional<VQWatcher::Fetched> VQSimultaneousFetches::take(qsizetype index)
{
    std::unique_lock lock(d->mutex);
    if (index < 0 || index >= qsizetype(d->jobs.size()))
        return std::nullopt;
    d->applying = index;
    d->changed.notify_all();
    Private::Job& job = d->jobs[size_t(index)];
    while (job.state != Private::State::Done) {
        if (cancelled(d->cancel) || job.state == Private::State::Skipped)
            return std::nullopt;
        d->changed.wait_for(lock, kCancelPoll);
    }
    std::optional<VQWatcher::Fetched> result = std::move(job.result);
    job.result.reset();
    d->applying = index + 1;
    lock.unlock();
    d->changed.notify_all();
    return result;
}

void VQSimultaneousFetches::skip(qsizetype index)
{
    {
        const std::lock_guard lock(d->mutex);
        if (index < 0 || index >= qsizetype(d->jobs.size()))
            return;
        Private::Job& job = d->jobs[size_t(index)];
        if (job.state == Private::State::Waiting)
            job.state = Private::State::Skipped;
        job.result.reset();
        d->applying = std::max(d->applying, index + 1);
    }
    d->changed.notify_all();
}

QString VQSimultaneousFetches::hostOf(const QString& address)
{
    return QUrl(address.trimmed()).host().toLower();
}

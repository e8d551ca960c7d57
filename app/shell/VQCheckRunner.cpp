// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQCheckRunner.h"

#include "engine/VQCheckCycle.h"
#include "engine/VQCheckOutcome.h"
#include "engine/VQCheckReport.h"
#include "shell/VQUiHandOver.h"

#include <QCoreApplication>

#include <algorithm>

VQCheckRunner::VQCheckRunner(VQWatchersWorker& list, QObject* parent)
    : QObject(parent), m_list(list)
{}

VQCheckRunner::~VQCheckRunner()
{
    terminate();
}

void VQCheckRunner::checkNow()
{
    queue(Request{});
}

void VQCheckRunner::checkNowAndReport(Report report, bool everyWatcher)
{
    Request request;
    request.everyWatcher = everyWatcher;
    request.reports.push_back(std::move(report));
    queue(std::move(request));
}

void VQCheckRunner::checkWatchers(const QList<VQWatcherPtr>& watchers)
{
    if (watchers.isEmpty())
        return;
    Request request;
    request.wholeList = false;
    request.watchers = watchers;
    queue(std::move(request));
}

void VQCheckRunner::queue(Request request)
{
    std::vector<Report> refused;
    {
        const std::lock_guard guard(m_queueMutex);
        if (m_terminating) {
            refused = std::move(request.reports);
        } else if (request.wholeList && m_wholeListRunning && !request.everyWatcher) {
            // A cycle over the whole list runs: the request is that cycle.
            for (Report& report : request.reports)
                m_runningReports.push_back(std::move(report));
        } else {
            const auto waiting =
                std::find_if(m_checkQueue.begin(), m_checkQueue.end(), [&](const Request& queued) {
                    return queued.wholeList == request.wholeList &&
                           queued.everyWatcher == request.everyWatcher;
                });
            if (waiting != m_checkQueue.end()) {
                // One waiting request of each kind takes in the later ones.
                waiting->watchers += request.watchers;
                for (Report& report : request.reports)
                    waiting->reports.push_back(std::move(report));
            } else {
                m_checkQueue.push_back(std::move(request));
            }
            // Testing for a running thread and marking one as running are one step, so that
            // requests in quick succession never start two threads.
            if (!m_currentlyChecking) {
                m_currentlyChecking = true;
                // A finished thread has cleared the flag as its last step; collect it.
                if (m_checkThread.joinable())
                    m_checkThread.join();
                m_checkThread = std::thread([this] { checkThread(); });
            }
        }
    }
    for (const Report& report : refused)
        report(Result{});
}

void VQCheckRunner::reportNotCompleted(std::deque<Request>& requests)
{
    for (Request& request : requests)
        for (const Report& report : request.reports)
            report(Result{});
}

void VQCheckRunner::stop()
{
    std::deque<Request> dropped;
    {
        const std::lock_guard guard(m_queueMutex);
        dropped.swap(m_checkQueue);
    }
    cancelRunningCheck();
    reportNotCompleted(dropped);
}

void VQCheckRunner::terminate()
{
    std::deque<Request> dropped;
    {
        const std::lock_guard guard(m_queueMutex);
        m_terminating = true;
        dropped.swap(m_checkQueue);
    }
    cancelRunningCheck();
    if (m_checkThread.joinable())
        m_checkThread.join();
    reportNotCompleted(dropped);
}

void VQCheckRunner::cancelRunningCheck()
{
    platform::CancelFlag cancel;
    {
        const std::lock_guard guard(m_queueMutex);
        cancel = m_cancel;
    }
    if (!cancel)
        return;
    {
        const std::lock_guard guard(m_handOverMutex);
        cancel->store(true);
    }
    m_handOverDone.notify_all();
}

void VQCheckRunner::checkThread()
{
    for (;;) {
        Request request;
        platform::CancelFlag cancel;
        {
            const std::lock_guard guard(m_queueMutex);
            if (m_checkQueue.empty() || m_terminating) {
                m_currentlyChecking = false;
                return;
            }
            request = std::move(m_checkQueue.front());
            m_checkQueue.pop_front();
            // A stopped cycle's flag stays set; what was asked for after it starts afresh.
            if (!m_cancel || m_cancel->load())
                m_cancel = std::make_shared<std::atomic_bool>(false);
            cancel = m_cancel;
            m_wholeListRunning = request.wholeList;
            m_runningReports = std::move(request.reports);
        }
        runCheck(request, cancel);
    }
}

void VQCheckRunner::runCheck(const Request& request, const platform::CancelFlag& cancel)
{
    VQUiHandOver::post(this, [this] { Q_EMIT cycleStarted(); });

    QList<VQWatcherPtr> changed;
    VQCheckCycle::Callbacks callbacks;
    callbacks.willCheck = [this, &cancel](const QString& title) {
        postAndWait([this, title] { Q_EMIT checking(title); }, cancel);
    };
    callbacks.didChange = [this, &changed](const VQWatcherPtr& watcher) {
        changed.append(watcher);
        VQUiHandOver::post(this, [this, watcher] { Q_EMIT watcherChanged(watcher); });
    };
    // Counted on the checking thread only, then handed over with the cycle's last effect.
    int failures = 0;
    QString failureLines;
    callbacks.didFail = [&failures, &failureLines](const VQWatcherPtr&, const QString& title,
                                                   const QString& url,
                                                   const VQCheckOutcome& outcome) {
        ++failures;
        // Read by scripts (the handed-over --check): in English, as --check alone prints it.
        failureLines += VQCheckReport::failedLine(
            title, url, outcome.reasonText(VQCheckOutcome::Language::English));
    };
    if (request.wholeList)
        VQCheckCycle::run(m_list, callbacks, cancel,
                          request.everyWatcher ? VQCheckCycle::Scope::All
                                               : VQCheckCycle::Scope::Due);
    else
        VQCheckCycle::runWatchers(m_list, request.watchers, callbacks, cancel);

    std::vector<Report> reports;
    {
        const std::lock_guard guard(m_queueMutex);
        reports = std::move(m_runningReports);
        m_runningReports.clear();
        m_wholeListRunning = false;
    }
    const bool completed = !cancel->load();
    VQUiHandOver::post(this, [this, changed, completed, failures, failureLines,
                              wholeList = request.wholeList, reports = std::move(reports)] {
        Q_EMIT cycleFinished(changed, failures, wholeList);
        for (const Report& report : reports)
            report(Result{changed, failureLines, completed});
    });
}

void VQCheckRunner::postAndWait(std::function<void()> effect, const platform::CancelFlag& cancel)
{
    // Not BlockingQueuedConnection: termination and Stop Checking wait for this thread on the
    // UI thread, so the wait has to end when the cycle is cancelled as well.
    auto ran = std::make_shared<bool>(false);
    VQUiHandOver::post(this, [this, effect = std::move(effect), ran] {
        effect();
        {
            const std::lock_guard guard(m_handOverMutex);
            *ran = true;
        }
        m_handOverDone.notify_all();
    });
    std::unique_lock lock(m_handOverMutex);
    m_handOverDone.wait(lock, [&] { return *ran || (cancel && cancel->load()); });
}

void VQCheckRunner::waitForThread()
{
    // The cycle waits for the UI thread to show its status, so serve the queue meanwhile.
    while (m_currentlyChecking)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (m_checkThread.joinable())
        m_checkThread.join();
    QCoreApplication::processEvents();
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"
#include "platform/TextFetch.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class VQWatchersWorker;

// Runs the checks of the watcher list on a thread of its own: a queue of requests (the whole
// list, or some watchers), one check after another, cancellation, and the hand-over of every
// effect to the UI thread, where the signals below come in the order of the cycle.
//
// Threads and locks: the requests, stop() and terminate() come on the UI thread. The checking
// thread follows the list's lock discipline (VQWatchersWorker::lock(); never held during a
// fetch) and hands its effects over as queued calls, in order; checking() is handed over
// blocking, so that what it shows is on screen before the fetch starts. m_queueMutex guards
// the queue, the running check's cancel flag and reports, and the two flags below it;
// m_handOverMutex guards the blocking hand-over. Never take m_queueMutex while holding
// m_handOverMutex or the list's lock.
class VQCheckRunner : public QObject
{
    Q_OBJECT

public:
    // What a check found, handed to a Report on the UI thread.
    struct Result
    {
        // The watchers found changed, in check order.
        QList<VQWatcherPtr> changed;
        // The failed checks, one line each as `vantquill --check` prints them on standard error.
        QString failures;
        // Whether the check ran to its end (false when stopped, or when the application quit
        // first).
        bool completed = false;
    };
    using Report = std::function<void(const Result& result)>;

    // The list must outlive the runner, or its terminate().
    explicit VQCheckRunner(VQWatchersWorker& list, QObject* parent = nullptr);
    // Terminates.
    ~VQCheckRunner() override;

    // Checks every watcher, unless a cycle over the whole list runs or waits already (testing
    // and queueing are one atomic step).
    void checkNow();
    // The same, reporting when that cycle ends; a cycle over the whole list that runs already
    // is the one reported. everyWatcher: paused watchers and those whose own period has not
    // passed too.
    void checkNowAndReport(Report report, bool everyWatcher = false);
    // Checks just these watchers soon: after the running cycle, never beside it.
    void checkWatchers(const QList<VQWatcherPtr>& watchers);
    // Ends the running check once its fetch is cancelled and drops the checks waiting after
    // it (reported as not completed); what was checked stays stored.
    void stop();
    // Stops as stop() does, waits for the thread and refuses every later request (reported
    // as not completed at once). Later calls do nothing.
    void terminate();
    // Whether the checking thread runs (any thread).
    bool currentlyChecking() const { return m_currentlyChecking.load(); }
    // Serves the UI thread's queue until no cycle runs, then collects the thread (tests).
    void waitForThread();

Q_SIGNALS:
    // On the UI thread, in the order of the cycle's effects.
    void cycleStarted();
    // The check of the page of this title starts (blocking hand-over).
    void checking(const QString& title);
    void watcherChanged(const VQWatcherPtr& watcher);
    // The cycle ended: the watchers found changed, how many checks failed, and whether it was
    // over the whole list. The cycle's reports follow.
    void cycleFinished(const QList<VQWatcherPtr>& changed, int failures, bool wholeList);

private:
    // A check waiting for the checking thread: the whole list, or just some watchers.
    struct Request
    {
        bool wholeList = true;
        // With the whole list: every watcher, due or not.
        bool everyWatcher = false;
        QList<VQWatcherPtr> watchers;
        std::vector<Report> reports;
    };
    void queue(Request request);
    // Sets the running check's cancel flag and ends its wait for the UI thread.
    void cancelRunningCheck();
    // The checking thread: runs the queued checks one after another, then ends.
    void checkThread();
    void runCheck(const Request& request, const platform::CancelFlag& cancel);
    // Runs the function on the UI thread, waiting until it ran (or the check is cancelled).
    void postAndWait(std::function<void()> effect, const platform::CancelFlag& cancel);
    static void reportNotCompleted(std::deque<Request>& requests);

    VQWatchersWorker& m_list;
    std::atomic_bool m_currentlyChecking{false};
    // Started and joined on the UI thread.
    std::thread m_checkThread;
    std::mutex m_queueMutex;
    std::deque<Request> m_checkQueue;
    platform::CancelFlag m_cancel;
    std::vector<Report> m_runningReports;
    bool m_wholeListRunning = false;
    bool m_terminating = false;
    std::mutex m_handOverMutex;
    std::condition_variable m_handOverDone;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/VQPageRenderer.h"

#include "engine/VQPageFetch.h"
#include "render/VQBrowserProfile.h"
#include "render/VQRenderedPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include <unistd.h>

namespace {

// How often a waiting thread looks at its cancel flag.
constexpr std::chrono::milliseconds cancelPoll{50};
// How much longer than the deadline a waiting thread waits for the UI thread to answer at all.
constexpr std::chrono::milliseconds answerGrace{10'000};

// Pairs the posting of a job here with its start on the UI thread: held while posting, taken
// there before the job's captures are read, so that race checkers, which do not see Qt's own
// queue lock, see the hand-over.
std::mutex g_handOverMutex;

bool isCancelled(const platform::CancelFlag& flag)
{
    return flag && flag->load(std::memory_order_relaxed);
}

platform::FetchResult failure(platform::FetchFailure::Kind kind, const QString& detail = {})
{
    platform::FetchResult result;
    result.failure.kind = kind;
    result.failure.detail = detail;
    return result;
}

platform::FetchResult ending()
{
    return failure(platform::FetchFailure::Kind::RenderFailed,
                   QCoreApplication::translate("VQPageRenderer", "the program is ending"));
}

} // namespace

// One request handed over: made by the fetching thread, done on the UI thread. Guarded by
// its mutex.
struct VQPageRenderer::Job
{
    QString address;
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool abandoned = false;
    platform::FetchResult result;

    // The result once the UI thread finished the job; Cancelled as soon as the flag is set, a
    // failure when no answer came by until. The UI thread drops a job given up on.
    platform::FetchResult waitFor(const platform::CancelFlag& cancel,
                                  std::chrono::steady_clock::time_point until)
    {
        std::unique_lock lock(mutex);
        while (!done) {
            if (isCancelled(cancel)) {
                abandoned = true;
                return failure(platform::FetchFailure::Kind::Cancelled);
            }
            if (std::chrono::steady_clock::now() >= until) {
                abandoned = true;
                return failure(
                    platform::FetchFailure::Kind::RenderFailed,
                    QCoreApplication::translate("VQPageRenderer", "the web engine did not answer"));
            }
            doneChanged.wait_for(lock, cancelPoll);
        }
        return result;
    }

    void complete(platform::FetchResult value)
    {
        {
            const std::lock_guard lock(mutex);
            if (done)
                return;
            done = true;
            result = std::move(value);
        }
        doneChanged.notify_all();
    }
};

struct VQPageRenderer::Gate
{
    std::mutex mutex;
    VQPageRenderer* renderer = nullptr;
};

void VQPageRenderer::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium's sandbox refuses to run as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine's start-up report is not the program's output.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.debug=false\n"
                                                    "qt.webenginecontext.info=false"));
}

VQPageRenderer::VQPageRenderer(QObject* parent) : QObject(parent), m_gate(std::make_shared<Gate>())
{
    m_gate->renderer = this;
    const std::weak_ptr<Gate> gate = m_gate;
    VQPageFetch::setRenderer([gate](const QString& address) {
        const platform::CancelFlag cancel = platform::currentFetchCancelFlag();
        const std::shared_ptr<Gate> held = gate.lock();
        if (!held)
            return ending();
        std::unique_lock gateLock(held->mutex);
        VQPageRenderer* renderer = held->renderer;
        if (!renderer)
            return ending();
        if (QThread::currentThread() == renderer->thread()) {
            // Only this thread could take the renderer away, and it is busy here.
            gateLock.unlock();
            return renderer->renderHere(address, cancel);
        }
        auto job = std::make_shared<Job>();
        job->address = address;
        const auto until = std::chrono::steady_clock::now() + renderer->m_deadline + answerGrace;
        {
            const std::lock_guard handOver(g_handOverMutex);
            QMetaObject::invokeMethod(
                renderer,
                [renderer, job] {
                    {
                        const std::lock_guard handedOver(g_handOverMutex);
                    }
                    renderer->start(job);
                },
                Qt::QueuedConnection);
        }
        gateLock.unlock();
        return job->waitFor(cancel, until);
    });
}

VQPageRenderer::~VQPageRenderer()
{
    VQPageFetch::setRenderer({});
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->renderer = nullptr;
    }
    // Pages still loading end (their jobs answer Cancelled) before the profile goes.
    const QList<VQRenderedPage*> pages = findChildren<VQRenderedPage*>();
    for (VQRenderedPage* page : pages)
        page->cancel();
    qDeleteAll(pages);
    m_profile.reset();
}

void VQPageRenderer::setDeadline(std::chrono::milliseconds deadline)
{
    m_deadline = deadline;
}

void VQPageRenderer::setQuietPeriod(std::chrono::milliseconds quiet)
{
    m_quietPeriod = quiet;
}

QString VQPageRenderer::problem() const
{
    return VQBrowserProfile::problem();
}

VQBrowserProfile* VQPageRenderer::profile()
{
    if (!m_profile && VQBrowserProfile::problem().isEmpty())
        m_profile = std::make_unique<VQBrowserProfile>();
    return m_profile.get();
}

void VQPageRenderer::start(const std::shared_ptr<Job>& job)
{
    {
        const std::lock_guard lock(job->mutex);
        if (job->abandoned)
            return;
    }
    VQBrowserProfile* browser = profile();
    if (!browser) {
        job->complete(failure(platform::FetchFailure::Kind::RenderFailed, problem()));
        return;
    }
    auto* page = new VQRenderedPage(browser->profile(), m_deadline, m_quietPeriod, this);
    connect(page, &VQRenderedPage::finished, this,
            [this, page, job](const platform::FetchResult& result) {
                job->complete(result);
                page->deleteLater();
                if (m_profile)
                    m_profile->restrictFiles();
            });
    // A waiter that gave up leaves its page loading for nothing: it ends at the next look.
    auto* watch = new QTimer(page);
    connect(watch, &QTimer::timeout, page, [page, job] {
        const std::lock_guard lock(job->mutex);
        if (job->abandoned)
            QMetaObject::invokeMethod(page, &VQRenderedPage::cancel, Qt::QueuedConnection);
    });
    watch->start(cancelPoll);
    page->load(job->address);
}

platform::FetchResult VQPageRenderer::renderHere(const QString& address,
                                                 const platform::CancelFlag& cancel)
{
    if (isCancelled(cancel))
        return failure(platform::FetchFailure::Kind::Cancelled);
    VQBrowserProfile* browser = profile();
    if (!browser)
        return failure(platform::FetchFailure::Kind::RenderFailed, problem());
    VQRenderedPage page(browser->profile(), m_deadline, m_quietPeriod);
    platform::FetchResult result;
    QEventLoop loop;
    connect(&page, &VQRenderedPage::finished, &loop, [&](const platform::FetchResult& answer) {
        result = answer;
        loop.quit();
    });
    QTimer watch;
    connect(&watch, &QTimer::timeout, &page, [&] {
        if (isCancelled(cancel))
            page.cancel();
    });
    watch.start(cancelPoll);
    page.load(address);
    if (!page.isFinished())
        loop.exec();
    browser->restrictFiles();
    return result;
}

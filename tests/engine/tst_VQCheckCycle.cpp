// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The check cycle of the engine, against the local HTTP server: order, callbacks, changes,
// concurrent edits of the list from another thread and cancellation.

#include "engine/VQCheckCycle.h"

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QElapsedTimer>
#include <QSet>

#include <atomic>
#include <random>
#include <thread>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

class TestVQCheckCycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
    }

    void init()
    {
        m_server = std::make_unique<TestHttpServer>();
        m_worker = std::make_unique<VQWatchersWorker>(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(m_worker->lock());
        while (m_worker->watchersCount() > 0)
            m_worker->removeWorkerAtIndex(0);
    }

    void cleanup()
    {
        m_worker.reset();
        m_server.reset();
    }

    void visitsInOrderAndReportsChanges()
    {
        for (const char* name : {"one", "two", "three"})
            m_server->setRoute(QByteArray("/") + name, HttpResponse::html(QByteArray(name)));
        add("/one", QStringLiteral("One"))->setLastContent(QStringLiteral("one"));
        add("/two", QString());
        add("/three", QStringLiteral("Three"));

        QStringList checked;
        QList<VQWatcherPtr> changed;
        VQCheckCycle::Callbacks callbacks;
        callbacks.willCheck = [&](const QString& title) {
            QVERIFY(!title.isNull());
            checked << title + QLatin1Char('@') + QString::number(m_server->requestCount());
        };
        callbacks.didChange = [&](const VQWatcherPtr& watcher) { changed << watcher; };
        QCOMPARE(VQCheckCycle::run(*m_worker, callbacks), 2);
        // Each title is reported before its page is requested.
        QCOMPARE(checked, QStringList({QStringLiteral("One@0"), QStringLiteral("@1"),
                                       QStringLiteral("Three@2")}));
        QCOMPARE(m_server->requestedTargets(), QList<QByteArray>({"/one", "/two", "/three"}));
        QCOMPARE(changed.size(), 2);
        const std::lock_guard guard(m_worker->lock());
        QCOMPARE(changed.at(0), m_worker->watcherAtIndex(1));
        QCOMPARE(changed.at(1)->status(), VQWatcher::StatusUpdated);
        QCOMPARE(m_worker->watcherAtIndex(0)->status(), VQWatcher::StatusSeen);
    }

    void emptyListRunsNothing()
    {
        int calls = 0;
        VQCheckCycle::Callbacks callbacks;
        callbacks.willCheck = [&](const QString&) { ++calls; };
        QCOMPARE(VQCheckCycle::run(*m_worker, callbacks), 0);
        QCOMPARE(calls, 0);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void concurrentEditsOfTheList()
    {
        m_server->setHandler("/page", [](const vqtest::HttpRequest& request) {
            return HttpResponse::html("page " + request.target);
        });
        for (int i = 0; i < 40; ++i)
            add("/page?" + QByteArray::number(i), QStringLiteral("W%1").arg(i));

        std::atomic_bool done = false;
        int changes = -1;
        std::thread cycle([&] {
            changes = VQCheckCycle::run(*m_worker, {});
            done = true;
        });
        // Meanwhile another thread edits the list and the watchers, and reads them.
        std::mt19937 random(7);
        int edits = 0;
        while (!done) {
            const std::lock_guard guard(m_worker->lock());
            const qint32 count = m_worker->watchersCount();
            switch (random() % 5) {
            case 0:
                if (count > 0)
                    m_worker->removeWorkerAtIndex(qint32(random() % count));
                break;
            case 1:
                m_worker->insertWatcher(
                    std::make_shared<VQWatcher>(m_server->url("/page?new"), QStringLiteral("New")),
                    qint32(random() % (count + 1)));
                break;
            case 2:
                if (count > 1)
                    m_worker->moveWatcherFromIndex(qint32(random() % count),
                                                   qint32(random() % (count + 1)));
                break;
            case 3:
                for (qint32 i = 0; i < count; ++i)
                    m_worker->watcherAtIndex(i)->setStatus(VQWatcher::StatusSeen);
                break;
            default: {
                qsizetype total = 0;
                for (qint32 i = 0; i < count; ++i) {
                    const VQWatcherPtr w = m_worker->watcherAtIndex(i);
                    total += w->title().size() + w->url().size() + w->lastContent().size();
                }
                QVERIFY(total >= 0);
            }
            }
            ++edits;
            if (edits > 20000) // the list can only grow so much
                break;
        }
        cycle.join();
        QVERIFY(changes >= 0);
        QVERIFY(edits > 0);
    }

    void cancelAbortsTheFetchAndStops()
    {
        HttpResponse never;
        never.neverAnswer = true;
        m_server->setRoute("/never", never);
        m_server->setRoute("/later", HttpResponse::html("later"));
        add("/never", QStringLiteral("Never"));
        add("/later", QStringLiteral("Later"));
        const platform::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
        QStringList checked;
        VQCheckCycle::Callbacks callbacks;
        callbacks.willCheck = [&](const QString& title) { checked << title; };
        int changes = -1;
        std::thread cycle([&] { changes = VQCheckCycle::run(*m_worker, callbacks, cancel); });
        QTRY_COMPARE(m_server->requestCount(), 1);
        QElapsedTimer clock;
        clock.start();
        cancel->store(true);
        cycle.join();
        QVERIFY2(clock.elapsed() < 10000, "the fetch was aborted");
        QCOMPARE(changes, 0);
        QCOMPARE(checked, QStringList({QStringLiteral("Never")}));
        QCOMPARE(m_server->requestCount(), 1);
    }

    void cyclesOnNewThreadsKeepOneConnectionPerHost()
    {
        m_server->setKeepAlive(true);
        for (int i = 0; i < 6; ++i) {
            const QByteArray path = "/page" + QByteArray::number(i);
            m_server->setRoute(path, HttpResponse::html(path));
            add(path, QString::fromLatin1(path));
        }
        // Each cycle on a thread of its own, as the application runs them.
        for (int cycle = 0; cycle < 2; ++cycle)
            std::thread([&] { VQCheckCycle::run(*m_worker, {}); }).join();
        QSet<quint16> ports;
        for (const vqtest::HttpRequest& request : m_server->requests())
            ports.insert(request.clientPort);
        QCOMPARE(m_server->requestCount(), 12);
        QCOMPARE(ports.size(), 1);
    }

    void cancelledBeforeTheStartChecksNothing()
    {
        add("/x", QStringLiteral("X"));
        const platform::CancelFlag cancel = std::make_shared<std::atomic_bool>(true);
        QCOMPARE(VQCheckCycle::run(*m_worker, {}, cancel), 0);
        QCOMPARE(m_server->requestCount(), 0);
    }

private:
    VQWatcherPtr add(const QByteArray& path, const QString& title)
    {
        auto watcher = std::make_shared<VQWatcher>(m_server->url(QString::fromLatin1(path)), title);
        if (title.isNull())
            watcher->setTitle(QString());
        const std::lock_guard guard(m_worker->lock());
        m_worker->insertWatcher(watcher, m_worker->watchersCount());
        return watcher;
    }

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<VQWatchersWorker> m_worker;
};

VQ_TEST_MAIN_CORE(TestVQCheckCycle)
#include "tst_VQCheckCycle.moc"

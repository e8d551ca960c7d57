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

namespace {

// Sets how many pages a cycle fetches at once while it lives; one after another afterwards.
struct AtOnce
{
    explicit AtOnce(int count) { VQPreferences::setSimultaneousChecksPref(count); }
    // Runs also when a failed check returns early from the test. It sets 1 and not the former
    // value, so two of these cannot be nested.
    ~AtOnce() { VQPreferences::setSimultaneousChecksPref(1); }
    // The end of a copy would switch back to one page at a time while the first object still
    // lives.
    AtOnce(const AtOnce&) = delete;
    AtOnce& operator=(const AtOnce&) = delete;
};

} // namespace

// The tests fill a worker's list with watchers of pages on the local server, run a cycle over it,
// and compare what the callbacks reported with what the server was asked. Where the list is edited
// or a cycle cancelled meanwhile, the cycle runs on a thread of its own and is joined before its
// result is read.
class TestVQCheckCycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
    }

    // A new server for each test or data row lets request counts and ports start afresh; the
    // emptied list makes the number of changes predictable.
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
        // The host mapping from useHosts is not tied to the server object, so it is taken back
        // here, before the server with that port goes away.
        platform::setFetchConnectTo({});
        m_worker.reset();
        m_server.reset();
    }

    void visitsInOrderAndReportsChanges()
    {
        for (const char* name : {"one", "two", "three"})
            m_server->setRoute(QByteArray("/") + name, HttpResponse::html(QByteArray(name)));
        // The stored content equals what the server sends, so this page is the one that does not
        // change.
        add("/one", QStringLiteral("One"))->setLastContent(QStringLiteral("one"));
        add("/two", QString());
        add("/three", QStringLiteral("Three"));

        QStringList checked;
        QList<VQWatcherPtr> changed;
        VQCheckCycle::Callbacks callbacks;
        // Joins the title with the number of requests so far. "One@0" means that nothing had been
        // fetched yet when the first page was announced.
        callbacks.willCheck = [&](const QString& title) {
            // The second watcher has a null title, and the callback must still get a non-null,
            // empty string.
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
        // Compares pointers: the callback receives the very watcher that is in the list, not a
        // copy.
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
        // The answer repeats the target with its query, so the pages differ although they share
        // one route.
        m_server->setHandler("/page", [](const vqtest::HttpRequest& request) {
            return HttpResponse::html("page " + request.target);
        });
        for (int i = 0; i < 40; ++i)
            add("/page?" + QByteArray::number(i), QStringLiteral("W%1").arg(i));

        std::atomic_bool done = false;
        // A plain int is enough, since it is read only after join. The -1 would show that the
        // cycle never returned a count.
        int changes = -1;
        std::thread cycle([&] {
            changes = VQCheckCycle::run(*m_worker, {});
            done = true;
        });
        // Meanwhile another thread edits the list and the watchers, and reads them.
        std::mt19937 random(7);
        int edits = 0;
        while (!done) {
            // Taken anew in each pass and released at its end, so the cycle gets its turn between
            // two edits.
            const std::lock_guard guard(m_worker->lock());
            const qint32 count = m_worker->watchersCount();
            switch (random() % 5) {
            case 0:
                // An empty list has nothing to remove, and the remainder by 0 would be undefined.
                if (count > 0)
                    m_worker->removeWorkerAtIndex(qint32(random() % count));
                break;
            case 1:
                // One more position than there are watchers, so the new one can also go to the
                // end.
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
                // The sum serves to read the strings while the cycle may be storing new ones; its
                // value does not matter.
                qsizetype total = 0;
                for (qint32 i = 0; i < count; ++i) {
                    const VQWatcherPtr w = m_worker->watcherAtIndex(i);
                    total += w->title().size() + w->url().size() + w->lastContent().size();
                }
                QVERIFY(total >= 0);
            }
            }
            ++edits;
            // Ends the editing, not the cycle: join below still waits for the remaining pages.
            if (edits > 20000) // the list can only grow so much
                break;
        }
        cycle.join();
        // How many pages changed depends on which were removed or added in time, so no exact
        // number can be expected.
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
        // Runs on a thread of its own because the first page never answers and this thread has to
        // set the flag.
        std::thread cycle([&] { changes = VQCheckCycle::run(*m_worker, callbacks, cancel); });
        // Waits until the request has reached the server, so that the flag meets a fetch in flight
        // and not a cycle about to start.
        QTRY_COMPARE(m_server->requestCount(), 1);
        QElapsedTimer clock;
        clock.start();
        cancel->store(true);
        cycle.join();
        // A wide margin for slow machines; it tells an aborted fetch from one that is waited for.
        QVERIFY2(clock.elapsed() < 10000, "the fetch was aborted");
        QCOMPARE(changes, 0);
        // The second page is neither announced nor requested once the flag is set.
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
        // A connection keeps its client port, so the number of different ports is the number of
        // connections. Six pages in two cycles make 12 requests over one of them, although the
        // first thread had ended before the second began.
        QSet<quint16> ports;
        for (const vqtest::HttpRequest& request : m_server->requests())
            ports.insert(request.clientPort);
        QCOMPARE(m_server->requestCount(), 12);
        QCOMPARE(ports.size(), 1);
    }

    // ---- Several pages at once -----------------------------------------------------------

    void atOnceKeepsHostsApartAndListOrder_data()
    {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<int>("hosts");
        QTest::newRow("four at once, three hosts") << 4 << 3;
        QTest::newRow("four at once, one host") << 4 << 1;
        QTest::newRow("sixteen at once, twelve hosts") << 16 << 12;
        QTest::newRow("two at once, six hosts") << 2 << 6;
    }

    // Hosts are given out in turn, so with three hosts P0, P3, P6 and P9 share one and have to
    // wait for each other, while different hosts may overlap.
    void atOnceKeepsHostsApartAndListOrder()
    {
        QFETCH(int, atOnce);
        QFETCH(int, hosts);
        const AtOnce atOnceChecks(atOnce);
        useHosts(hosts);
        QStringList titles;
        for (int i = 0; i < 12; ++i) {
            const QByteArray path = "/p" + QByteArray::number(i);
            HttpResponse response = HttpResponse::html("page " + path);
            // Earlier pages answer later, so that fetches end out of list order.
            response.delayMs = (12 - i) * 15;
            m_server->setRoute(path, response);
            titles << QStringLiteral("P%1").arg(i);
            addAt(hostName(i % hosts), path, titles.last());
        }
        QStringList willCheck;
        QStringList changed;
        VQCheckCycle::Callbacks callbacks;
        callbacks.willCheck = [&](const QString& title) { willCheck << title; };
        callbacks.didChange = [&](const VQWatcherPtr& watcher) {
            const std::lock_guard guard(m_worker->lock());
            changed << watcher->title();
        };
        QCOMPARE(VQCheckCycle::run(*m_worker, callbacks), 12);
        // Both callbacks follow the list although the fetches end in another order, so finished
        // pages have to wait for those before them.
        QCOMPARE(willCheck, titles);
        QCOMPARE(changed, titles);
        QCOMPARE(m_server->requestCount(), 12);
        QCOMPARE(m_server->maxConcurrentRequestsPerHost(), 1);
        // Neither bound may be passed: two at once with six hosts gives 2, four at once with three
        // hosts gives 3.
        QVERIFY(m_server->maxConcurrentRequests() <= std::min(atOnce, hosts));
        // Without this a cycle that fetched one page after another would pass as well. With a
        // single host there is nothing to overlap.
        if (hosts > 1)
            QVERIFY(m_server->maxConcurrentRequests() > 1);
    }

    void atOnceCancelsEveryFetchInFlight()
    {
        const AtOnce atOnceChecks(4);
        useHosts(4);
        HttpResponse never;
        never.neverAnswer = true;
        m_server->setRoute("/never", never);
        m_server->setRoute("/later", HttpResponse::html("later"));
        QList<VQWatcherPtr> watchers;
        for (int i = 0; i < 4; ++i)
            watchers << addAt(hostName(i), "/never", QStringLiteral("Never %1").arg(i));
        // Shares its host with the first page, so it cannot be requested while that fetch is
        // pending.
        watchers << addAt(hostName(0), "/later", QStringLiteral("Later"));
        const platform::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
        QStringList checked;
        VQCheckCycle::Callbacks callbacks;
        callbacks.willCheck = [&](const QString& title) { checked << title; };
        int changes = -1;
        std::thread cycle([&] { changes = VQCheckCycle::run(*m_worker, callbacks, cancel); });
        // Four requests in flight at once, one per host.
        QTRY_COMPARE(m_server->requestCount(), 4);
        cancel->store(true);
        cycle.join();
        QCOMPARE(changes, 0);
        // Four pages are being fetched but one is announced: the announcements follow the list,
        // and the first page never finishes.
        QCOMPARE(checked, QStringList({QStringLiteral("Never 0")}));
        QCOMPARE(m_server->requestCount(), 4);
        // A cancelled fetch says nothing about its page: no outcome is stored.
        const std::lock_guard guard(m_worker->lock());
        // The casts let a failure print numbers instead of an enum value that QTest may not be
        // able to show.
        for (const VQWatcherPtr& watcher : watchers)
            QCOMPARE(int(watcher->lastCheck().result), int(VQCheckOutcome::Result::None));
    }

    void atOnceKeepsOneConnectionPerHostAcrossCycles()
    {
        const AtOnce atOnceChecks(4);
        useHosts(2);
        m_server->setKeepAlive(true);
        for (int i = 0; i < 8; ++i) {
            const QByteArray path = "/page" + QByteArray::number(i);
            m_server->setRoute(path, HttpResponse::html(path));
            addAt(hostName(i % 2), path, QString::fromLatin1(path));
        }
        for (int cycle = 0; cycle < 2; ++cycle)
            std::thread([&] { VQCheckCycle::run(*m_worker, {}); }).join();
        QSet<quint16> ports;
        for (const vqtest::HttpRequest& request : m_server->requests())
            ports.insert(request.clientPort);
        QCOMPARE(m_server->requestCount(), 16);
        // 8 pages in two cycles make 16 requests, over one connection for each of the two hosts.
        // Connections of different hosts are not shared, though the same server answers both.
        QCOMPARE(ports.size(), 2);
        QCOMPARE(m_server->maxConcurrentRequestsPerHost(), 1);
    }

    void atOnceCheckSelectedInTheOrderGiven()
    {
        const AtOnce atOnceChecks(4);
        useHosts(3);
        QList<VQWatcherPtr> chosen;
        for (int i = 0; i < 6; ++i) {
            const QByteArray path = "/s" + QByteArray::number(i);
            HttpResponse response = HttpResponse::html(path);
            response.delayMs = (6 - i) * 15;
            m_server->setRoute(path, response);
            // The watchers are appended to the list but put in front here, so the given order, S5
            // to S0, is the reverse of the list's.
            chosen.prepend(addAt(hostName(i % 3), path, QStringLiteral("S%1").arg(i)));
        }
        {
            const std::lock_guard guard(m_worker->lock());
            m_worker->removeWorkerAtIndex(3); // S3 leaves the list
        }
        QStringList checked;
        VQCheckCycle::Callbacks callbacks;
        callbacks.willCheck = [&](const QString& title) { checked << title; };
        // All six are passed, but the one no longer in the list is skipped, which leaves five.
        QCOMPARE(VQCheckCycle::runWatchers(*m_worker, chosen, callbacks), 5);
        QCOMPARE(checked, QStringList({"S5", "S4", "S2", "S1", "S0"}));
        QCOMPARE(m_server->maxConcurrentRequestsPerHost(), 1);
    }

    void cancelledBeforeTheStartChecksNothing()
    {
        add("/x", QStringLiteral("X"));
        // Already set when the cycle starts, so it has to be looked at before the first request.
        const platform::CancelFlag cancel = std::make_shared<std::atomic_bool>(true);
        QCOMPARE(VQCheckCycle::run(*m_worker, {}, cancel), 0);
        QCOMPARE(m_server->requestCount(), 0);
    }

private:
    static QString hostName(int index) { return QStringLiteral("h%1.test").arg(index); }

    // Host names h0.test ... served by the local server.
    void useHosts(int count)
    {
        const QString port = QString::number(m_server->port());
        QStringList entries;
        for (int i = 0; i < count; ++i)
            entries << hostName(i) + QLatin1Char(':') + port + QStringLiteral(":127.0.0.1:") + port;
        // Each entry sends one host name and port to the loopback address at the same port. The
        // names need no DNS, and the cycle sees separate hosts though one server answers.
        platform::setFetchConnectTo(entries);
    }

    VQWatcherPtr addAt(const QString& host, const QByteArray& path, const QString& title)
    {
        // The three values are filled in by one call, so a percent sign in the path is not taken
        // for a place to fill.
        auto watcher = std::make_shared<VQWatcher>(
            QStringLiteral("http://%1:%2%3")
                .arg(host, QString::number(m_server->port()), QString::fromLatin1(path)),
            title);
        const std::lock_guard guard(m_worker->lock());
        // Appended at the end, so the order of calls is the order of the list. The same object is
        // returned, and the tests can watch what the cycle does to it.
        m_worker->insertWatcher(watcher, m_worker->watchersCount());
        return watcher;
    }

    VQWatcherPtr add(const QByteArray& path, const QString& title)
    {
        auto watcher = std::make_shared<VQWatcher>(m_server->url(QString::fromLatin1(path)), title);
        // Set again after construction, so that the title is null whatever the constructor made of
        // it.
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

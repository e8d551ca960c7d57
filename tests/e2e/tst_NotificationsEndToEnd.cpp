// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under Xvfb with a private session bus on which this test runs a small
// notification server of its own: a check cycle that finds changes sends one notification
// naming the pages, its "Show Changes" action shows the window of the first changed page, and
// its "Open" action opens the updated pages. The same from the check without the window
// (--check --notify), which sends nothing when nothing changed, notifications are off or
// there is no bus, and hands the check to the window when it runs.

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "platform/PreferencesStore.h"

#include "ChildProcess.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <csignal>
#include <sys/types.h>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Plays the desktop's part around the program: the test process owns the notification service on a
// private bus, and a script in place of xdg-open records the addresses opened. A typical test
// stores a list whose pages differ from the served ones, registers the server, starts the program,
// answers its notification with a signal and looks at the output, windows and stored statuses. The
// server lives in the test's own thread, so the event loop must run while the program waits for a
// reply. Each test withdraws the service and ends its window, because a window still running would
// take over the next headless check.
const QString serviceName = QStringLiteral("org.quillmark.Vantquill");
const QString objectPath = QStringLiteral("/org/quillmark/Vantquill");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

// The server side of org.freedesktop.Notifications, as much as a client needs: it records
// every notification and answers an id.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification
    {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    // Grows by one for each Notify call; its size also gives the next id.
    QList<Notification> received;

public Q_SLOTS:
    // Announces that actions are supported, so a client that asks first has reason to offer its
    // buttons.
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Qt sends the return value first and then the reference parameters as further results, which
    // gives the four strings of the protocol: name, vendor, version and specification version.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Vantquill tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test notification server");
    }
    // The parameters without a name are not recorded, but they belong to the signature by which
    // D-Bus finds the slot.
    uint Notify(const QString& appName, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int)
    {
        received.append({appName, replacesId, summary, body, actions, hints});
        // The append comes first, so the first notification of a new server gets 1 + 40 = 41, the
        // id the tests answer with; 7 is thus an id it has not given out. A replacement keeps the
        // id it names.
        return replacesId ? replacesId : uint(received.size() + 40);
    }
    // Takes the call but sends no NotificationClosed signal; a test that wants one sends it
    // itself.
    void CloseNotification(uint) {}
};

class TestNotificationsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without one of these tools the test functions are skipped, not failed.
        for (const char* tool : {"Xvfb", "dbus-daemon", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));

        const QString display = vqtest::startXvfb(m_xvfb);
        QVERIFY2(!display.isEmpty(), "Xvfb started on a free display");

        const QString busAddress = vqtest::startPrivateBus(m_bus);
        QVERIFY2(!busAddress.isEmpty(), "a private session bus");
        // The same connection calls the program and carries the notification service, so signals
        // sent on it come from the owner of that service name.
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("notifications-e2e")));
        QVERIFY(m_connection->isConnected());

        // The browser: a stand-in for xdg-open that notes each address it is given.
        QVERIFY(m_tools.isValid());
        m_opened = m_tools.filePath(QStringLiteral("opened.txt"));
        QFile opener(m_tools.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // With VQ_TEST_NO_BROWSER set to something, the script exits with 3 and records nothing,
        // as an opener that fails. Otherwise it appends its first argument as one line to the file
        // that openedPages() reads.
        opener.write(
            "#!/bin/sh\n[ -n \"$VQ_TEST_NO_BROWSER\" ] && exit 3\nprintf '%s\\n' \"$1\" >> '" +
            m_opened.toUtf8() + "'\n");
        // Closed before anything runs it, so the script is complete on disk.
        opener.close();
        // Without the execute permission a search through PATH would pass the script over.
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The script's directory stands first, so it is found ahead of an installed xdg-open.
        m_environment.insert(QStringLiteral("PATH"),
                             m_tools.path() + QLatin1Char(':') + m_environment.value("PATH"));
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Both variables can steer how an address is opened; without them the choice does not
        // depend on the machine the test runs on.
        m_environment.remove(QStringLiteral("BROWSER"));
        m_environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    }

    void cleanupTestCase()
    {
        // Ends the program before the bus and display it uses; the connection object goes before
        // its name is disconnected.
        vqtest::stopProcess(m_app);
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications-e2e"));
        vqtest::stopProcess(m_bus);
        vqtest::stopProcess(m_xvfb);
    }

    void aCycleWithChangesNotifiesAndItsActionsWork()
    {
        // Five pages that changed since their last check: the notification names three.
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        platform::PreferencesStore::synchronize();
        {
            // The list is written when the worker ends with this block, which must happen before
            // the program is started.
            VQWatchersWorker worker;
            const std::lock_guard guard(worker.lock());
            worker.removeWorkerAtIndex(0);
            for (int i = 1; i <= 5; ++i) {
                const QByteArray path = "/page" + QByteArray::number(i);
                m_server.setRoute(
                    path, HttpResponse::html("price 12 euro, page " + QByteArray::number(i)));
                auto watcher = std::make_shared<VQWatcher>(m_server.url(QString::fromLatin1(path)),
                                                           QStringLiteral("Page %1").arg(i));
                // The stored text says 10 and the served page 12, so the first cycle already finds
                // a change. With a last update given as well, the entry stands for a page checked
                // before.
                watcher->setLastContent(QStringLiteral("price 10 euro, page %1").arg(i));
                watcher->setLastUpdate(QDateTime::currentDateTimeUtc().addDays(-1));
                // Inserting at the current count appends, which keeps the pages in the order the
                // notification names them.
                worker.insertWatcher(watcher, worker.watchersCount());
            }
        } // saved

        NotificationServer server;
        // The object is registered before the service name, so a client that sees the name finds
        // the object behind it.
        QVERIFY(m_connection->registerObject(notificationsPath, &server,
                                             QDBusConnection::ExportAllSlots));
        QVERIFY(m_connection->registerService(QStringLiteral("org.freedesktop.Notifications")));

        m_app.setProcessEnvironment(m_environment);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(VQ_EXECUTABLE_PATH), {});
        QVERIFY(m_app.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_connection->interface()->isServiceRegistered(serviceName).value(), 20000);
        // Starting alone must send nothing; otherwise the count of 1 below would not belong to the
        // cycle.
        QVERIFY(server.received.isEmpty());

        QDBusMessage reply = m_connection->call(QDBusMessage::createMethodCall(
            serviceName, objectPath, serviceName, QStringLiteral("CheckNow")));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        QCOMPARE(m_server.requestCount(), 5);
        // A reference into the server's list, good only until another notification is appended.
        const NotificationServer::Notification& sent = server.received.first();
        QCOMPARE(sent.appName, QStringLiteral("Vantquill"));
        // 0 asks for a new notification, not for the replacement of an earlier one.
        QCOMPARE(sent.replacesId, 0u);
        QCOMPARE(sent.summary, QStringLiteral("5 pages have changed"));
        // Three titles are named and the rest counted: 5 - 3 = 2 more.
        QCOMPARE(sent.body, QStringLiteral("Page 1\nPage 2\nPage 3\nand 2 more"));
        // The list alternates key and label; the key is what ActionInvoked sends back.
        QCOMPARE(sent.actions,
                 (QStringList{QStringLiteral("open"), QStringLiteral("Open"),
                              QStringLiteral("show-changes"), QStringLiteral("Show Changes")}));
        // The name the desktop entry is installed under, so the desktop finds the application.
        QCOMPARE(sent.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("org.quillmark.Vantquill"));
        QTest::qWait(500); // one notification per cycle, not one per page
        QCOMPARE(server.received.size(), 1);

        // The change was kept: the headless diff shows it.
        QProcess diff;
        diff.setProcessEnvironment(m_environment);
        // Entry 0 is Page 1. Its stored text had 10 and the fetched one 12, which the word diff
        // writes as [-10-]{+12+}.
        diff.start(QStringLiteral(VQ_EXECUTABLE_PATH), {QStringLiteral("--diff"), "0"});
        QVERIFY(diff.waitForFinished(20000));
        QCOMPARE(diff.exitCode(), 0);
        QVERIFY(diff.readAllStandardOutput().endsWith("price [-10-]{+12+} euro, page 1\n"));

        // An action of someone else's notification is not ours.
        invoke(7, QStringLiteral("show-changes"));
        // "Show Changes": the first changed page's changes in a window of their own.
        invoke(41, QStringLiteral("show-changes"));
        // The window opens some time after the signal, so its title is polled.
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(QStringLiteral("^Changes of Page 1$")), 20000);
        // By now the window for Page 1 is up, so one for Page 2 would mean that the action opened
        // more than the first page.
        QVERIFY(!visibleWindow(QStringLiteral("^Changes of Page 2$")));

        // "Open": every updated page goes to the browser.
        invoke(41, QStringLiteral("open"));
        // The addresses are recorded by processes of their own, one line each, so the number of
        // lines is awaited before the first is compared.
        QTRY_VERIFY_WITH_TIMEOUT(openedPages().size() == 5, 20000);
        QCOMPARE(openedPages().first(), m_server.url(QStringLiteral("/page1")));

        // No change in the next cycle: no notification.
        QCOMPARE(m_connection
                     ->call(QDBusMessage::createMethodCall(serviceName, objectPath, serviceName,
                                                           QStringLiteral("CheckNow")))
                     .type(),
                 QDBusMessage::ReplyMessage);
        // 5 requests from the first cycle and 5 from this one. Once the last has arrived, the wait
        // below gives a wrong notification time to come in; its absence cannot be polled for.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(), 10, 20000);
        QTest::qWait(500);
        QCOMPARE(server.received.size(), 1);

        // The program is stopped while the service still exists, and both names are then free for
        // the tests that follow.
        vqtest::stopProcess(m_app);
        m_connection->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_connection->unregisterObject(notificationsPath);
    }

    // The check without the window sends the notification the window sends, then waits for
    // its answer: "Open" hands the pages to the browser and marks seen those it took; closed,
    // the notification leaves them updated.
    void checkNotifyAnswered_data()
    {
        // The column seen is the expected outcome: the pages count as seen when the browser took
        // them, not when it failed or the notification was closed unanswered.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("seen");
        QTest::newRow("Open") << "open" << true << true;
        QTest::newRow("Open without a browser") << "open" << false << false;
        QTest::newRow("closed") << "closed" << true << false;
    }

    void checkNotifyAnswered()
    {
        QFETCH(QString, answer);
        QFETCH(bool, browser);
        QFETCH(bool, seen);
        // Three pages of which two changed: the third shows that an unchanged page is neither
        // named nor altered.
        storeList(3, 2);
        // The script appends, so lines from an earlier row or test would be counted here.
        QFile::remove(m_opened);
        NotificationServer server;
        QVERIFY(serve(server));

        // A copy, so that the variable set for this row does not reach the programs of other
        // tests.
        QProcessEnvironment environment = m_environment;
        if (!browser)
            environment.insert(QStringLiteral("VQ_TEST_NO_BROWSER"), QStringLiteral("1"));
        QProcess check;
        startCheck(check, environment);
        // The retry runs the event loop, in which the server's slot takes the Notify call and
        // answers the id.
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        const NotificationServer::Notification& sent = server.received.first();
        QCOMPARE(sent.appName, QStringLiteral("Vantquill"));
        QCOMPARE(sent.summary, QStringLiteral("2 pages have changed"));
        QCOMPARE(sent.body, QStringLiteral("Page 1\nPage 2"));
        QCOMPARE(sent.actions,
                 (QStringList{QStringLiteral("open"), QStringLiteral("Open"),
                              QStringLiteral("show-changes"), QStringLiteral("Show Changes")}));
        QCOMPARE(sent.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("org.quillmark.Vantquill"));
        // It waits for the answer, and an answer to someone else's notification is not one.
        invoke(7, QStringLiteral("open"));
        QTest::qWait(500);
        // Still running after half a second: neither the notification sent nor the signal for id 7
        // has ended the wait.
        QCOMPARE(check.state(), QProcess::Running);

        if (answer == QLatin1String("closed")) {
            QDBusMessage signal = QDBusMessage::createSignal(
                notificationsPath, notificationsInterface, QStringLiteral("NotificationClosed"));
            // Id and reason code; the u suffix makes both unsigned 32-bit values, the types the
            // signal has in the protocol.
            signal << 41u << 2u;
            QVERIFY(m_connection->send(signal));
        } else {
            invoke(41, answer);
        }
        QVERIFY(finished(check));
        QCOMPARE(check.exitCode(), 0);
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        // The same two lines are expected in each row: what is printed does not depend on the
        // answer to the notification. Page 3 has no line, as it did not change.
        QCOMPARE(out, QStringLiteral("Page 1\t%1\nPage 2\t%2\n")
                          .arg(m_server.url(QStringLiteral("/page1")),
                               m_server.url(QStringLiteral("/page2"))));
        const QString err = QString::fromUtf8(check.readAllStandardError());
        // An address list is expected for the first row alone. In the second the script ran into
        // its exit 3, in the third nobody asked for the pages, and the missing file reads as an
        // empty list.
        if (answer == QLatin1String("open") && seen)
            QCOMPARE(openedPages(), (QStringList{m_server.url(QStringLiteral("/page1")),
                                                 m_server.url(QStringLiteral("/page2"))}));
        else
            QVERIFY(openedPages().isEmpty());
        if (answer == QLatin1String("open") && !browser)
            QVERIFY2(err.contains(QStringLiteral("Page 1 did not open: no web browser found")),
                     qPrintable(err));
        // storeList() left the three pages at StatusSeen. The two changed ones become -1 and go
        // back to 0 when the browser took them; the third stays at 0.
        const QList<int> expected = seen ? QList<int>{0, 0, 0} : QList<int>{-1, -1, 0};
        QCOMPARE(storedStatuses(), expected);
        // The next row registers a new server under the same path and name, which must be free by
        // then.
        unserve(server);
    }

    void checkNotifySendsNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("nothing changed") << "unchanged";
        QTest::newRow("notifications turned off") << "off";
        QTest::newRow("no session bus") << "no bus";
    }

    void checkNotifySendsNothing()
    {
        QFETCH(QString, situation);
        // The second argument is the number of changed pages, so the list for the unchanged row
        // gives the check nothing to report.
        storeList(2, situation == QLatin1String("unchanged") ? 0 : 2);
        NotificationServer server;
        QVERIFY(serve(server));
        QProcessEnvironment environment = m_environment;
        if (situation == QLatin1String("off")) {
            // Synchronized at once, as the program reads the preference in its own process.
            VQPreferences::setChangeNotificationsPref(0);
            platform::PreferencesStore::synchronize();
        } else {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=/nonexistent/bus"));
        }
        QProcess check;
        startCheck(check, environment);
        QVERIFY(finished(check));
        // Set back before the comparisons: a failing one leaves the method at once, and
        // notifications would stay off for the tests after it.
        VQPreferences::setChangeNotificationsPref(1);
        platform::PreferencesStore::synchronize();
        QCOMPARE(check.exitCode(), 0);
        const QByteArray out = check.readAllStandardOutput();
        // One line per changed page: the check still prints its result when it sends no
        // notification.
        QCOMPARE(out.count('\n'), situation == QLatin1String("unchanged") ? 0 : 2);
        // Runs the event loop a little longer, so a call still on its way would be recorded before
        // the list is looked at.
        QTest::qWait(300);
        QVERIFY(server.received.isEmpty());
        unserve(server);
    }

    // While the window runs, the check hands it a Check Now: the window checks and notifies.
    void checkNotifyGivesWayToTheWindow()
    {
        // One changed page out of two, so the summary takes its singular form with the page's
        // title.
        storeList(2, 1);
        NotificationServer server;
        QVERIFY(serve(server));
        m_app.setProcessEnvironment(m_environment);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(VQ_EXECUTABLE_PATH), {});
        QVERIFY(m_app.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_connection->interface()->isServiceRegistered(serviceName).value(), 20000);
        // The check inside storeList() has already asked for both pages, so the count is compared
        // from here on.
        const int requestsBefore = m_server.requestCount();

        QProcess check;
        startCheck(check, m_environment);
        QVERIFY(finished(check));
        QCOMPARE(check.exitCode(), 0);
        // The window reports the change by notification, so the check that handed over prints no
        // line for it.
        QVERIFY(check.readAllStandardOutput().isEmpty());
        // Polled, since the check may end before the window's cycle does.
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        QCOMPARE(server.received.first().summary, QStringLiteral("Page 1 has changed"));
        // Two pages fetched once each: one process did the checking, not both.
        QCOMPARE(m_server.requestCount(), requestsBefore + 2);
        vqtest::stopProcess(m_app);
        unserve(server);
    }

    // "Show Changes" starts the window, which shows the first changed page's changes.
    void checkNotifyShowChangesStartsTheWindow()
    {
        storeList(2, 2);
        NotificationServer server;
        QVERIFY(serve(server));
        // With a window already running, the check would hand over to it and not ask by itself.
        QVERIFY(!m_connection->interface()->isServiceRegistered(serviceName).value());
        QProcess check;
        startCheck(check, m_environment);
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        invoke(41, QStringLiteral("show-changes"));
        QVERIFY(finished(check));
        QCOMPARE(check.exitCode(), 0);
        // Looked up once, without a retry: the check must not end before the window it started is
        // on the bus.
        QVERIFY(m_connection->interface()->isServiceRegistered(serviceName).value());
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(QStringLiteral("^Changes of Page 1$")), 20000);

        // The window started on its own: end it as a logout would.
        const uint pid = m_connection->interface()->servicePid(serviceName).value();
        // This window was started by the check, not through a QProcess of the test, so its process
        // id comes from the bus. The id must not be 0, which kill() takes for the caller's whole
        // process group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        // The name disappears when the process has left the bus; waiting for it keeps this window
        // from meeting later tests.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_connection->interface()->isServiceRegistered(serviceName).value(), 20000);
        unserve(server);
    }

private:
    // A list of `pages` pages, all checked once, of which the first `changed` changed since.
    void storeList(int pages, int changed)
    {
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        platform::PreferencesStore::synchronize();
        {
            VQWatchersWorker worker;
            const std::lock_guard guard(worker.lock());
            // Earlier tests leave lists of different lengths, so the list is emptied, not just its
            // first entry.
            while (worker.watchersCount() > 0)
                worker.removeWorkerAtIndex(0);
            for (int i = 1; i <= pages; ++i) {
                const QByteArray path = "/page" + QByteArray::number(i);
                // Every page starts with 10, the state that the check below records.
                m_server.setRoute(
                    path, HttpResponse::html("price 10 euro, page " + QByteArray::number(i)));
                worker.insertWatcher(
                    std::make_shared<VQWatcher>(m_server.url(QString::fromLatin1(path)),
                                                QStringLiteral("Page %1").arg(i)),
                    worker.watchersCount());
            }
        } // saved
        // The program itself makes the first check, so the stored text is what it keeps for such a
        // page and a later difference comes from the page alone. The list must be saved before
        // this start.
        QProcess first;
        first.setProcessEnvironment(m_environment);
        first.start(QStringLiteral(VQ_EXECUTABLE_PATH), {QStringLiteral("--check")});
        QVERIFY(finished(first));
        QCOMPARE(first.exitCode(), 0);
        {
            // A second worker loads what that check stored. The statuses are set to StatusSeen, so
            // an updated status found later comes from the test's own check.
            VQWatchersWorker worker;
            const std::lock_guard guard(worker.lock());
            for (int i = 0; i < worker.watchersCount(); ++i)
                worker.watcherAtIndex(i)->setStatus(VQWatcher::StatusSeen);
        }
        // Changed after the first check has ended; done earlier, 12 would be the recorded state
        // and no change would be found. storeList(3, 2) leaves pages 1 and 2 serving 12 and page 3
        // serving 10.
        for (int i = 1; i <= changed; ++i)
            m_server.setRoute("/page" + QByteArray::number(i),
                              HttpResponse::html("price 12 euro, page " + QByteArray::number(i)));
    }

    // Loads the list file afresh in read-only mode and gives the statuses in list order. Call it
    // once the program has ended, so that its changes are in the file.
    static QList<int> storedStatuses()
    {
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QList<int> statuses;
        const std::lock_guard guard(reader.lock());
        for (int i = 0; i < reader.watchersCount(); ++i)
            statuses << reader.watcherAtIndex(i)->status();
        return statuses;
    }

    // Registers the object first and claims the name if that worked; false when either step fails,
    // as when an earlier server still holds the path.
    bool serve(NotificationServer& server)
    {
        return m_connection->registerObject(notificationsPath, &server,
                                            QDBusConnection::ExportAllSlots) &&
               m_connection->registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // Undoes serve() in reverse, so the name is gone before the object behind it.
    void unserve(NotificationServer&)
    {
        m_connection->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_connection->unregisterObject(notificationsPath);
    }

    // Returns as soon as the process runs. The caller has to keep the event loop going from then
    // on, with a QTRY macro or finished(), or the program's Notify call stays unanswered.
    static void startCheck(QProcess& check, const QProcessEnvironment& environment)
    {
        check.setProcessEnvironment(environment);
        check.start(QStringLiteral(VQ_EXECUTABLE_PATH),
                    {QStringLiteral("--check"), QStringLiteral("--notify")});
        QVERIFY(check.waitForStarted(10000));
    }

    // Waits for a program to end while this test's bus objects go on answering it.
    static bool finished(QProcess& process)
    {
        QElapsedTimer clock;
        clock.start();
        // qWait() handles events in steps of 50 ms. A blocking waitForFinished() would leave both
        // sides waiting: the program for its reply, the test for the program. After 30 seconds the
        // answer is false and the process is left as it is.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000)
            QTest::qWait(50);
        return process.state() == QProcess::NotRunning;
    }

    // Sends the signal a desktop sends when a button is pressed. It goes out as a broadcast, so
    // the program has to compare the id with its own.
    void invoke(uint id, const QString& action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(notificationsPath, notificationsInterface,
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        QVERIFY(m_connection->send(signal));
    }

    // The addresses in the order they were recorded. The file does not exist until the script has
    // first written to it, which counts as no pages; the empty part after the last newline is
    // dropped.
    QStringList openedPages() const
    {
        QFile file(m_opened);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The name is a regular expression, so callers anchor it: without the $, Page 1 would also
    // match Page 10.
    bool visibleWindow(const QString& name)
    {
        QProcess search;
        search.setProcessEnvironment(m_environment);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), name});
        search.waitForFinished(10000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    }

    TestHttpServer m_server;
    // Holds the script and its record, and is deleted with the test object.
    QTemporaryDir m_tools;
    QString m_opened;
    QProcess m_xvfb;
    QProcess m_bus;
    // A member, so cleanupTestCase can stop a window that a failed check left running.
    QProcess m_app;
    QProcessEnvironment m_environment;
    std::unique_ptr<QDBusConnection> m_connection;
};

VQ_TEST_MAIN_CORE(TestNotificationsEndToEnd)
#include "tst_NotificationsEndToEnd.moc"

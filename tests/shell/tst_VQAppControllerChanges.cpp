// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What changed, in the real controller on the offscreen platform: the Show Changes command
// from the menu and the toolbar, the kept texts of a deleted watcher, the notification
// preference and its box, and the notification after a cycle, sent to a notification server
// of this test's own on a private session bus (or to none).

#include "ControllerFixture.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQPreferences.h"
#include "platform/SystemLog.h"
#include "shell/VQChangeNotification.h"
#include "shell/VQPreferencesPanel.h"
#include "shell/VQShowChangesWindow.h"
#include "shell/VQToolbar.h"

#include "ChildProcess.h"
#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// Records the notifications a client sends.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One entry is added to each list per Notify call, so equal indexes belong to the same
    // notification and both sizes give the number received.
    QStringList summaries;
    QStringList bodies;

public Q_SLOTS:
    // A client may ask for this before sending. With body-markup announced, a body is read as
    // markup while a summary stays plain text.
    QStringList GetCapabilities()
    {
        return {QStringLiteral("actions"), QStringLiteral("body-markup")};
    }
    // The parameter types have to match the D-Bus signature of the notification standard,
    // susssasa{sv}i, or the bus call finds no such method. Unused arguments stay unnamed for that
    // reason.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int)
    {
        summaries << summary;
        bodies << body;
        // The standard wants an id above zero. Counting after the append gives 1 for the first
        // call, 2 for the second.
        return uint(summaries.size());
    }
};

// The tests share one bus and one fixture, but each builds its own controller with f.make.
// Preferences and files outlive a test, so one that changes them puts them back.
class TestVQAppControllerChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A private session bus, set before anything in this process uses the session bus.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        const QString address = vqtest::startPrivateBus(m_bus);
        QVERIFY(!address.isEmpty());
        // Qt opens its session bus connection once per process and keeps it, so a later change of
        // this variable would have no effect.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
        // A named connection apart from the session one gives the server its own identity on the
        // bus. Its calls are still delivered in this process, so the tests have to let events run
        // before they look at what the server received.
        m_serverConnection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("server")));
        QVERIFY(m_serverConnection->isConnected());
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
    }

    // Taken down from user to provider: the controller, then the server's connection, then the
    // daemon. Resetting the pointer frees just a handle; disconnectFromBus is what drops the
    // connection Qt holds under that name.
    void cleanupTestCase()
    {
        f.controller.reset();
        m_serverConnection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

    void init() { QDir(VQChangeHistory::inApplicationFolder().folder()).removeRecursively(); }
    // Runs after a failed test too, where QVERIFY has returned early, so no controller reaches the
    // next test.
    void cleanup() { f.controller.reset(); }

    void showChangesFromTheMenuAndTheToolbar()
    {
        QVERIFY(
            f.make({vqtest::watcher(QStringLiteral("a")), vqtest::watcher(QStringLiteral("b"))}));
        // Takes the address, the version before and the version after. One call on an empty
        // history stores two versions, which the window counts as one change.
        VQChangeHistory::inApplicationFolder().recordChange(
            QStringLiteral("http://b.test/"),
            VQChangeHistory::Version{{}, QStringLiteral("one two")},
            {QDateTime::currentDateTimeUtc(), QStringLiteral("one three")});
        QAction* command = f.controller->action(QStringLiteral("showChangesAction"));
        QVERIFY(command);
        QCOMPARE(command->text().remove(QLatin1Char('&')), QStringLiteral("Show Changes"));
        // The enabled state is refreshed by this call, so it is repeated after the selection
        // changes. With no row selected, both the command and the toolbar item must be off.
        f.controller->validateUserInterfaceItems();
        QVERIFY(!command->isEnabled());
        QVERIFY(
            !f.controller->validateToolbarItem(VQAppController::ShowChangesToolbarItemIdentifier));

        f.select(1);
        f.controller->validateUserInterfaceItems();
        QVERIFY(command->isEnabled());
        QVERIFY(
            f.controller->validateToolbarItem(VQAppController::ShowChangesToolbarItemIdentifier));
        command->trigger();
        VQShowChangesWindow* window = f.controller->showChangesWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Changes of b"));
        QCOMPARE(window->changeCount(), 1);
        // The change goes from "one two" to "one three"; the view must still show the replaced
        // word, so it opens with the old wording.
        QVERIFY(window->changesView()->toPlainText().startsWith(QStringLiteral("one two")));

        // The toolbar's item, once the user put it there, does the same for another row.
        std::unique_ptr<QAction> item(f.controller->toolbarItemForItemIdentifier(
            VQAppController::ShowChangesToolbarItemIdentifier, true, nullptr));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Show Changes"));
        QVERIFY(!item->icon().isNull());
        f.select(0);
        item->trigger();
        // The same window is reused and pointed at the other watcher. Nothing was recorded for a,
        // so an empty history gives a window with 0 changes, not a refusal.
        QCOMPARE(f.controller->showChangesWindow(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Changes of a"));
        QCOMPARE(window->changeCount(), 0);
    }

    void ignoreChangesLikeThisAddsToTheWatchersPatterns()
    {
        QVERIFY(
            f.make({vqtest::watcher(QStringLiteral("a")), vqtest::watcher(QStringLiteral("b"))}));
        VQChangeHistory::inApplicationFolder().recordChange(
            QStringLiteral("http://b.test/"),
            VQChangeHistory::Version{{}, QStringLiteral("Visitors 12 News")},
            {QDateTime::currentDateTimeUtc(), QStringLiteral("Visitors 13 News")});
        f.select(1);
        f.controller->action(QStringLiteral("showChangesAction"))->trigger();
        VQShowChangesWindow* window = f.controller->showChangesWindow();
        QVERIFY(window);
        // find returns a cursor with the match selected, or a null one. That selection, "13", is
        // what the ignore command works from once it is set on the view.
        QTextCursor found = window->changesView()->document()->find(QStringLiteral("13"));
        QVERIFY(!found.isNull());
        window->changesView()->setTextCursor(found);
        window->ignoreChangesLikeSelection();
        // The command returns with its dialog still open, so the test can accept the proposed
        // pattern unchanged. From "13" it becomes /[0-9]+/, which also covers 12 and any later
        // count.
        QVERIFY(window->ignoreDialog());
        window->ignoreDialog()->accept();

        VQWatchersWorker* list = f.controller->watchersWorker();
        {
            // The list is read under its lock. The block ends the guard early, so the lock is no
            // longer held when saveNow runs.
            const std::lock_guard guard(list->lock());
            QCOMPARE(list->watcherAtIndex(1)->settings().ignorePatterns,
                     QStringList{QStringLiteral("/[0-9]+/")});
            QVERIFY(list->watcherAtIndex(0)->settings().isDefault());
        }
        QVERIFY(f.controller->statusTextField()->text().contains(QStringLiteral("/[0-9]+/")));
        // It is kept: the list read again from its file holds the pattern.
        QVERIFY(f.controller->saveNow());
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(reread.lock());
        QCOMPARE(reread.watcherAtIndex(1)->settings().ignorePatterns,
                 QStringList{QStringLiteral("/[0-9]+/")});
    }

    void theRowMenuShowsChangesOfTheRowClicked()
    {
        QVERIFY(
            f.make({vqtest::watcher(QStringLiteral("a")), vqtest::watcher(QStringLiteral("b"))}));
        QMenu* menu = f.controller->watcherRowMenu();
        QVERIFY(menu);
        QTableView* table = f.controller->watcherTableView();
        // Stands in for a right click in the middle of row 1. No row was selected before, so the
        // row has to come from the position.
        Q_EMIT table->customContextMenuRequested(
            table->visualRect(f.model()->index(1, 1)).center());
        QTRY_VERIFY(menu->isVisible());
        QAction* command = nullptr;
        for (QAction* item : menu->actions())
            if (item->objectName() == QStringLiteral("showChangesAction"))
                command = item;
        QVERIFY(command);
        QVERIFY(command->isEnabled());
        // The menu is closed before its entry is triggered, so the clicked row must still be known
        // after the menu has gone.
        menu->hide();
        command->trigger();
        QVERIFY(f.controller->showChangesWindow());
        QCOMPARE(f.controller->showChangesWindow()->windowTitle(), QStringLiteral("Changes of b"));
    }

    void deletingAWatcherDropsItsKeptTexts()
    {
        QVERIFY(
            f.make({vqtest::watcher(QStringLiteral("a")), vqtest::watcher(QStringLiteral("b"))}));
        VQChangeHistory history = VQChangeHistory::inApplicationFolder();
        // Both watchers get the same texts, so only the address tells their histories apart.
        for (const char* url : {"http://a.test/", "http://b.test/"})
            history.recordChange(QString::fromLatin1(url),
                                 VQChangeHistory::Version{{}, QStringLiteral("x")},
                                 {{}, QStringLiteral("y")});
        f.select(0);
        f.controller->deleteWatcherAction();
        QVERIFY(history.versions(QStringLiteral("http://a.test/")).isEmpty());
        // The two versions are the text before and the text after the one recorded change.
        QCOMPARE(history.versions(QStringLiteral("http://b.test/")).size(), 2);
    }

    void thePreferenceIsOnUntilTurnedOffInThePanel()
    {
        QVERIFY(f.make({}));
        // Holds as long as earlier tests leave the preference at 1.
        QCOMPARE(VQPreferences::getChangeNotificationsPref(), 1);
        VQPreferencesPanel* panel = VQPreferencesPanel::sharedInstance();
        panel->showPreferencesPanel(f.controller->window(), [] {});
        QCheckBox* box = panel->changeNotificationsCheckbox();
        QVERIFY(box);
        QVERIFY(box->isChecked());
        // A click is stored at once, with no confirming step. The second click brings the
        // preference back to 1 for the tests that follow.
        box->click();
        QCOMPARE(VQPreferences::getChangeNotificationsPref(), 0);
        box->click();
        QCOMPARE(VQPreferences::getChangeNotificationsPref(), 1);
        // The panel is a shared instance that outlives this test's controller, so it is hidden
        // here.
        panel->window()->hide();
    }

    void texts_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        // A single page is named in the summary, which leaves nothing for the body to add.
        QTest::newRow("one") << QStringList{"News"} << "News has changed"
                             << "";
        QTest::newRow("two") << QStringList{"A", "B"} << "2 pages have changed"
                             << "A\nB";
        // Three titles are the most a body lists; this is the last count without a closing "more"
        // line.
        QTest::newRow("three") << QStringList{"A", "B", "C"} << "3 pages have changed"
                               << "A\nB\nC";
        // Six pages: three are named and 6 - 3 = 3 are counted in the last line.
        QTest::newRow("a count past a few")
            << QStringList{"A", "B", "C", "D", "E", "F"} << "6 pages have changed"
            << "A\nB\nC\nand 3 more";
        // The break becomes a space, so each title keeps to one line of the body.
        QTest::newRow("a title with line breaks is one line")
            << QStringList{"Line\none", "B"} << "2 pages have changed"
            << "Line one\nB";
    }

    void texts()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QCOMPARE(VQChangeNotification::summaryForPages(pages), summary);
        QCOMPARE(VQChangeNotification::bodyForPages(pages), body);
    }

    void newPagesCountApart_data()
    {
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("fresh");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QStringList thirty;
        for (int i = 1; i <= 30; ++i)
            thirty << QStringLiteral("N%1").arg(i);
        // Changed pages take the lines first. Here they fill all three, so of 33 pages the 30 left
        // over are the new ones, and none is named.
        QTest::newRow("three changed, thirty new")
            << QStringList{"A", "B", "C"} << thirty << "3 page(s) changed, 30 new"
            << "A\nB\nC\nand 30 more";
        // 1 + 2 pages fit the three lines. The mark on the new ones tells them from the changed
        // page above.
        QTest::newRow("named new pages say so")
            << QStringList{"A"} << QStringList{"N1", "N2"} << "1 page(s) changed, 2 new"
            << "A\nN1 (new)\nN2 (new)";
        // As with one changed page, the title moves to the summary and the body is empty.
        QTest::newRow("one new page")
            << QStringList{} << QStringList{"News"} << "News is new: first check done"
            << "";
        QTest::newRow("new pages only")
            << QStringList{} << QStringList{"N1", "N2"} << "2 new page(s)"
            << "N1 (new)\nN2 (new)";
    }

    void newPagesCountApart()
    {
        QFETCH(QStringList, changed);
        QFETCH(QStringList, fresh);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QCOMPARE(VQChangeNotification::summaryForPages(changed, fresh), summary);
        QCOMPARE(VQChangeNotification::bodyForPages(changed, fresh), body);
    }

    void notifiesAfterACycleThatFoundChanges_data()
    {
        QTest::addColumn<bool>("serverRuns");
        QTest::addColumn<int>("preference");
        QTest::addColumn<int>("notifications");
        QTest::newRow("on") << true << 1 << 1;
        QTest::newRow("turned off") << true << 0 << 0;
        QTest::newRow("no notification server") << false << 1 << 0;
    }

    // Runs a whole cycle against a local web server with one changed page and one unchanged, then
    // compares what the controller reports as sent with what the bus server received.
    void notifiesAfterACycleThatFoundChanges()
    {
        QFETCH(bool, serverRuns);
        QFETCH(int, preference);
        QFETCH(int, notifications);
        NotificationServer server;
        const QString name = QStringLiteral("org.freedesktop.Notifications");
        if (serverRuns) {
            // The object is exported before the name is claimed, so a client that sees the name
            // finds something to call.
            QVERIFY(
                m_serverConnection->registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                                   &server, QDBusConnection::ExportAllSlots));
            QVERIFY(m_serverConnection->registerService(name));
        }
        VQPreferences::setChangeNotificationsPref(preference);

        TestHttpServer pages;
        pages.setRoute("/one", HttpResponse::html("new <b>&</b> text"));
        pages.setRoute("/two", HttpResponse::html("same"));
        auto one = std::make_shared<VQWatcher>(pages.url(QStringLiteral("/one")),
                                               QStringLiteral("Fish & Chips"));
        // The stored text is what the served page is compared with: "old" differs, so this page
        // counts as changed.
        one->setLastContent(QStringLiteral("old"));
        auto two =
            std::make_shared<VQWatcher>(pages.url(QStringLiteral("/two")), QStringLiteral("Two"));
        // Equal to the served text, so this page must stay out; were it counted, the summary would
        // read "2 pages have changed".
        two->setLastContent(QStringLiteral("same"));
        QVERIFY(f.make({one, two}));
        // Both spies are attached before the cycle starts, so no signal can be missed.
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        QSignalSpy notified(f.controller->changeNotification(), &VQChangeNotification::notified);
        f.controller->checkNowAction();
        QTRY_COMPARE(finished.size(), 1);
        f.controller->waitForCheckCycleThread();
        if (notifications) {
            // Sending goes over the bus and ends after the cycle does, hence the wait. The
            // ampersand in the title must arrive unescaped in the summary.
            QTRY_COMPARE(notified.size(), 1);
            QCOMPARE(server.summaries, QStringList{QStringLiteral("Fish & Chips has changed")});
        } else {
            // An absence can't be waited for, so a late notification gets 300 ms to show up.
            QTest::qWait(300);
            QCOMPARE(notified.size(), 0);
            QVERIFY(server.summaries.isEmpty());
        }
        if (serverRuns) {
            // Frees the name and the path for the next row, which registers a server object of its
            // own.
            m_serverConnection->unregisterService(name);
            m_serverConnection->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        }
        VQPreferences::setChangeNotificationsPref(1);
    }

    // Another machine's writer holds the list's lock when the window quits: the quit waits a
    // moment only, writes this run's list to a dated file beside the list and says where.
    void quittingWhileTheLockIsHeldSetsTheListAsideAndSaysWhere()
    {
        NotificationServer server;
        const QString name = QStringLiteral("org.freedesktop.Notifications");
        QVERIFY(m_serverConnection->registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                                   &server, QDBusConnection::ExportAllSlots));
        QVERIFY(m_serverConnection->registerService(name));
        QVERIFY(f.make({vqtest::watcher(QStringLiteral("kept"))}));
        // Puts a list with just "kept" on disk before the lock appears; "new" is added later in
        // memory alone, so the two can be told apart.
        QVERIFY(f.controller->saveNow());
        const QString folder = vqtest::appFolder();
        const QString lockPath = folder + QLatin1Char('/') + VQWatchersWorker::lockFileName();
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The number in the first line and the host in the third come back in the notification as
        // "process 4242 on otherhost".
        lock.write("4242\nvantquill\notherhost\n");
        lock.close();
        f.setList(
            {vqtest::watcher(QStringLiteral("kept")), vqtest::watcher(QStringLiteral("new"))});

        // Capturing starts before the quit, as the path is logged during it.
        platform::LogCapture log;
        f.controller->applicationWillTerminate();
        QCOMPARE(f.controller->watchersWorker(), nullptr);
        // The stored list must be untouched: the quit may not write past a lock that another
        // holds.
        QCOMPARE(vqtest::ControllerFixture::storedTitles(), QStringList{QStringLiteral("kept")});
        const QStringList aside = QDir(folder).entryList({QStringLiteral("Watchers.unsaved-*")});
        QCOMPARE(aside.size(), 1);
        const QString asidePath = folder + QLatin1Char('/') + aside.first();
        QFile kept(asidePath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QList<VQWatcherPtr> watchers;
        QString error;
        // Reading the set-aside file back shows it to be a complete list in the usual format, with
        // both watchers, not just the unsaved one.
        QVERIFY(VQWatchersWorker::unarchiveWatchers(kept.readAll(), &watchers, &error));
        QCOMPARE(watchers.size(), 2);
        QCOMPARE(watchers.last()->title(), QStringLiteral("new"));
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(asidePath));
        // The notification reaches the server through the event loop, after
        // applicationWillTerminate has returned.
        QTRY_COMPARE(server.bodies.size(), 1);
        QVERIFY2(server.bodies.first().contains(asidePath) &&
                     server.bodies.first().contains(QLatin1String("process 4242 on otherhost")),
                 qPrintable(server.bodies.first()));

        // Also shows that the quit left the other writer's lock in place. Both files are removed
        // so that later runs of the controller don't meet them.
        QVERIFY(QFile::remove(lockPath));
        QVERIFY(QFile::remove(asidePath));
        m_serverConnection->unregisterService(name);
        m_serverConnection->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

private:
    vqtest::ControllerFixture f;
    QProcess m_bus;
    // Held by pointer because the connection can be opened only once the daemon has given its
    // address.
    std::unique_ptr<QDBusConnection> m_serverConnection;
};

// The Q_OBJECT classes above are defined in a source file, so their moc output has to be included
// after them.
VQ_TEST_MAIN_WIDGETS(TestVQAppControllerChanges)
#include "moc_ControllerFixture.cpp"
#include "tst_VQAppControllerChanges.moc"

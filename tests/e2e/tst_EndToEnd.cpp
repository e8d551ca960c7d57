// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under Xvfb with a private session bus, a temporary home and the local
// HTTP server: start, window, Check Now over the bus, the row marked and the badge drawn,
// a second start handing over, closing the window, the list file written.

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "platform/PreferencesStore.h"

#include "ChildProcess.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Drives the built program from outside, through D-Bus calls, xdotool and its command line, and
// judges it by its output, its exit codes and the list file. The test process writes the
// preferences and the list first, then starts the program on them with m_environment, which points
// it at the private display and bus. Results that arrive in their own time are polled with the
// QTRY macros. The slots share the list file and run in order: the termination test needs the list
// that the first test leaves behind.
const QString serviceName = QStringLiteral("org.quillmark.Vantquill");
const QString objectPath = QStringLiteral("/org/quillmark/Vantquill");

// Collects the launcher-entry updates the application sends.
class LauncherEntryListener : public QObject
{
    Q_OBJECT

public:
    // In order of arrival; the test reads the last one, so an earlier count does not disturb it.
    QList<QDBusMessage> updates;

public Q_SLOTS:
    void update(const QDBusMessage& message) { updates.append(message); }
};

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the test functions of the class too, so a machine without
        // these tools reports no failure.
        for (const char* tool : {"Xvfb", "dbus-daemon", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));

        const QString display = vqtest::startXvfb(m_xvfb);
        QVERIFY2(!display.isEmpty(), "Xvfb started on a free display");
        // startXvfb answers the display without its colon, which DISPLAY needs.
        m_display = QLatin1Char(':') + display;

        m_busAddress = vqtest::startPrivateBus(m_bus);
        QVERIFY2(!m_busAddress.isEmpty(), "a private session bus");
        // A connection under a name of its own, apart from the session bus of the machine;
        // cleanupTestCase closes it by the same name.
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_busAddress, QStringLiteral("e2e")));
        QVERIFY(m_connection->isConnected());

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), m_display);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        // With xcb forced and WAYLAND_DISPLAY gone, the window opens on the Xvfb display, where
        // xdotool can find it.
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }

    void cleanupTestCase()
    {
        // The program goes first, while its bus and display still exist. The connection object is
        // dropped before the name is disconnected, and the two servers end last.
        vqtest::stopProcess(m_app);
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("e2e"));
        vqtest::stopProcess(m_bus);
        vqtest::stopProcess(m_xvfb);
    }

    void checkNowMarksTheRowAndClosingSavesTheList()
    {
        m_server.setRoute("/news", HttpResponse::html("<html><body>News of the day</body></html>"));
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        // The program is another process, so the preferences are synchronized before it starts.
        platform::PreferencesStore::synchronize();
        {
            // The block ends the worker, and so saves the list, before the program starts. The
            // guard is declared after the worker and therefore releases the lock before the worker
            // goes.
            VQWatchersWorker worker;
            const std::lock_guard guard(worker.lock());
            // Taking out index 0 and inserting there leaves the test's page alone in the list; the
            // count of 1 at the end relies on a single entry having been here.
            worker.removeWorkerAtIndex(0);
            worker.insertWatcher(
                std::make_shared<VQWatcher>(m_server.url("/news"), QStringLiteral("E2E News")), 0);
        } // saved

        m_app.setProcessEnvironment(m_environment);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(VQ_EXECUTABLE_PATH), {});
        QVERIFY(m_app.waitForStarted(10000));
        // A started process is not yet on the bus; calls to it have to wait until its name is
        // registered.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_connection->interface()->isServiceRegistered(serviceName).value(), 20000);
        QString window;
        // The assignment sits inside the retried expression, so window keeps the id of the
        // successful try for the xdotool call below.
        QTRY_VERIFY_WITH_TIMEOUT(!(window = visibleWindow()).isEmpty(), 20000);
        QCOMPARE(badgeCount(), 0);

        // A second start shows the first one's window and leaves.
        QProcess second;
        second.setProcessEnvironment(m_environment);
        second.start(QStringLiteral(VQ_EXECUTABLE_PATH), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().contains("already running"));

        LauncherEntryListener launcher;
        // Empty service and path accept the signal from any sender. The connection is made before
        // CheckNow, so the update with the new count cannot be missed.
        QVERIFY(m_connection->connect(
            QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
            QStringLiteral("Update"), &launcher, SLOT(update(QDBusMessage))));

        // The service name serves as the interface name too. The badge is polled afterwards, so it
        // does not matter whether the reply comes before the cycle ends.
        QDBusMessage reply = m_connection->call(QDBusMessage::createMethodCall(
            serviceName, objectPath, serviceName, QStringLiteral("CheckNow")));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(badgeCount(), 1, 20000);
        QCOMPARE(m_server.requestCount(), 1);

        // The count went out to the desktop's launcher as well. An update sent before the
        // check (the start's count of 0) may still be on its way, so wait for the one with 1.
        const auto launcherCount = [&launcher]() -> qint64 {
            // -1 stands for no usable update yet, which keeps the wait going and cannot be taken
            // for a count.
            if (launcher.updates.isEmpty() || launcher.updates.last().arguments().size() != 2)
                return -1;
            // A map inside a D-Bus message arrives still marshalled, so a plain toMap() would not
            // do.
            const QVariantMap sent =
                qdbus_cast<QVariantMap>(launcher.updates.last().arguments().at(1));
            return sent.value(QStringLiteral("count")).toLongLong();
        };
        QTRY_COMPARE_WITH_TIMEOUT(launcherCount(), qint64(1), 10000);
        const QList<QVariant> arguments = launcher.updates.last().arguments();
        QCOMPARE(arguments.size(), 2);
        QCOMPARE(arguments.at(0).toString(),
                 QStringLiteral("application://org.quillmark.Vantquill.desktop"));
        const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.at(1));
        // The type is compared apart from the value because toLongLong() would accept a 32-bit
        // integer as well.
        QCOMPARE(properties.value(QStringLiteral("count")).metaType(),
                 QMetaType::fromType<qint64>());
        QCOMPARE(properties.value(QStringLiteral("count")).toLongLong(), 1);
        QCOMPARE(properties.value(QStringLiteral("count-visible")).toBool(), true);

        // The headless check hands over to the running application, waits for its cycle and
        // prints the changed watcher as it would alone; a slow page shows that it waits.
        HttpResponse changed = HttpResponse::html("<html><body>News of the next day</body></html>");
        changed.delayMs = 1500;
        m_server.setRoute("/news", changed);
        QProcess check;
        check.setProcessEnvironment(m_environment);
        check.start(QStringLiteral(VQ_EXECUTABLE_PATH), {QStringLiteral("--check")});
        QVERIFY(check.waitForFinished(20000));
        QCOMPARE(check.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(check.readAllStandardOutput()),
                 QStringLiteral("E2E News\t%1\n").arg(m_server.url("/news")));
        // One request for CheckNow and one for --check. Had the headless process fetched the page
        // itself besides the running application, there would be 3.
        QCOMPARE(m_server.requestCount(), 2);

        // A failed check comes back as --check reports it alone: on standard error, with the
        // exit status of a failed check.
        m_server.setRoute("/news", HttpResponse::error(404));
        QProcess failing;
        failing.setProcessEnvironment(m_environment);
        failing.start(QStringLiteral(VQ_EXECUTABLE_PATH), {QStringLiteral("--check")});
        QVERIFY(failing.waitForFinished(20000));
        QCOMPARE(failing.exitCode(), 3);
        QCOMPARE(failing.readAllStandardOutput(), QByteArray());
        const QString failure = QString::fromUtf8(failing.readAllStandardError());
        // The line is title, tab, address, tab and then the reason, whose wording is left open
        // here.
        QVERIFY2(failure.startsWith(QStringLiteral("E2E News\t%1\t").arg(m_server.url("/news"))),
                 qPrintable(failure));
        QVERIFY(failure.endsWith(QLatin1Char('\n')));

        // Close the window through its Close Window command.
        QProcess xdotool;
        xdotool.setProcessEnvironment(m_environment);
        // windowfocus with --sync returns once the window has the focus; the key goes to the
        // focused window, so the order of the two commands counts.
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                       QStringLiteral("key"), QStringLiteral("ctrl+w")});
        QVERIFY(xdotool.waitForFinished(10000));
        QVERIFY(m_app.waitForFinished(20000));
        QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_app.exitCode(), 0);

        // Read after the program has ended, so this is the list as it was finally written.
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        QCOMPARE(reread.loadResult(), VQWatchersWorker::LoadResult::Loaded);
        const std::lock_guard guard(reread.lock());
        QCOMPARE(reread.watchersCount(), 1);
        const VQWatcherPtr watcher = reread.watcherAtIndex(0);
        QCOMPARE(watcher->title(), QStringLiteral("E2E News"));
        // The last check before closing got a 404. The status and content expected here are those
        // of the check before it, so a failed check must leave both in place.
        QCOMPARE(watcher->status(), VQWatcher::StatusUpdated);
        QVERIFY(watcher->lastContent().contains(QStringLiteral("News of the next day")));
        QVERIFY(watcher->lastUpdate().has_value());
    }

    void terminationSignalSavesTheList()
    {
        const QString listFile =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Quillmark/Watchers");
        // The file comes from the test before, so this one cannot run on its own.
        QVERIFY(QFile::exists(listFile));
        QProcess app;
        app.setProcessEnvironment(m_environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(VQ_EXECUTABLE_PATH), {});
        QVERIFY(app.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow().isEmpty(), 20000);
        // The running application holds the list; the file is written again at the end.
        QVERIFY(QFile::remove(listFile));
        app.terminate(); // SIGTERM
        QVERIFY(app.waitForFinished(20000));
        // A process that SIGTERM kills outright counts as CrashExit; NormalExit shows that the
        // program handled the signal and left by itself.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(QFile::exists(listFile));
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(reread.lock());
        // The content is read back too, since an empty file would pass the test for existence.
        QCOMPARE(reread.watchersCount(), 1);
        QCOMPARE(reread.watcherAtIndex(0)->title(), QStringLiteral("E2E News"));
    }

private:
    // Answers the id of the first visible window titled exactly Vantquill, or an empty string.
    // xdotool prints one id per line; without output, split() still gives one empty part, so
    // first() has something to take.
    QString visibleWindow()
    {
        QProcess search;
        search.setProcessEnvironment(m_environment);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QStringLiteral("^Vantquill$")});
        search.waitForFinished(10000);
        return QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).first();
    }

    // Reads the property over the bus. A failed call gives -1, not 0, so the comparison with 0
    // after the start fails when the program does not answer.
    int badgeCount()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            serviceName, objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << serviceName << QStringLiteral("BadgeCount");
        const QDBusMessage reply = m_connection->call(get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        // Properties.Get wraps its value in a variant, which has to be opened before the number
        // can be read.
        return reply.arguments().first().value<QDBusVariant>().variant().toInt();
    }

    TestHttpServer m_server;
    QProcess m_xvfb;
    QProcess m_bus;
    // A member, so that cleanupTestCase can stop the program when a failed check leaves a test
    // early.
    QProcess m_app;
    QString m_display;
    QString m_busAddress;
    QProcessEnvironment m_environment;
    std::unique_ptr<QDBusConnection> m_connection;
};

VQ_TEST_MAIN_CORE(TestEndToEnd)
#include "tst_EndToEnd.moc"

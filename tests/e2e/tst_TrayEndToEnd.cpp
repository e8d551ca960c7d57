// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under Xvfb with a private session bus on which this test runs the tray's
// host side (org.kde.StatusNotifierWatcher, where desktop panels collect tray icons): with the
// preference on, closing the window leaves the program checking in the tray, started hidden
// it waits there, and Quit still ends it; with the preference off closing quits as before.

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "platform/PreferencesStore.h"

#include "ChildProcess.h"
#include "VQTestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

const QString serviceName = QStringLiteral("org.quillmark.Vantquill");
const QString objectPath = QStringLiteral("/org/quillmark/Vantquill");
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

// The host side of the tray, as much as Qt's tray icon asks for: a host is there, and the
// icons that register are noted.
class StatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    QStringList registered;
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return registered; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { registered << service; }
    void RegisterStatusNotifierHost(const QString&) {}
};

class TestTrayEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* tool : {"Xvfb", "dbus-daemon", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));

        const QString display = vqtest::startXvfb(m_xvfb);
        QVERIFY2(!display.isEmpty(), "Xvfb started on a free display");
        const QString busAddress = vqtest::startPrivateBus(m_bus);
        QVERIFY2(!busAddress.isEmpty(), "a private session bus");
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("tray-e2e")));
        QVERIFY(m_connection->isConnected());
        QVERIFY(m_connection->registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher,
                                             QDBusConnection::ExportAllSlots |
                                                 QDBusConnection::ExportAllProperties));
        QVERIFY(m_connection->registerService(watcherService));

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        m_environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));

        VQPreferences::checkVersionAndPref();
    }

    void cleanupTestCase()
    {
        vqtest::stopProcess(m_app);
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("tray-e2e"));
        vqtest::stopProcess(m_bus);
        vqtest::stopProcess(m_xvfb);
    }

    void cleanup() { vqtest::stopProcess(m_app); }

    void closingFollowsThePreference_data()
    {
        QTest::addColumn<int>("preference");
        QTest::addColumn<bool>("keepsRunning");
        QTest::newRow("off: closing quits") << 0 << false;
        QTest::newRow("on: closing hides the window in the tray") << 1 << true;
    }

    void closingFollowsThePreference()
    {
        QFETCH(int, preference);
        QFETCH(bool, keepsRunning);
        setPreference(preference);
        const qsizetype registeredBefore = m_watcher.registered.size();
        startApp({});
        const QString window = waitForWindow();
        QVERIFY(!window.isEmpty());
        // The icon is in the tray whatever the preference.
        QTRY_VERIFY_WITH_TIMEOUT(m_watcher.registered.size() > registeredBefore, 20000);

        press(window, QStringLiteral("ctrl+w"));
        if (!keepsRunning) {
            QVERIFY(ended());
            QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(m_app.exitCode(), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!windowVisible(), 20000);
        QTest::qWait(1000);
        QCOMPARE(m_app.state(), QProcess::Running);
        QVERIFY(appAnswers());

        // The desktop's launcher (a second start) brings it back.
        QVERIFY(call(QStringLiteral("Activate")));
        const QString again = waitForWindow();
        QVERIFY(!again.isEmpty());
        // Quit ends it even in tray mode.
        press(again, QStringLiteral("ctrl+q"));
        QVERIFY(ended());
        QCOMPARE(m_app.exitCode(), 0);
    }

    void startedHiddenItWaitsInTheTray()
    {
        setPreference(1);
        const qsizetype registeredBefore = m_watcher.registered.size();
        startApp({QStringLiteral("--hidden")});
        QTRY_VERIFY_WITH_TIMEOUT(m_watcher.registered.size() > registeredBefore, 20000);
        QTest::qWait(1000);
        QVERIFY(!windowVisible());
        QVERIFY(appAnswers());
        QVERIFY(call(QStringLiteral("Activate")));
        QVERIFY(!waitForWindow().isEmpty());
        // A logout's signal saves and ends it as before.
        m_app.terminate();
        QVERIFY(ended());
        QCOMPARE(m_app.exitCode(), 0);
    }

private:
    // Waits for the program to end while this test's bus objects go on answering it (the
    // tray icon says goodbye to the host on its way out).
    bool ended()
    {
        QElapsedTimer clock;
        clock.start();
        while (m_app.state() != QProcess::NotRunning && clock.elapsed() < 20000)
            QTest::qWait(50);
        return m_app.state() == QProcess::NotRunning;
    }

    void setPreference(int value)
    {
        VQPreferences::setKeepInTrayPref(value);
        platform::PreferencesStore::synchronize();
    }

    void startApp(const QStringList& arguments)
    {
        m_app.setProcessEnvironment(m_environment);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(VQ_EXECUTABLE_PATH), arguments);
        QVERIFY(m_app.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_connection->interface()->isServiceRegistered(serviceName).value(), 20000);
    }

    bool call(const QString& method)
    {
        return m_connection
                   ->call(
                       QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, method))
                   .type() == QDBusMessage::ReplyMessage;
    }

    // The running program still takes calls: its bus property answers.
    bool appAnswers()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            serviceName, objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << serviceName << QStringLiteral("BadgeCount");
        return m_connection->call(get).type() == QDBusMessage::ReplyMessage;
    }

    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    bool windowVisible()
    {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QStringLiteral("^Vantquill$")})
                    .isEmpty();
    }

    QString waitForWindow()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            const QString found =
                xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QStringLiteral("^Vantquill$")});
            if (!found.isEmpty())
                return found.section(QLatin1Char('\n'), 0, 0);
            QTest::qWait(100);
        }
        return {};
    }

    // Keys go to the focused window; Qt ignores synthetic events sent to a window.
    void press(const QString& window, const QString& keys)
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QTest::qWait(300);
        xdotool({QStringLiteral("key"), keys});
    }

    StatusNotifierWatcher m_watcher;
    QProcess m_xvfb;
    QProcess m_bus;
    QProcess m_app;
    QProcessEnvironment m_environment;
    std::unique_ptr<QDBusConnection> m_connection;
};

VQ_TEST_MAIN_CORE(TestTrayEndToEnd)
#include "tst_TrayEndToEnd.moc"

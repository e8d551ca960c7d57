// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application's service on a private session bus, served by a real controller on the
// offscreen platform and called from a second connection as a typed client calls it: every
// method the introspection declares, with arguments of its declared types, answers exactly
// the types it declares.

#include "engine/VQPreferences.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQAppController.h"
#include "shell/VQApplicationService.h"

#include "ChildProcess.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <memory>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Runs the service in this process on its own bus daemon and calls it over a second connection, so
// that requests and replies really travel through the bus. The slots share one server, one
// controller and one watcher list, which is not reset between them: Qt Test runs them in
// declaration order, and a later slot finds the watchers an earlier one added. Requests go through
// call(), which has to pump events because caller and service share a thread. The introspection
// slot turns the service's XML into method descriptions and compares the declared signatures with
// those of the replies.
struct Argument
{
    QString name;
    QString type;
};

struct Method
{
    QString name;
    // Arguments stand in the order the XML lists them, which is their order in the message, so
    // joining their types gives the message's signature.
    QList<Argument> in;
    QList<Argument> out;
};

// The methods of one interface in introspection data.
QList<Method> methodsOf(const QString& xml, const QString& interfaceName)
{
    QList<Method> methods;
    QXmlStreamReader reader(xml);
    // True from the start tag of the wanted interface to the next interface end tag, so methods of
    // the other interfaces on the same object are left out.
    bool inInterface = false;
    // atEnd() also turns true on a parse error, so malformed XML ends the loop with the methods
    // read so far.
    while (!reader.atEnd()) {
        reader.readNext();
        // End tags have to be handled before the check below, which skips whatever is not a start
        // tag.
        if (reader.isEndElement() && reader.name() == QLatin1String("interface"))
            inInterface = false;
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("interface"))
            inInterface = attributes.value(QLatin1String("name")) == interfaceName;
        else if (inInterface && reader.name() == QLatin1String("method"))
            methods.append({attributes.value(QLatin1String("name")).toString(), {}, {}});
        else if (inInterface && reader.name() == QLatin1String("arg") && !methods.isEmpty()) {
            const Argument argument{attributes.value(QLatin1String("name")).toString(),
                                    attributes.value(QLatin1String("type")).toString()};
            // An argument without a direction counts as input, which is the default for methods in
            // introspection data.
            if (attributes.value(QLatin1String("direction")) == QLatin1String("out"))
                methods.last().out.append(argument);
            else
                methods.last().in.append(argument);
        }
    }
    return methods;
}

// Joins the types without a separator, as D-Bus writes the signature of a message body: "i" and
// "a{si}" give "ia{si}". No arguments give an empty string, which matches a reply without values.
QString signatureOf(const QList<Argument>& arguments)
{
    QString signature;
    for (const Argument& argument : arguments)
        signature += argument.type;
    return signature;
}

} // namespace

class TestVQApplicationService : public QObject
{
    Q_OBJECT

private slots:
    // A skip or failure here keeps Qt Test from running the other slots, so they can rely on the
    // pointers being set.
    void initTestCase()
    {
        // A private session bus, set before anything in this process uses the session bus.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        const QString address = vqtest::startPrivateBus(m_bus);
        QVERIFY(!address.isEmpty());
        // The service registers on the session bus, which is found through this variable when it
        // is first opened. Child processes inherit it too, and that is how the command started in
        // addUrlsHandedOverPrintsWhatItPrintsAlone() reaches this bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
        m_client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("client")));
        QVERIFY(m_client->isConnected());

        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        m_server.setRoute("/page", HttpResponse::html("<p>the page</p>"));

        // The controller gets a plain pointer through setService() while m_service keeps
        // ownership, so the service has to outlive the controller.
        m_service = std::make_unique<VQApplicationService>();
        QCOMPARE(m_service->registerOnSessionBus(), VQApplicationService::Registration::Registered);
        m_controller = std::make_unique<VQAppController>();
        m_controller->setTerminationHandler([] {});
        m_controller->setService(m_service.get());
        QVERIFY(m_controller->loadMainInterface());
        VQWatchersWorker* worker = m_controller->watchersWorker();
        // Held until the slot returns, so code that takes the lock sees the list either as it was
        // or with its one new watcher, not emptied in between.
        const std::lock_guard guard(worker->lock());
        // Removing index 0 until the count is zero needs no care for shifting indexes. Later slots
        // then start from one known watcher.
        while (worker->watchersCount() > 0)
            worker->removeWorkerAtIndex(0);
        worker->insertWatcher(
            std::make_shared<VQWatcher>(m_server.url("/page"), QStringLiteral("Page")), 0);
    }

    // Qt Test calls this even after initTestCase() has skipped; the pointers are then null and
    // reset() does nothing. The controller goes before the service it points to, and the daemon
    // goes last. Resetting m_client drops only a handle: the connection named "client" stays open
    // until disconnectFromBus().
    void cleanupTestCase()
    {
        m_controller.reset();
        m_service.reset();
        m_client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

    void everyMethodAnswersTheTypesItDeclares()
    {
        const QDBusMessage introspection = call(
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        QCOMPARE(introspection.type(), QDBusMessage::ReplyMessage);
        const QList<Method> methods = methodsOf(introspection.arguments().value(0).toString(),
                                                VQApplicationService::interfaceName);
        QStringList names;
        for (const Method& method : methods)
            names << method.name;
        // Sorted so that the comparison does not depend on the order in which the XML lists the
        // methods.
        names.sort();
        QCOMPARE(names, (QStringList{"Activate", "AddURLs", "CheckAllNowAndReport", "CheckNow",
                                     "CheckNowAndReport", "Configure", "ShowChanges"}));

        for (const Method& method : methods) {
            QVariantList arguments;
            for (const Argument& argument : method.in) {
                // The loop can only make up strings, so a method with another input type stops the
                // test here until a value for that type is added.
                QCOMPARE(argument.type, QStringLiteral("s"));
                // The address lies on the local server, so a method that stores or fetches its
                // argument stays there. Configure gets such an address in place of an index and of
                // settings; it still has to answer with a normal reply of the declared types.
                arguments << QVariant(m_server.url("/added-by-") + method.name);
            }
            const QDBusMessage reply =
                call(VQApplicationService::interfaceName, method.name, arguments);
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage,
                     qPrintable(method.name + QLatin1String(": ") + reply.errorMessage()));
            // This is the signature of the message as received, so a differing element type inside
            // a container shows up even where the values would convert.
            QVERIFY2(reply.signature() == signatureOf(method.out),
                     qPrintable(QStringLiteral("%1 answered (%2), declares (%3)")
                                    .arg(method.name, reply.signature(), signatureOf(method.out))));
        }
    }

    // `vantquill --configure` handed over: the window's watcher changes, a bad change is
    // refused with its reason.
    void configureChangesTheWatcher()
    {
        VQWatchersWorker* worker = m_controller->watchersWorker();
        qint32 index = -1;
        {
            const std::lock_guard guard(worker->lock());
            // The watcher from initTestCase() is the last one, since AddURLs puts new watchers at
            // the front and the slot before this may have added some.
            index = worker->watchersCount() - 1;
        }
        VQWatcherSettingsChange change;
        change.paused = true;
        change.region = QStringLiteral("#price");
        QDBusMessage reply = call(VQApplicationService::interfaceName, QStringLiteral("Configure"),
                                  {QString::number(index), change.toText()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The first value is the reason for a refusal, empty when the change was applied; the
        // second says what changed.
        QCOMPARE(reply.arguments(),
                 (QVariantList{QString(), QStringLiteral("paused, region #price")}));
        VQWatcherPtr watcher;
        {
            const std::lock_guard guard(worker->lock());
            watcher = worker->watcherAtIndex(index);
            QVERIFY(watcher->settings().paused);
            QCOMPARE(watcher->settings().region, QStringLiteral("#price"));
        }

        VQWatcherSettingsChange bad;
        bad.region = QStringLiteral("a:hover");
        reply = call(VQApplicationService::interfaceName, QStringLiteral("Configure"),
                     {QString::number(index), bad.toText()});
        QVERIFY(reply.arguments().value(0).toString().contains(QLatin1String("pseudo-classes")));
        // The same change was accepted above, so only the index can be the cause of this refusal.
        reply = call(VQApplicationService::interfaceName, QStringLiteral("Configure"),
                     {QStringLiteral("99"), change.toText()});
        QVERIFY(reply.arguments().value(0).toString().contains(QLatin1String("no watcher 99")));

        // Undoes both settings with explicit values, so the watcher is back at its defaults for
        // the slots that follow.
        VQWatcherSettingsChange back;
        back.paused = false;
        back.region = QString();
        call(VQApplicationService::interfaceName, QStringLiteral("Configure"),
             {QString::number(index), back.toText()});
        const std::lock_guard guard(worker->lock());
        QVERIFY(watcher->settings().isDefault());
    }

    void theBadgeCountIsTheTypeItDeclares()
    {
        const QDBusMessage introspection = call(
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        // This compares literal text, so the order and spacing of the attributes count as well.
        QVERIFY(introspection.arguments().value(0).toString().contains(
            QLatin1String("<property name=\"BadgeCount\" type=\"i\" access=\"read\"/>")));
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {VQApplicationService::interfaceName, QStringLiteral("BadgeCount")});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Get wraps a property's value in a variant, so the outer signature "v" tells nothing
        // about the property. The type is checked on the unpacked value, where int corresponds to
        // the declared "i".
        QCOMPARE(reply.signature(), QStringLiteral("v"));
        QCOMPARE(qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().metaType(),
                 QMetaType::fromType<int>());
    }

    // AddURLs answers what it added and, for each reason, how many lines it refused.
    void addURLsAnswersWhatItAddedAndRefused()
    {
        // Only this test's server is ever fetched: the window checks new watchers at once.
        const QString one = m_server.url("/one");
        const QString two = m_server.url("/two");
        // Seven lines, of which two are added and four refused; the blank one counts as neither.
        // The last line begins with a valid address, so only its length can get it refused.
        const QString text =
            QStringLiteral("see %1\nno address\n\nfile:///etc/passwd\nhttp:///no-host\n%2\n")
                .arg(one, two) +
            one + QString(40000, u'x');
        const QDBusMessage reply =
            call(VQApplicationService::interfaceName, QStringLiteral("AddURLs"), {text});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toInt(), 2);
        // QtDBus delivers a map of this type as an undecoded QDBusArgument, so it needs qdbus_cast
        // before it can be compared.
        const auto refused = qdbus_cast<QMap<QString, int>>(reply.arguments().value(1));
        QCOMPARE(refused, (QMap<QString, int>{{QStringLiteral("no-address"), 2},
                                              {QStringLiteral("not-web-address"), 1},
                                              {QStringLiteral("too-long"), 1}}));
        const std::lock_guard guard(m_controller->watchersWorker()->lock());
        // The later line ends up first: /two is at 0 and /one at 1. The title is the whole line as
        // typed, including the "see " before the address.
        QCOMPARE(m_controller->watchersWorker()->watcherAtIndex(0)->url(), two);
        QCOMPARE(m_controller->watchersWorker()->watcherAtIndex(1)->title(),
                 QStringLiteral("see ") + one);
        QCOMPARE(m_controller->watchersWorker()->watcherAtIndex(1)->url(), one);
    }

    // --add-urls handed to the running application says what it did, as it does alone.
    void addUrlsHandedOverPrintsWhatItPrintsAlone()
    {
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        QProcess command;
        command.start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                      {QStringLiteral("--add-urls")});
        QVERIFY(command.waitForStarted(10000));
        command.write((m_server.url("/one") + QStringLiteral("\nno address\n") +
                       m_server.url("/two") + QLatin1Char('\n'))
                          .toUtf8());
        // Ends the command's standard input, so that reading it to the end can finish.
        command.closeWriteChannel();
        // The service answers from this thread: serve it while the command runs.
        QTRY_VERIFY_WITH_TIMEOUT(command.state() == QProcess::NotRunning, 30000);
        QCOMPARE(command.exitCode(), 0);
        // Both addresses are in the list already from the slot before, and they still count as
        // added.
        QCOMPARE(command.readAllStandardOutput(), QByteArray("Added 2 watchers\n"));
        QCOMPARE(command.readAllStandardError(),
                 QByteArray("vantquill: 1 line not added: no http or https address\n"));
        const std::lock_guard guard(m_controller->watchersWorker()->lock());
        QCOMPARE(m_controller->watchersWorker()->watcherAtIndex(0)->url(), m_server.url("/two"));
    }

private:
    // Calls the service from the client connection; the event loop runs meanwhile, since the
    // service answers from this thread.
    QDBusMessage call(const QString& interfaceName, const QString& method,
                      const QVariantList& arguments = {})
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(VQApplicationService::serviceName,
                                           VQApplicationService::objectPath, interfaceName, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = m_client->asyncCall(message, 60000);
        QElapsedTimer clock;
        clock.start();
        // The loop has the same limit as the D-Bus call. If it runs out first, reply() gives an
        // invalid message, which the callers' check for ReplyMessage turns into a failure.
        while (!pending.isFinished() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return pending.reply();
    }

    // Members are destroyed in reverse order, which again puts the controller before the service
    // and the client before the bus process.
    TestHttpServer m_server;
    QProcess m_bus;
    std::unique_ptr<QDBusConnection> m_client;
    std::unique_ptr<VQApplicationService> m_service;
    std::unique_ptr<VQAppController> m_controller;
};

VQ_TEST_MAIN_WIDGETS(TestVQApplicationService)
#include "tst_VQApplicationService.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Log In to Site… and Forget Logins on the offscreen platform: the window opens on the
// selected watcher's page in Vantquill's profile, the cookie the site's log-in sets is kept
// for plain fetches of that host only, and forgetting drops it.

#include "engine/VQPageFetch.h"
#include "engine/VQSiteCookies.h"
#include "render/VQPageRenderer.h"
#include "shell/VQLoginCommands.h"
#include "shell/VQLoginWindow.h"

#include "TempHome.h"
#include "TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include <atomic>
#include <thread>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// A plain fetch on a thread of its own, as a check makes it, while the UI thread runs on.
platform::FetchResult fetchPlainOffThread(const QString& address)
{
    platform::FetchResult result;
    // Atomic because the worker sets it while this thread polls it. It is set after result is
    // stored, and result is not read here until after the join.
    std::atomic_bool done = false;
    std::thread thread([&] {
        result = VQPageFetch::fetchPlain(address);
        done = true;
    });
    // qWait() keeps this thread's event loop turning during the fetch, which joining straight away
    // would block.
    while (!done)
        QTest::qWait(5);
    // Needed even though done is set: destroying a std::thread that is still joinable ends the
    // program.
    thread.join();
    return result;
}

} // namespace

// One test follows a log-in from start to finish: a plain fetch without the cookie, the log-in
// window, the same fetch with the cookie, a fetch from another host, and forgetting. The server's
// answer shows whether the cookie was sent.
class TestVQLoginCommands : public QObject
{
    Q_OBJECT

private slots:
    // Proxy settings in the environment could send the loopback requests elsewhere. Both spellings
    // are cleared because variable names are case-sensitive on Unix.
    void initTestCase()
    {
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
    }

    void logInKeepsTheSiteCookieForItsHostOnly()
    {
        TestHttpServer server;
        // Needs an address of its own: cookies are not kept apart by port, so a second server on
        // the same host would be sent the cookie too.
        TestHttpServer other(QStringLiteral("127.0.0.2"));
        // Merely opening the page counts as logging in. A request without the cookie gets the
        // log-in page together with the cookie, and one that has it gets the members' text.
        server.setHandler("/members", [](const vqtest::HttpRequest& request) {
            if (request.header("Cookie").contains("member=alice"))
                return HttpResponse::html("<p>Members' news</p>");
            HttpResponse answer = HttpResponse::html(
                "<html><head><title>Log in</title></head><body>logged in now</body></html>");
            answer.headers.append(qMakePair(QByteArray("Set-Cookie"),
                                            QByteArray("member=alice; Path=/; Max-Age=3600")));
            return answer;
        });
        // Starts as a value no request sends, so finding it empty later proves that the handler
        // ran and saw no Cookie header.
        QByteArray sentElsewhere = "none";
        other.setHandler("/", [&](const vqtest::HttpRequest& request) {
            sentElsewhere = request.header("Cookie");
            return HttpResponse::html("other");
        });
        const QString members = server.url(QStringLiteral("/members"));

        VQPageRenderer renderer;
        QWidget window;
        QString selected;
        // The selection is read through a callback, so changing the variable takes effect the next
        // time the menu is about to show.
        VQLoginCommands commands(renderer, &window, [&] { return selected; });
        QMenu menu;
        commands.addTo(&menu);
        QVERIFY(menu.actions().contains(commands.logInAction()));
        QVERIFY(menu.actions().contains(commands.forgetAction()));

        // Nothing selected: nothing to log in to.
        Q_EMIT menu.aboutToShow();
        QVERIFY(!commands.logInAction()->isEnabled());
        selected = members;
        Q_EMIT menu.aboutToShow();
        QVERIFY(commands.logInAction()->isEnabled());

        QVERIFY(!fetchPlainOffThread(members).text->contains(u"Members' news"));
        commands.logInAction()->trigger();
        // A QPointer turns null when the window is deleted, which is how the test sees that Done
        // destroys it.
        QPointer<VQLoginWindow> login = commands.loginWindow();
        QVERIFY(login);
        QVERIFY(login->isVisible());
        // The cookie arrives some time after the window opens, once the page has been loaded,
        // hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!VQSiteCookies::forAddress(members).isEmpty(), 10'000);
        QTRY_COMPARE(login->addressField()->text(), members);

        QTest::mouseClick(login->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!login);
        QVERIFY(fetchPlainOffThread(members).text->contains(u"Members' news"));
        QVERIFY(fetchPlainOffThread(QStringLiteral("http://127.0.0.2:%1/").arg(other.port())).text);
        QCOMPARE(sentElsewhere, QByteArray());

        // The cookie must be gone as soon as trigger() returns, because the next check does not
        // wait.
        commands.forgetAction()->trigger();
        QVERIFY(VQSiteCookies::forAddress(members).isEmpty());
        QVERIFY(!fetchPlainOffThread(members).text->contains(u"Members' news"));
    }
};

int main(int argc, char** argv)
{
    // Declared first, so the temporary home is in place before the application starts and is
    // removed after it has gone. prepareApplication() likewise has to come before the QApplication
    // is constructed.
    vqtest::TempHome home;
    VQPageRenderer::prepareApplication();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantquill"));
    TestVQLoginCommands tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_VQLoginCommands.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Pages rendered by the web engine on the offscreen platform, served by the local test server:
// text that only a script writes, the deadline, what a rendered page may load, cancelling from
// the checking thread, and the cookies of a log-in, which reach their own host only. One
// renderer (one profile) serves every case.

#include "engine/VQPageFetch.h"
#include "engine/VQPreferences.h"
#include "engine/VQSiteCookies.h"
#include "engine/VQWatcher.h"
#include "engine/VQWatcherReduction.h"
#include "render/VQBrowserProfile.h"
#include "render/VQPageRenderer.h"

#include "TempHome.h"
#include "TestHttpServer.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// Puts routes on a local server, asks for them through the page fetch, the reduction or a watcher,
// and compares the text, the failure or what the server was asked for. Fetches run on a second
// thread while the main thread keeps its event loop turning, save in the one case that renders on
// the main thread itself. The renderer is made once and shared, so cleanup clears the routes and
// the request log and puts the deadline back between cases.
Q_DECLARE_METATYPE(vqtest::HttpResponse)

namespace {

// As served, the page holds "loading…" and no price. "Price: 42" exists only after the script has
// run and fetched /price.json, so the two texts tell a plain fetch from a rendered one.
const QByteArray scriptPage =
    "<html><body><p id=\"price\">loading…</p><script>"
    "fetch('/price.json').then(r => r.json()).then(d => {"
    "document.getElementById('price').textContent = 'Price: ' + d.price; });"
    "</script></body></html>";

QByteArray priceJson(const char* price)
{
    return QByteArray("{\"price\": \"") + price + "\"}";
}

// The 400 ms interval goes with the 1.5 s deadline of failuresTellTheirReason, which is over
// before a fourth interval ends.
HttpResponse dripping()
{
    HttpResponse response = HttpResponse::html(QByteArray(64, 'x'));
    response.dripIntervalMs = 400;
    return response;
}

// For the cancel case: no answer comes from the server that could end the wait before the flag is
// set.
HttpResponse silent()
{
    HttpResponse response;
    response.neverAnswer = true;
    return response;
}

HttpResponse json(const QByteArray& body)
{
    return HttpResponse::html(body, "application/json");
}

// Runs work on a thread of its own, as the checking thread does, while this (the UI) thread
// keeps serving the web engine; answers once work returned.
template <typename Work> auto onCheckingThread(Work work)
{
    using Result = decltype(work());
    // Work must return a value, as an optional cannot hold void. The optional also spares Result a
    // default constructor.
    std::optional<Result> result;
    // Set after result is written and read before the join, so the loop below ends only once the
    // result is there.
    std::atomic_bool done = false;
    std::thread thread([&] {
        result = work();
        done = true;
    });
    // A bare join would block the event loop that the web engine needs, while work waits for the
    // engine: neither would go on. Waiting in slices of 5 ms keeps the events running.
    while (!done)
        QTest::qWait(5);
    thread.join();
    return *result;
}

mode_t modeOf(const QString& path)
{
    struct stat status
    {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    // The mask drops the file type bits, so a folder's 040700 compares equal to 0700.
    return status.st_mode & 0777;
}

} // namespace

class TestVQPageRenderer : public QObject
{
    Q_OBJECT

private:
    TestHttpServer m_server;
    // Made in initTestCase, when the application object already exists, and reset in
    // cleanupTestCase, while it still does.
    std::unique_ptr<VQPageRenderer> m_renderer;

    // Reduces the page on a second thread with default settings except for render, so two calls
    // with the same address differ only in how the page is fetched.
    VQWatcherReduction::Result reduce(const QString& address, bool render)
    {
        VQWatcherSettings settings;
        settings.render = render;
        return onCheckingThread(
            [&] { return VQWatcherReduction::reduce(address, VQPageReducer::Plain, settings); });
    }

private slots:
    void initTestCase()
    {
        // Done before the renderer is made, so that no proxy from the environment stands between
        // the tests and the local server.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        VQPreferences::checkVersionAndPref();
        m_renderer = std::make_unique<VQPageRenderer>();
        m_renderer->setQuietPeriod(std::chrono::milliseconds(300));
        QVERIFY2(m_renderer->problem().isEmpty(), qPrintable(m_renderer->problem()));
    }

    void cleanupTestCase() { m_renderer.reset(); }

    // Runs after a failed case as well, so the 1.5 s deadline of one case does not reach the next.
    void cleanup()
    {
        m_server.clearRoutes();
        m_server.clearRequests();
        m_renderer->setDeadline(VQPageRenderer::defaultDeadline);
    }

    // The plain fetch sees the page's shell; the rendered one what its script wrote, and a
    // change of the data the script reads is a change of the watcher.
    void scriptWrittenTextIsSeenWhenRendered()
    {
        m_server.setRoute("/shop", HttpResponse::html(scriptPage));
        m_server.setRoute("/price.json", json(priceJson("42")));
        const QString address = m_server.url(QStringLiteral("/shop"));

        const VQWatcherReduction::Result plain = reduce(address, false);
        QVERIFY(plain.reduction.text);
        QVERIFY(plain.reduction.text->contains(u"loading…"));
        QVERIFY(!plain.reduction.text->contains(u"Price: 42"));

        VQWatcher watcher(address, QStringLiteral("Shop"));
        VQWatcherSettings settings;
        settings.render = true;
        watcher.setSettings(settings);
        // The watcher takes its reduction from the preference, while reduce() above names Plain
        // itself; this puts both on the same one.
        VQPreferences::setCheckingMechanismPref(VQPageReducer::Plain);
        // The first check has nothing to compare with and counts as a change. The second finds 42
        // again and answers false; the third finds 45 and answers true.
        QVERIFY(onCheckingThread([&] { return watcher.retrieveContentAndCompare(nullptr); }));
        QVERIFY(watcher.lastContent().contains(u"Price: 42"));
        QVERIFY(!watcher.lastContent().contains(u"loading…"));

        QVERIFY(!onCheckingThread([&] { return watcher.retrieveContentAndCompare(nullptr); }));
        QCOMPARE(watcher.lastCheck().result, VQCheckOutcome::Result::Unchanged);

        // Only the data changes; the HTML at /shop stays the same, so the change can be seen only
        // by running the script.
        m_server.setRoute("/price.json", json(priceJson("45")));
        QVERIFY(onCheckingThread([&] { return watcher.retrieveContentAndCompare(nullptr); }));
        QCOMPARE(watcher.lastCheck().result, VQCheckOutcome::Result::Changed);
        QVERIFY(watcher.lastContent().contains(u"Price: 45"));
    }

    // Called on the UI thread itself (a command without a window), the renderer runs the
    // events there.
    void rendersOnTheUiThreadToo()
    {
        m_server.setRoute("/shop", HttpResponse::html(scriptPage));
        m_server.setRoute("/price.json", json(priceJson("7")));
        const platform::FetchResult result =
            VQPageFetch::fetchRendered(m_server.url(QStringLiteral("/shop")));
        QVERIFY(result.text);
        QVERIFY(result.text->contains(u"Price: 7"));
    }

    void failuresTellTheirReason_data()
    {
        // A column of HttpResponse needs the type declared to Qt's meta-type system, as is done at
        // the top.
        QTest::addColumn<HttpResponse>("response");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        // The "1.5 s" in the detail is the deadline the test sets, so the two have to be changed
        // together.
        QTest::newRow("never ends loading")
            << dripping() << QStringLiteral("/page")
            << int(platform::FetchFailure::Kind::RenderFailed)
            << QStringLiteral("the page was still loading after 1.5 s");
        QTest::newRow("not found")
            << HttpResponse::error(404) << QStringLiteral("/page")
            << int(platform::FetchFailure::Kind::HttpStatus) << QStringLiteral("404 Not Found");
        // "file" is a marker, not a path on the server: the test puts a file address in its place.
        // The empty detail means that the detail is not compared.
        QTest::newRow("no web address")
            << HttpResponse::html("x") << QStringLiteral("file")
            << int(platform::FetchFailure::Kind::NotWebAddress) << QString();
    }

    void failuresTellTheirReason()
    {
        QFETCH(HttpResponse, response);
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        m_renderer->setDeadline(std::chrono::milliseconds(1500));
        m_server.setRoute("/page", response);
        const QString address =
            path == u"file" ? QStringLiteral("file:///etc/hostname") : m_server.url(path);
        QElapsedTimer timer;
        timer.start();
        const platform::FetchResult result =
            onCheckingThread([&] { return VQPageFetch::fetchRendered(address); });
        QVERIFY(!result.text);
        QCOMPARE(int(result.failure.kind), kind);
        if (!detail.isEmpty())
            QCOMPARE(result.failure.detail, detail);
        // A loose bound above the 1.5 s deadline, which leaves room for a slow machine but not for
        // a page that is waited for without end.
        QVERIFY(timer.elapsed() < 10'000);
    }

    // Images, fonts and media are not loaded, nor any other scheme than http(s).
    void refusesWhatAPageNeedNotLoad()
    {
        // The page names a font, an image, a film and a file frame, which must be refused, and
        // lets its script fetch /data.json, which must be allowed.
        m_server.setRoute("/page",
                          HttpResponse::html("<html><head><style>@font-face { font-family: f; "
                                             "src: url(/font.woff); } body { font-family: f; }"
                                             "</style></head><body><img src=\"/image.png\">"
                                             "<video src=\"/film.mp4\" autoplay></video>"
                                             "<iframe src=\"file:///etc/hostname\"></iframe>"
                                             "<script>fetch('/data.json');</script>text"
                                             "</body></html>"));
        m_server.setRoute("/data.json", json("{}"));
        const platform::FetchResult result = onCheckingThread(
            [&] { return VQPageFetch::fetchRendered(m_server.url(QStringLiteral("/page"))); });
        QVERIFY(result.text);
        // The requests are judged, not the rendered page: a refused item must never have been
        // asked for. /favicon.ico is not named in the page, but a browser may ask for it unbidden.
        const QList<QByteArray> targets = m_server.requestedTargets();
        QVERIFY(targets.contains("/page"));
        QVERIFY(targets.contains("/data.json"));
        for (const char* refused : {"/font.woff", "/image.png", "/film.mp4", "/favicon.ico"})
            QVERIFY2(!targets.contains(refused), refused);
        QVERIFY(!result.text->contains(QFile(QStringLiteral("/etc/hostname")).fileName() + "x"));
    }

    // A check that is cancelled stops waiting for the page at once.
    void cancelEndsTheWait()
    {
        m_server.setRoute("/page", silent());
        // The timer's lambda holds its own copy of the shared pointer, so the flag lives until the
        // timer fires, whichever side ends first.
        const platform::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
        // The timer belongs to the main thread and fires while onCheckingThread turns the event
        // loop there.
        QTimer::singleShot(300, [cancel] { cancel->store(true); });
        QElapsedTimer timer;
        timer.start();
        const platform::FetchResult result = onCheckingThread([&] {
            // Opened inside the work, so it is made on the thread that fetches and stays in force
            // until the fetch has returned.
            const platform::FetchCancelScope scope(cancel);
            return VQPageFetch::fetchRendered(m_server.url(QStringLiteral("/page")));
        });
        QCOMPARE(result.failure.kind, platform::FetchFailure::Kind::Cancelled);
        QVERIFY(timer.elapsed() < 5'000);
    }

    // A site's log-in (here a page that sets a cookie, as a log-in form's answer does) is
    // kept in the profile and sent by rendered and plain fetches to that host, never to
    // another; Forget Logins drops it.
    void loginCookiesGoToTheirHostOnly()
    {
        TestHttpServer other(QStringLiteral("127.0.0.2"));
        const QString otherAddress =
            QStringLiteral("http://127.0.0.2:%1/members").arg(other.port());
        // "none" differs from the empty value a handler stores when a request has no Cookie
        // header, so a handler that never ran cannot pass for one that saw no cookie.
        QByteArray cookieHere = "none";
        QByteArray cookieThere = "none";
        // The lambda is called on the spot and only builds the response with its extra header.
        m_server.setRoute("/login", [] {
            HttpResponse response = HttpResponse::html("<html><body>welcome</body></html>");
            response.headers.append(qMakePair(QByteArray("Set-Cookie"),
                                              QByteArray("member=alice; Path=/; Max-Age=3600")));
            return response;
        }());
        m_server.setHandler("/members", [&](const vqtest::HttpRequest& request) {
            cookieHere = request.header("Cookie");
            return HttpResponse::html(request.header("Cookie").contains("member=alice")
                                          ? "<p>Members' news</p>"
                                          : "<p>Please log in</p>");
        });
        other.setHandler("/members", [&](const vqtest::HttpRequest& request) {
            cookieThere = request.header("Cookie");
            return HttpResponse::html("<p>other</p>");
        });

        const platform::FetchResult login = onCheckingThread(
            [&] { return VQPageFetch::fetchRendered(m_server.url(QStringLiteral("/login"))); });
        QVERIFY(login.text);
        // The cookie may reach the store a little after the page is done, so this asks again until
        // it is there or the time is up.
        QTRY_VERIFY(!VQSiteCookies::forAddress(m_server.url(QStringLiteral("/members"))).isEmpty());

        const platform::FetchResult plain = onCheckingThread(
            [&] { return VQPageFetch::fetchPlain(m_server.url(QStringLiteral("/members"))); });
        QVERIFY(plain.text);
        QVERIFY(plain.text->contains(u"Members' news"));
        QCOMPARE(cookieHere, QByteArray("member=alice"));

        // Reset, so that the value compared below can only come from the rendered request and not
        // from the plain one before it.
        cookieHere = "none";
        const platform::FetchResult rendered = onCheckingThread(
            [&] { return VQPageFetch::fetchRendered(m_server.url(QStringLiteral("/members"))); });
        QVERIFY(rendered.text);
        QVERIFY(rendered.text->contains(u"Members' news"));
        QVERIFY(cookieHere.contains("member=alice"));

        QVERIFY(onCheckingThread([&] { return VQPageFetch::fetchPlain(otherAddress); }).text);
        QVERIFY(onCheckingThread([&] { return VQPageFetch::fetchRendered(otherAddress); }).text);
        QCOMPARE(cookieThere, QByteArray());

        // Only the user may read what the profile keeps.
        const QString folder = VQSiteCookies::profileFolder();
        QCOMPARE(modeOf(folder), mode_t(0700));
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // modeOf uses lstat, which reports a link's own mode and not its target's, so links
            // cannot be held to these modes.
            if (info.isSymLink())
                continue;
            ++files;
            QCOMPARE(modeOf(info.filePath()), info.isDir() ? mode_t(0700) : mode_t(0600));
        }
        // Folders count too. Without this the loop would also pass on a folder with nothing in it.
        QVERIFY(files > 1);

        m_renderer->profile()->forgetLogins();
        // Asked once, without retrying: the cookies have to be gone by the time forgetLogins
        // returns.
        QVERIFY(VQSiteCookies::forAddress(m_server.url(QStringLiteral("/members"))).isEmpty());
        const platform::FetchResult after = onCheckingThread(
            [&] { return VQPageFetch::fetchRendered(m_server.url(QStringLiteral("/members"))); });
        QVERIFY2(after.text, qPrintable(after.failure.detail));
        QVERIFY(after.text->contains(u"Please log in"));
    }
};

int main(int argc, char** argv)
{
    // Made first and so destroyed last: it outlives the application and the test object.
    vqtest::TempHome home;
    // Has to come before the application object is constructed.
    VQPageRenderer::prepareApplication();
    QGuiApplication app(argc, argv);
    // Both names are set before the test object exists, so whatever derives a path from them sees
    // the same names throughout.
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantquill"));
    TestVQPageRenderer tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_VQPageRenderer.moc"

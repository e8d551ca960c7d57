// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/TextFetch.h"
#include "platform/TextFetchLimits.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

using namespace std::chrono_literals;
using platform::FetchLimits;
using platform::FetchOptions;
using platform::fetchText;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// Lets a response be a column of test data; QFETCH gets it back through Qt's meta-type system.
Q_DECLARE_METATYPE(vqtest::HttpResponse)

namespace {

// Small enough that a stalled or oversized transfer costs about a second.
FetchLimits quickLimits()
{
    // Fields not set here keep their default values.
    FetchLimits limits;
    limits.connectTimeout = 2s;
    limits.transferTimeout = 3s;
    // Shorter than the transfer time-out, so that a trickling body is given up for its speed
    // before its total time runs out.
    limits.lowSpeedTime = 1s;
    // 262,144 bytes, counted after decompression.
    limits.maxDecodedBytes = 256 * 1024;
    return limits;
}

// Works on a copy, so the caller's response stays as it was. The header is appended: one of the
// same name already in the list is not replaced.
HttpResponse withHeader(HttpResponse response, const QByteArray& name, const QByteArray& value)
{
    response.headers.append(qMakePair(name, value));
    return response;
}

// A port on 127.0.0.1 where connecting hangs: the listener never accepts and its queue is
// already full, so the kernel drops further connection requests as a silent host would.
class StalledListener
{
public:
    // Binds to port 0, for which the kernel picks a free port, and reads the number back. Then it
    // makes one connection of its own, which takes the place in the queue. If a step fails the
    // port stays or becomes 0, which the tests check before they use it.
    StalledListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // These calls return 0 on success, so the chain stops at the first that fails.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) ||
            ::listen(m_listener, 0) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length))
            return;
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        // This succeeds although nobody accepts: the kernel completes the handshake and leaves the
        // connection in the queue.
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length))
            m_port = 0;
    }
    // Closes whatever was opened, also after a constructor that gave up halfway; the fields start
    // at -1 for that reason.
    ~StalledListener()
    {
        if (m_filler >= 0)
            ::close(m_filler);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    // A copy would close the same descriptors a second time.
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

// A port on 127.0.0.1 that answers every connection at once with a plain-text HTTP reply,
// whatever the client says first: a TLS client's handshake then fails there.
class PlainTalker
{
public:
    // Opens a port picked by the kernel, as above, and starts the answering thread only once the
    // socket listens. After a failure there is no thread and the port is 0.
    PlainTalker()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) ||
            ::listen(m_listener, 4) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length))
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                // Blocks until a client connects or the destructor shuts the socket down.
                const int client = ::accept(m_listener, nullptr, nullptr);
                if (client < 0 || m_stop)
                    break;
                // An array rather than a pointer, so that sizeof gives the length; one is taken
                // off for the closing zero, which is not sent.
                static const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nplain";
                [[maybe_unused]] const ssize_t sent = ::send(client, reply, sizeof reply - 1, 0);
                ::close(client);
            }
        });
    }
    ~PlainTalker()
    {
        // The flag is set first, then the shutdown wakes the waiting accept(), and the thread is
        // joined before the descriptor is closed. Closed earlier, its number could be given to
        // another file while the thread still uses it.
        if (m_thread.joinable()) {
            m_stop = true;
            ::shutdown(m_listener, SHUT_RDWR);
            m_thread.join();
        }
        if (m_listener >= 0)
            ::close(m_listener);
    }
    PlainTalker(const PlainTalker&) = delete;
    PlainTalker& operator=(const PlainTalker&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    // Written by the thread that destroys the object and read by the answering one, hence atomic.
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens: bound, then closed.
quint16 closedPort()
{
    // The kernel picks a free port, its number is read back, and closing the socket leaves nobody
    // there to answer, so a connection is refused. Any failure gives 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace

// Fetches pages from a local HTTP server, from local files and from sockets that misbehave on
// purpose, and compares the text, the failure reason and the requests the server saw. A typical
// test sets routes or handlers on the shared server, shortens the limits where a time-out or the
// size cap is at stake, and fetches. Limits, connect-to entries and server state outlast a test,
// so cleanup() resets them after each one. Tests that count connections or keep cookies apart put
// a fetch context of their own in scope first.
class TestTextFetch : public QObject
{
    Q_OBJECT

private:
    // One server for the whole run; its port stays usable from one test to the next while routes
    // and recorded requests are cleared.
    TestHttpServer m_server;

    QString url(const char* path) const { return m_server.url(QString::fromLatin1(path)); }

    // A real file in the temporary home.
    QString writeHomeFile(const QString& name, const QByteArray& data)
    {
        // Replaces a file of the same name, and returns an empty path when it cannot be written in
        // full. Empty data is no failure: zero bytes written is then the right count. The file is
        // closed on return, so its content is complete before anything fetches it.
        const QString path = QDir::home().filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        // libcurl honours the user's proxy settings; the local server must be reached directly.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
    }

    void cleanup()
    {
        // Back to the default limits, which later tests may rely on without setting any.
        platform::internal::setFetchLimitsForTesting(FetchLimits{});
        platform::setFetchConnectTo({});
        m_server.setKeepAlive(false);
        // Also drops handlers that refer to local variables of the test that has just ended; a
        // later request must not reach them.
        m_server.clearRoutes();
        m_server.clearRequests();
    }

    void decodesPages_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain utf-8 page")
            << QByteArray("text/html; charset=utf-8") << QByteArray("<p>Caf\xc3\xa9</p>")
            << QStringLiteral(u"<p>Café</p>");
        // The byte B1 is this letter only in ISO-8859-2; in windows-1252 it would be a plus-minus
        // sign, so the row shows that the header was heeded.
        QTest::newRow("charset from header")
            << QByteArray("text/html; charset=ISO-8859-2") << QByteArray("<p>\xb1</p>")
            << QStringLiteral(u"<p>ą</p>");
        // The parameter name has a capital, its value stands in quotes, and another parameter
        // comes first.
        QTest::newRow("quoted charset among other parameters")
            << QByteArray("text/html; format=flowed; Charset=\"KOI8-R\"")
            << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4") << QStringLiteral(u"Привет");
        // The bytes C4 85 are one letter in UTF-8 but two characters in the charset that the page
        // itself names.
        QTest::newRow("header charset wins over meta")
            << QByteArray("text/html; charset=utf-8")
            << QByteArray("<meta charset=\"iso-8859-2\">\xc4\x85")
            << QStringLiteral(u"<meta charset=\"iso-8859-2\">ą");
        // The bytes 93 and 94 are curly quotes in windows-1252 but control characters in
        // ISO-8859-1.
        QTest::newRow("iso-8859-1 read as windows-1252")
            << QByteArray("text/html; charset=iso-8859-1") << QByteArray("\x93hi\x94 caf\xe9")
            << QStringLiteral(u"“hi” café");
        // The mark decides the charset and is not part of the text returned.
        QTest::newRow("utf-8 byte-order mark")
            << QByteArray("text/html") << QByteArray("\xef\xbb\xbf<p>\xc3\xa9</p>")
            << QStringLiteral(u"<p>é</p>");
        // The length is given because the data holds zero bytes, at the first of which a plain
        // literal would end.
        QTest::newRow("utf-16le byte-order mark")
            << QByteArray("text/plain") << QByteArray("\xff\xfeh\0i\0", 6) << QStringLiteral(u"hi");
        QTest::newRow("utf-16be byte-order mark")
            << QByteArray("text/plain") << QByteArray("\xfe\xff\0h\0i", 6) << QStringLiteral(u"hi");
        QTest::newRow("meta charset")
            << QByteArray("text/html")
            << QByteArray("<html><head><META CHARSET='windows-1251'></head>\xcf\xf0\xe8")
            << QStringLiteral(u"<html><head><META CHARSET='windows-1251'></head>При");
        // An empty content type means that the test adds no such header, so only the page itself
        // names its charset.
        QTest::newRow("meta http-equiv content type")
            << QByteArray()
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=Shift_JIS\">\x93\xfa\x96\x7b")
            << QStringLiteral(u"<meta http-equiv=\"Content-Type\" content=\"text/html; "
                              u"charset=Shift_JIS\">日本");
        // The tag could be read as single bytes, so the page cannot really be in UTF-16.
        QTest::newRow("meta claiming utf-16 is read as utf-8")
            << QByteArray("text/html") << QByteArray("<meta charset=utf-16>\xc3\xa9")
            << QStringLiteral(u"<meta charset=utf-16>é");
        // The byte A4 is the euro sign in ISO-8859-15, but a general currency sign in ISO-8859-1.
        QTest::newRow("xml declaration")
            << QByteArray("application/rss+xml")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><rss>\xa4</rss>")
            << QStringLiteral(u"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><rss>€</rss>");
        // A charset nobody knows is no failure: the text is decoded as if none had been named.
        QTest::newRow("unknown header charset falls back to sniffing")
            << QByteArray("text/html; charset=no-such-charset") << QByteArray("\xc3\xa9")
            << QStringLiteral(u"é");
        QTest::newRow("no charset, valid utf-8")
            << QByteArray("text/html") << QByteArray("\xe2\x82\xac 5") << QStringLiteral(u"€ 5");
        QTest::newRow("no charset, not utf-8: windows-1252")
            << QByteArray("text/html") << QByteArray("\x93quoted\x94 \x80")
            << QStringLiteral(u"“quoted” €");
        // E2 82 begins a three-byte sequence that never ends, so the text is not valid UTF-8 and
        // both bytes become windows-1252 characters.
        QTest::newRow("truncated utf-8 sequence: windows-1252")
            << QByteArray("text/html") << QByteArray("ab\xe2\x82") << QStringLiteral(u"abâ‚");
        // Well-formed for many vectors first: the whole page is read as windows-1252 all the same.
        QTest::newRow("no charset, not utf-8 only near the end: windows-1252")
            << QByteArray("text/html") << QByteArray("<p>caf\xc3\xa9</p>").repeated(40) + "\x93"
            << QStringLiteral(u"<p>cafÃ©</p>").repeated(40) + QStringLiteral(u"“");
        // The mark has already settled on UTF-8, so the stray FF becomes one replacement character
        // instead of turning the whole page into windows-1252.
        QTest::newRow("utf-8 byte-order mark and an invalid byte")
            << QByteArray("text/html") << QByteArray("\xef\xbb\xbf\xe4\xb8\xad\xff")
            << QStringLiteral(u"中\uFFFD");
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // b is one.
        QTest::newRow("invalid bytes for declared utf-8 become replacement characters")
            << QByteArray("text/html; charset=utf-8")
            << QByteArray("a\xff"
                          "b\xc3")
            << QStringLiteral(u"a\uFFFDb\uFFFD");
        // 81 opens a two-byte character, but a blank cannot close it. Only the 81 is replaced, and
        // the blank stays in the text.
        QTest::newRow("invalid bytes for declared shift_jis become replacement characters")
            << QByteArray("text/html; charset=shift_jis")
            << QByteArray("a\x81\x20"
                          "b")
            << QStringLiteral(u"a\uFFFD b");
        // A page without content is still a page: the result is an empty text, not an absent one.
        QTest::newRow("empty body")
            << QByteArray("text/html") << QByteArray() << QStringLiteral("");
        QTest::newRow("only whitespace")
            << QByteArray("text/html") << QByteArray(" \t\r\n \n") << QStringLiteral(" \t\r\n \n");
    }

    void decodesPages()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        HttpResponse response;
        response.body = body;
        if (!contentType.isEmpty())
            response = withHeader(response, "Content-Type", contentType);
        m_server.setRoute("/page", response);
        const std::optional<QString> text = fetchText(url("/page"));
        QVERIFY(text.has_value());
        // Checked separately because a null and an empty QString compare equal.
        QVERIFY(!text->isNull());
        QCOMPARE(*text, expected);
    }

    void gzipBodyIsDecoded()
    {
        // The page holds accented letters, so its bytes have to be unpacked first and decoded from
        // UTF-8 after that.
        QByteArray page = "<html><body>";
        for (int i = 0; i < 2000; ++i)
            page += "<p>line " + QByteArray::number(i) + " \xc3\xa9</p>\n";
        page += "</body></html>";
        QByteArray acceptEncoding;
        // The handler keeps what the request offered, to show below that compression was asked for
        // and not just put up with.
        m_server.setHandler("/zipped", [&](const vqtest::HttpRequest& request) {
            acceptEncoding = request.header("Accept-Encoding");
            return HttpResponse::gzipped(page);
        });
        const std::optional<QString> text = fetchText(url("/zipped"));
        QVERIFY(text.has_value());
        QCOMPARE(*text, QString::fromUtf8(page));
        QVERIFY(acceptEncoding.contains("gzip"));
    }

    void sendsUserAgent()
    {
        QByteArray userAgent;
        m_server.setHandler("/ua", [&](const vqtest::HttpRequest& request) {
            userAgent = request.header("User-Agent");
            return HttpResponse::html("ok");
        });
        QVERIFY(fetchText(url("/ua")).has_value());
        // The program name, a slash, and numbers with dots between them, with nothing after.
        QVERIFY2(QRegularExpression(QStringLiteral("^Vantquill/\\d+(\\.\\d+)*$"))
                     .match(QString::fromLatin1(userAgent))
                     .hasMatch(),
                 userAgent.constData());
        QCOMPARE(platform::fetchUserAgent(), userAgent);
    }

    void followsRedirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("reachesPage");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("ten, the most allowed") << 10 << true;
        // One redirect over the limit, so the final page is not reached although it exists.
        QTest::newRow("eleven") << 11 << false;
    }

    void followsRedirects()
    {
        QFETCH(int, hops);
        QFETCH(bool, reachesPage);
        // Builds the chain /hop0, /hop1 and so on, whose last link leads to /final. Eleven hops
        // therefore mean eleven redirects before the page.
        for (int i = 0; i < hops; ++i) {
            // Alternate relative and absolute Location values and the redirect statuses.
            const QByteArray next =
                i + 1 == hops ? QByteArray("/final") : "/hop" + QByteArray::number(i + 1);
            // Even hops give a full address and odd ones a path that must be resolved against the
            // current address.
            const QByteArray location =
                i % 2 ? next : m_server.url(QString::fromLatin1(next)).toLatin1();
            static const int statuses[] = {301, 302, 303, 307, 308};
            // The status goes round the five redirect codes, so ten hops use each of them twice.
            m_server.setRoute("/hop" + QByteArray::number(i),
                              HttpResponse::redirect(location, statuses[i % 5]));
        }
        m_server.setRoute("/final", HttpResponse::html("the page"));
        const std::optional<QString> text = fetchText(url("/hop0"));
        QCOMPARE(text.has_value(), reachesPage);
        if (reachesPage)
            QCOMPARE(*text, QStringLiteral("the page"));
    }

    void badResponsesAnswerAbsent_data()
    {
        QTest::addColumn<HttpResponse>("response");

        HttpResponse never;
        never.neverAnswer = true;
        QTest::newRow("server never answers") << never;

        HttpResponse late = HttpResponse::html("late");
        // Ten seconds, well past the three that the quick limits give a transfer.
        late.delayMs = 10'000;
        QTest::newRow("answer comes after the time-out") << late;

        // At this pace the body would take 200 seconds, so a limit has to end it.
        HttpResponse drip = HttpResponse::html(QByteArray(200, 'd'));
        drip.dripIntervalMs = 1000;
        QTest::newRow("drips one byte a second") << drip;

        HttpResponse endless = HttpResponse::html({});
        endless.endlessBytes = std::numeric_limits<qint64>::max();
        QTest::newRow("endless body") << endless;

        const qint64 twoGiB = qint64(2) * 1024 * 1024 * 1024;
        // This body announces its size, so it can be refused from the header alone; the endless
        // one above has to be counted as it arrives.
        HttpResponse huge =
            withHeader(HttpResponse::html({}), "Content-Length", QByteArray::number(twoGiB));
        huge.endlessBytes = twoGiB;
        QTest::newRow("2 GiB body") << huge;

        // 32 MiB of zeros shrink to very little on the wire but are 128 times the cap once
        // unpacked, so the cap has to count decoded bytes.
        QTest::newRow("gzip bomb") << HttpResponse::gzipped(QByteArray(32 * 1024 * 1024, '\0'));

        // Announces 1000 bytes and sends nine. The server's own length header is turned off so
        // that only the false one is sent.
        HttpResponse shortBody =
            withHeader(HttpResponse::html("only this"), "Content-Length", "1000");
        shortBody.sendContentLength = false;
        QTest::newRow("body shorter than its length") << shortBody;

        HttpResponse hangUp;
        hangUp.closeWithoutAnswer = true;
        QTest::newRow("connection closed without answer") << hangUp;

        // The header promises gzip but the body is plain words, so unpacking fails.
        QTest::newRow("corrupt gzip body")
            << withHeader(HttpResponse::html("this is not gzip data"), "Content-Encoding", "gzip");

        // The test serves this response at /bad itself, so it leads back to where it came from
        // without end.
        QTest::newRow("redirect loop") << HttpResponse::redirect("/bad");
        QTest::newRow("redirect to file") << HttpResponse::redirect("file:///etc/hostname");
        QTest::newRow("redirect to ftp") << HttpResponse::redirect("ftp://127.0.0.1/x");
        // A redirect status with no address to go to.
        HttpResponse noLocation = HttpResponse::html("choose");
        noLocation.status = 300;
        QTest::newRow("3xx without location") << noLocation;
        QTest::newRow("403") << HttpResponse::error(403);
        QTest::newRow("404") << HttpResponse::error(404);
        QTest::newRow("410") << HttpResponse::error(410);
        QTest::newRow("500") << HttpResponse::error(500);
        QTest::newRow("503") << HttpResponse::error(503);
    }

    void badResponsesAnswerAbsent()
    {
        QFETCH(HttpResponse, response);
        platform::internal::setFetchLimitsForTesting(quickLimits());
        m_server.setRoute("/bad", response);
        // Even the file scheme allowed for the address itself does not let a redirect in.
        FetchOptions options;
        options.allowFileScheme = true;
        QVERIFY(!fetchText(url("/bad"), options).has_value());
    }

    void failuresTellTheirReason_data()
    {
        QTest::addColumn<QString>("address"); // "/..." is a path on the test server
        QTest::addColumn<HttpResponse>("response");
        QTest::addColumn<int>("kind");
        // A null string leaves the detail unchecked.
        QTest::addColumn<QString>("detail"); // checked when not null
        QTest::addColumn<int>("httpStatus");
        using Kind = platform::FetchFailure::Kind;
        // Default-constructed and thus null, which is what tells the test not to compare the
        // detail.
        const QString any;
        const HttpResponse none;
        const QString bad = QStringLiteral("/bad");

        QTest::newRow("404") << bad << HttpResponse::error(404) << int(Kind::HttpStatus)
                             << QStringLiteral("404 Not Found") << 404;
        QTest::newRow("410") << bad << HttpResponse::error(410) << int(Kind::HttpStatus)
                             << QStringLiteral("410 Gone") << 410;
        QTest::newRow("500") << bad << HttpResponse::error(500) << int(Kind::HttpStatus)
                             << QStringLiteral("500 Internal Server Error") << 500;
        QTest::newRow("503") << bad << HttpResponse::error(503) << int(Kind::HttpStatus)
                             << QStringLiteral("503 Service Unavailable") << 503;
        // A status without a well-known phrase gives the number alone.
        QTest::newRow("unknown status") << bad << HttpResponse::error(599) << int(Kind::HttpStatus)
                                        << QStringLiteral("599") << 599;
        HttpResponse noLocation = HttpResponse::html("choose");
        noLocation.status = 300;
        QTest::newRow("3xx without location") << bad << noLocation << int(Kind::HttpStatus)
                                              << QStringLiteral("300 Multiple Choices") << 300;

        HttpResponse never;
        never.neverAnswer = true;
        QTest::newRow("server never answers") << bad << never << int(Kind::TimedOut) << any << 0;
        HttpResponse drip = HttpResponse::html(QByteArray(200, 'd'));
        drip.dripIntervalMs = 1000;
        QTest::newRow("drips one byte a second") << bad << drip << int(Kind::TimedOut) << any << 0;

        // A body that is too large reports the cap as its detail, here "262144".
        const QString cap = QString::number(quickLimits().maxDecodedBytes);
        HttpResponse endless = HttpResponse::html({});
        endless.endlessBytes = std::numeric_limits<qint64>::max();
        QTest::newRow("endless body") << bad << endless << int(Kind::TooLarge) << cap << 0;
        QTest::newRow("gzip bomb") << bad << HttpResponse::gzipped(QByteArray(1024 * 1024, '\0'))
                                   << int(Kind::TooLarge) << cap << 0;

        QTest::newRow("redirect loop")
            << bad << HttpResponse::redirect("/bad") << int(Kind::TooManyRedirects) << any << 0;
        QTest::newRow("redirect to ftp") << bad << HttpResponse::redirect("ftp://127.0.0.1/x")
                                         << int(Kind::BadRedirect) << any << 0;
        QTest::newRow("redirect to file") << bad << HttpResponse::redirect("file:///etc/hostname")
                                          << int(Kind::BadRedirect) << any << 0;
        HttpResponse hangUp;
        hangUp.closeWithoutAnswer = true;
        QTest::newRow("connection closed without answer")
            << bad << hangUp << int(Kind::TransferFailed) << any << 0;

        // The words "refused" and "https" are no addresses; the test puts a real one in their
        // place, since the port is known only at run time.
        QTest::newRow("refused port")
            << QStringLiteral("refused") << none << int(Kind::ConnectionRefused) << any << 0;
        // The top-level name invalid is reserved and never resolves. The detail names the host
        // that was looked up.
        QTest::newRow("unresolvable name")
            << QStringLiteral("http://no-such-host.vantquill-test.invalid/page") << none
            << int(Kind::NameNotFound) << QStringLiteral("no-such-host.vantquill-test.invalid")
            << 0;
        // The response in this row plays no part: the test sends the request to a PlainTalker,
        // whose answer is no TLS handshake.
        QTest::newRow("TLS spoken to a plain HTTP server")
            << QStringLiteral("https") << HttpResponse::html("plain") << int(Kind::Tls) << any << 0;
        QTest::newRow("words") << QStringLiteral("not an address") << none
                               << int(Kind::NotWebAddress) << any << 0;
        QTest::newRow("empty") << QString() << none << int(Kind::NotWebAddress) << any << 0;
        QTest::newRow("ftp address") << QStringLiteral("ftp://127.0.0.1/page") << none
                                     << int(Kind::NotWebAddress) << any << 0;
        QTest::newRow("file address not allowed") << QStringLiteral("file:///etc/hostname") << none
                                                  << int(Kind::NotWebAddress) << any << 0;
    }

    void failuresTellTheirReason()
    {
        QFETCH(QString, address);
        QFETCH(HttpResponse, response);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QFETCH(int, httpStatus);
        platform::internal::setFetchLimitsForTesting(quickLimits());
        m_server.setRoute("/bad", response);
        PlainTalker plain;
        // Paths get the address of the test server, the two placeholder words get ports made for
        // them, and anything else is fetched as it stands.
        if (address.startsWith(QLatin1Char('/'))) {
            address = m_server.url(address);
        } else if (address == u"https") {
            QVERIFY(plain.port() != 0);
            address = QStringLiteral("https://127.0.0.1:%1/bad").arg(plain.port());
        } else if (address == u"refused") {
            const quint16 port = closedPort();
            QVERIFY(port != 0);
            address = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        }

        const platform::FetchResult result = platform::fetchTextWithReason(address);
        QVERIFY(!result.text.has_value());
        QCOMPARE(int(result.failure.kind), kind);
        if (!detail.isNull())
            QCOMPARE(result.failure.detail, detail);
        // Only failures that come from an HTTP status carry a number; the rows for the others
        // expect 0.
        QCOMPARE(result.failure.httpStatus, httpStatus);
        // The short form without a reason has to fail for the same address too.
        QVERIFY(!fetchText(address).has_value());
    }

    void fileFailuresTellTheirReason()
    {
        platform::internal::setFetchLimitsForTesting(quickLimits());
        using Kind = platform::FetchFailure::Kind;
        FetchOptions options;
        options.allowFileScheme = true;
        const QString missing =
            QUrl::fromLocalFile(QDir::home().filePath(QStringLiteral("missing.html"))).toString();
        QCOMPARE(platform::fetchTextWithReason(missing, options).failure.kind,
                 Kind::FileUnreadable);
        // One byte more than the cap of 262,144.
        const QString big = writeHomeFile(QStringLiteral("big.txt"),
                                          QByteArray(quickLimits().maxDecodedBytes + 1, 'b'));
        // Compares the whole failure at once: kind, cap as detail, and no HTTP status, as no
        // server was involved.
        QCOMPARE(
            platform::fetchTextWithReason(QUrl::fromLocalFile(big).toString(), options).failure,
            (platform::FetchFailure{Kind::TooLarge, QString::number(quickLimits().maxDecodedBytes),
                                    0}));
    }

    void successTellsNoFailure()
    {
        m_server.setRoute("/page", HttpResponse::html("page"));
        const platform::FetchResult result = platform::fetchTextWithReason(url("/page"));
        QCOMPARE(result.text, std::optional<QString>(QStringLiteral("page")));
        // A success leaves the failure in its default state, so callers can compare against that.
        QCOMPARE(result.failure, platform::FetchFailure{});
    }

    void cancelledFetchTellsSo()
    {
        m_server.setRoute("/page", HttpResponse::html("page"));
        // The flag is already set before the fetch starts. The scope has to stay alive during the
        // call, as it is what ties the flag to this thread.
        platform::FetchCancelScope scope(std::make_shared<std::atomic_bool>(true));
        QCOMPARE(platform::fetchTextWithReason(url("/page")).failure.kind,
                 platform::FetchFailure::Kind::Cancelled);
    }

    // Certificate problems cannot be staged on this test server; libcurl's codes for them
    // map as a handshake failure does.
    void transferCodesMapToReasons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("buffer");
        // The system error number of the failed connection, which tells apart causes that libcurl
        // reports under one code.
        QTest::addColumn<long>("osErrno");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        using Kind = platform::FetchFailure::Kind;
        const QString selfSigned =
            QStringLiteral("SSL certificate problem: self-signed certificate");
        QTest::newRow("self-signed certificate")
            << int(CURLE_PEER_FAILED_VERIFICATION) << selfSigned << 0L << int(Kind::Tls)
            << selfSigned;
        const QString expired = QStringLiteral("SSL certificate problem: certificate has expired");
        QTest::newRow("expired certificate")
            << int(CURLE_PEER_FAILED_VERIFICATION) << expired << 0L << int(Kind::Tls) << expired;
        const QString mismatch = QStringLiteral(
            "SSL: no alternative certificate subject name matches target host name 'a.example'");
        QTest::newRow("name mismatch")
            << int(CURLE_PEER_FAILED_VERIFICATION) << mismatch << 0L << int(Kind::Tls) << mismatch;
        // When libcurl leaves no message of its own, the general text for the code takes its
        // place.
        QTest::newRow("handshake without words")
            << int(CURLE_SSL_CONNECT_ERROR) << QString() << 0L << int(Kind::Tls)
            << QString::fromUtf8(curl_easy_strerror(CURLE_SSL_CONNECT_ERROR));
        // This row and the next have the same libcurl code and message; only the system error
        // number makes one of them "refused".
        QTest::newRow("refused") << int(CURLE_COULDNT_CONNECT) << QStringLiteral("Failed")
                                 << long(ECONNREFUSED) << int(Kind::ConnectionRefused) << QString();
        QTest::newRow("unreachable")
            << int(CURLE_COULDNT_CONNECT) << QStringLiteral("Failed") << long(ENETUNREACH)
            << int(Kind::CouldNotConnect) << QString::fromLocal8Bit(std::strerror(ENETUNREACH));
        // The detail is the host name that the test passes in, not a message.
        QTest::newRow("name") << int(CURLE_COULDNT_RESOLVE_HOST) << QString() << 0L
                              << int(Kind::NameNotFound) << QStringLiteral("host.example");
        QTest::newRow("something else")
            << int(CURLE_RECV_ERROR) << QStringLiteral("Connection reset by peer") << 0L
            << int(Kind::TransferFailed) << QStringLiteral("Connection reset by peer");
    }

    void transferCodesMapToReasons()
    {
        QFETCH(int, code);
        QFETCH(QString, buffer);
        QFETCH(long, osErrno);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        // Calls the mapping directly, so no row needs a server or a network.
        const platform::FetchFailure failure =
            platform::fetchFailureOfTransfer(code, buffer, osErrno, QStringLiteral("host.example"));
        QCOMPARE(int(failure.kind), kind);
        QCOMPARE(failure.detail, detail);
    }

    void failureCodesRoundTrip()
    {
        using Kind = platform::FetchFailure::Kind;
        QSet<QString> codes;
        // Relies on the kinds being numbered without gaps, with these two as first and last. A
        // kind added behind the last one would not be visited.
        for (int k = int(Kind::NotWebAddress); k <= int(Kind::TransferFailed); ++k) {
            const QString code = platform::FetchFailure::codeOf(Kind(k));
            QVERIFY(!code.isEmpty());
            codes.insert(code);
            // The way back from the code must give the same kind, or a code that was written down
            // could not be read again.
            QCOMPARE(int(platform::FetchFailure::kindOfCode(code)), k);
        }
        // The set drops duplicates, so this fails when two kinds share a code. The count equals
        // the last kind's number only as long as the first kind is 1.
        QCOMPARE(codes.size(), int(Kind::TransferFailed));
        QCOMPARE(platform::FetchFailure::kindOfCode(QString()), Kind::None);
        // A code that this program does not know counts as a general failure, not as none.
        QCOMPARE(platform::FetchFailure::kindOfCode(QStringLiteral("from-a-later-version")),
                 Kind::TransferFailed);
    }

    void bodyAtTheCapIsKept()
    {
        FetchLimits limits = quickLimits();
        platform::internal::setFetchLimitsForTesting(limits);
        // Exactly as many bytes as the cap allows, which must still pass; one more, at /over, must
        // not.
        const QByteArray full(qsizetype(limits.maxDecodedBytes), 'a');
        m_server.setRoute("/full", HttpResponse::html(full));
        m_server.setRoute("/over", HttpResponse::html(full + 'a'));
        // Few bytes on the wire but exactly the cap when unpacked.
        m_server.setRoute("/zipped", HttpResponse::gzipped(full));
        const std::optional<QString> text = fetchText(url("/full"));
        QVERIFY(text.has_value());
        QCOMPARE(text->size(), full.size());
        QVERIFY(fetchText(url("/zipped")).has_value());
        QVERIFY(!fetchText(url("/over")).has_value());
    }

    void slowDripStopsBeforeTheTransferTimeout()
    {
        FetchLimits limits = quickLimits();
        // Far above the 60 seconds checked below, so an earlier end can only come from the limit
        // on slow transfers.
        limits.transferTimeout = 120s;
        platform::internal::setFetchLimitsForTesting(limits);
        HttpResponse drip = HttpResponse::html(QByteArray(500, 'd'));
        drip.dripIntervalMs = 1000;
        m_server.setRoute("/drip", drip);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!fetchText(url("/drip")).has_value());
        QVERIFY2(timer.elapsed() < 60'000, "the low-speed limit did not stop the transfer");
    }

    void rejectsAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("words") << QStringLiteral("not an address");
        // The path exists on the test server, but without a scheme and host it is no address.
        QTest::newRow("relative path") << QStringLiteral("/page");
        QTest::newRow("blank in host") << QStringLiteral("http://exa mple.com/");
        // Ports end at 65535.
        QTest::newRow("bad port") << QStringLiteral("http://127.0.0.1:99999/");
        QTest::newRow("bad percent escape") << QStringLiteral("http://127.0.0.1/%zz");
        QTest::newRow("no host") << QStringLiteral("http:///page");
        QTest::newRow("unknown scheme") << QStringLiteral("vqx://127.0.0.1/page");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/page");
        QTest::newRow("gopher") << QStringLiteral("gopher://127.0.0.1/page");
        QTest::newRow("data") << QStringLiteral("data:text/plain,hello");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        // Local files need an option that this test does not set.
        QTest::newRow("file not allowed") << QStringLiteral("file:///etc/hostname");
    }

    void rejectsAddresses()
    {
        QFETCH(QString, address);
        m_server.setRoute("/page", HttpResponse::html("page"));
        QVERIFY(!fetchText(address).has_value());
    }

    void unknownSchemeOnTheServerPortIsRefused()
    {
        m_server.setRoute("/page", HttpResponse::html("page"));
        QVERIFY(!fetchText(QStringLiteral("vqx://127.0.0.1:%1/page").arg(m_server.port())));
        // The unknown scheme names the server's real port, so this shows that it was turned down
        // before any request was sent and not tried as HTTP.
        QCOMPARE(m_server.requestCount(), 0);
    }

    void fileSchemeOnlyWhenAllowed()
    {
        // The bytes 93 and 94 are quotes only in the charset that the page names, so local files
        // must go through the same decoding as pages from the web.
        const QString path = writeHomeFile(QStringLiteral("page.html"),
                                           "<meta charset=\"windows-1252\">\x93local\x94");
        QVERIFY(!path.isEmpty());
        const QString address = QUrl::fromLocalFile(path).toString();
        // Without the option even a file that exists and can be read is refused.
        QVERIFY(!fetchText(address).has_value());

        FetchOptions options;
        options.allowFileScheme = true;
        const std::optional<QString> text = fetchText(address, options);
        QVERIFY(text.has_value());
        QCOMPARE(*text, QStringLiteral(u"<meta charset=\"windows-1252\">“local”"));

        const QString empty = writeHomeFile(QStringLiteral("empty.txt"), {});
        const std::optional<QString> emptyText =
            fetchText(QUrl::fromLocalFile(empty).toString(), options);
        QVERIFY(emptyText.has_value());
        // Like an empty page from the web, an empty file gives a text that is empty but not null.
        QVERIFY(!emptyText->isNull());
        QVERIFY(emptyText->isEmpty());
    }

    void fileSchemeFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("missing file")
            << QUrl::fromLocalFile(QDir::home().filePath(QStringLiteral("missing.html")))
                   .toString();
        // A folder exists and can be opened, but it has no text to give.
        QTest::newRow("folder") << QUrl::fromLocalFile(QDir::homePath()).toString();
        // Reading this device never comes to an end, so it has to be refused or cut off at the
        // cap.
        QTest::newRow("device") << QStringLiteral("file:///dev/zero");
        // A file address may name a host; one that is not this machine must not be read as a local
        // path.
        QTest::newRow("other host") << QStringLiteral("file://server.example/etc/hostname");
    }

    void fileSchemeFailures()
    {
        QFETCH(QString, address);
        FetchOptions options;
        options.allowFileScheme = true;
        QVERIFY(!fetchText(address, options).has_value());
    }

    void fileOverTheCapAnswersAbsent()
    {
        platform::internal::setFetchLimitsForTesting(quickLimits());
        const QString path = writeHomeFile(QStringLiteral("big.txt"),
                                           QByteArray(quickLimits().maxDecodedBytes + 1, 'b'));
        FetchOptions options;
        options.allowFileScheme = true;
        QVERIFY(!fetchText(QUrl::fromLocalFile(path).toString(), options).has_value());
    }

    void localFilesOfManySizes_data()
    {
        QTest::addColumn<qsizetype>("size");
        const qsizetype cap = qsizetype(quickLimits().maxDecodedBytes);
        QTest::newRow("a few bytes") << qsizetype(9);
        // The size of a memory page is asked of the system. A file that fills its last page
        // exactly has no spare bytes behind its end, and one byte more starts a new page.
        QTest::newRow("a page of memory") << qsizetype(::sysconf(_SC_PAGESIZE));
        QTest::newRow("a page and a byte") << qsizetype(::sysconf(_SC_PAGESIZE)) + 1;
        QTest::newRow("a byte under the cap") << cap - 1;
        // With this size the data ends inside a letter: 262,144 bytes are 43,690 words of six
        // bytes and four bytes more, which stop after the first half of the accented e.
        QTest::newRow("at the cap") << cap;
    }

    void localFilesOfManySizes()
    {
        QFETCH(qsizetype, size);
        platform::internal::setFetchLimitsForTesting(quickLimits());
        // Two-byte letters across the edges of memory pages; a letter may be cut at the end.
        QByteArray data;
        while (data.size() < size)
            data += "caf\xc3\xa9 ";
        data.truncate(size);
        const QString path = writeHomeFile(QStringLiteral("sized.html"), data);
        QVERIFY(!path.isEmpty());
        FetchOptions options;
        options.allowFileScheme = true;
        const platform::FetchResult result =
            platform::fetchTextWithReason(QUrl::fromLocalFile(path).toString(), options);
        QCOMPARE(int(result.failure.kind), int(platform::FetchFailure::Kind::None));
        QVERIFY(result.text.has_value());
        // Decoding the same bytes from memory gives the expected text, so whatever the cut letter
        // turns into, reading from a file must not change it.
        QCOMPARE(*result.text, platform::decodeFetchedText(data));
    }

    void unreadableFilesTellSo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("locked");
        // A file of the kernel's that says it is empty, and whose reading fails at its start.
        QTest::newRow("reading fails") << QStringLiteral("/proc/self/mem") << false;
        QTest::newRow("no permission")
            << QDir::home().filePath(QStringLiteral("locked.html")) << true;
    }

    void unreadableFilesTellSo()
    {
        QFETCH(QString, path);
        QFETCH(bool, locked);
        if (locked) {
            // Permissions do not hold the superuser back, so the file could be read and the row
            // would fail.
            if (::geteuid() == 0)
                QSKIP("the superuser reads every file");
            QVERIFY(!writeHomeFile(QStringLiteral("locked.html"), "<p>page</p>").isEmpty());
            // Leaves the owner the right to write but not to read.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        FetchOptions options;
        options.allowFileScheme = true;
        const platform::FetchResult result =
            platform::fetchTextWithReason(QUrl::fromLocalFile(path).toString(), options);
        QCOMPARE(int(result.failure.kind), int(platform::FetchFailure::Kind::FileUnreadable));
        QVERIFY(!result.text.has_value());
    }

    void fileOfUnknownSizeIsReadWhole()
    {
        // The kernel's files say they are empty and are not.
        FetchOptions options;
        options.allowFileScheme = true;
        // Its size is given as 0, so the content has to be read up to its end and not up to the
        // size.
        const std::optional<QString> text =
            fetchText(QStringLiteral("file:///proc/self/status"), options);
        QVERIFY(text.has_value());
        QVERIFY(text->startsWith(QStringLiteral("Name:")));
        QVERIFY(text->contains(QStringLiteral("\nPid:")));
    }

    void fileRewrittenWhileFetched()
    {
        // Another program writes the page anew again and again, shorter and longer: every
        // fetch still gives a text of the page's letters, never zeros where the pages it was
        // reading went missing.
        const QByteArray longer(512 * 1024, 'a');
        // Seven bytes over 4096, so the file does not end on the edge of such a page.
        const QByteArray shorter(4096 + 7, 'b');
        const QString path = writeHomeFile(QStringLiteral("rewritten.html"), longer);
        QVERIFY(!path.isEmpty());
        std::atomic_bool done = false;
        std::thread writer([&] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            // Starts with the shorter text, so the first change already shrinks the file; it goes
            // on until the fetches are done.
            for (int round = 0; fd >= 0 && !done; ++round) {
                const QByteArray& data = round % 2 ? longer : shorter;
                // The file is emptied before it is filled again, so a fetch may find it empty or
                // only partly written.
                if (::ftruncate(fd, 0) != 0 ||
                    ::pwrite(fd, data.constData(), size_t(data.size()), 0) != data.size())
                    break;
            }
            if (fd >= 0)
                ::close(fd);
        });
        FetchOptions options;
        options.allowFileScheme = true;
        const QString address = QUrl::fromLocalFile(path).toString();
        int good = 0;
        for (int i = 0; i < 200; ++i) {
            const std::optional<QString> text = fetchText(address, options);
            // Two moments may mix in one text, so letters of both kinds are accepted. An empty
            // text passes as well, as the file is empty for a moment in each round.
            if (text && std::all_of(text->cbegin(), text->cend(),
                                    [](QChar c) { return c == u'a' || c == u'b'; }))
                ++good;
        }
        // Must come before the join, as the writer stops only when it sees the flag.
        done = true;
        writer.join();
        QCOMPARE(good, 200);
    }

    void connectToServesHostNames_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("connectHost");
        QTest::newRow("plain host")
            << QStringLiteral("http://news.example.com/news") << QStringLiteral("news.example.com");
        // The entry below is in small letters, so the host has to be brought to that form first.
        // The fragment must not show up in the request.
        QTest::newRow("host in capitals, with fragment")
            << QStringLiteral("HTTP://NEWS.Example.COM/news#top")
            << QStringLiteral("news.example.com");
        // The host goes out in its ASCII form, both for the connect-to entry and in the Host
        // header.
        QTest::newRow("international host name") << QStringLiteral(u"http://bücher.example/news")
                                                 << QStringLiteral("xn--bcher-kva.example");
    }

    void connectToServesHostNames()
    {
        QFETCH(QString, address);
        QFETCH(QString, connectHost);
        QByteArray hostHeader;
        m_server.setHandler("/news", [&](const vqtest::HttpRequest& request) {
            hostHeader = request.header("Host");
            return HttpResponse::html("news");
        });
        // Entries have libcurl's form of host, port, host to connect to and its port. Requests for
        // port 80 of the made-up host thus reach the test server without any name lookup.
        platform::setFetchConnectTo(
            {QStringLiteral("%1:80:127.0.0.1:%2").arg(connectHost).arg(m_server.port())});
        const std::optional<QString> text = fetchText(address);
        QVERIFY(text.has_value());
        QCOMPARE(*text, QStringLiteral("news"));
        // The server must see the host of the address, not the one connected to.
        QCOMPARE(QString::fromLatin1(hostHeader), connectHost);
        QCOMPARE(m_server.requestedTargets(), QList<QByteArray>{"/news"});
    }

    // Three states in which a fetch may be when it is cancelled: no byte has come, bytes come
    // slowly, or they come without a pause.
    void cancelFromAnotherThread_data()
    {
        QTest::addColumn<HttpResponse>("response");
        HttpResponse never;
        never.neverAnswer = true;
        QTest::newRow("waiting for an answer") << never;
        HttpResponse drip = HttpResponse::html(QByteArray(1000, 'd'));
        // Ten bytes a second make this body last 100 seconds, far longer than the test allows.
        drip.dripIntervalMs = 100;
        QTest::newRow("while the body trickles in") << drip;
        HttpResponse endless = HttpResponse::html({});
        endless.endlessBytes = std::numeric_limits<qint64>::max();
        QTest::newRow("during a fast transfer") << endless;
    }

    void cancelFromAnotherThread()
    {
        QFETCH(HttpResponse, response);
        FetchLimits limits; // the real time-outs: only the flag can end this soon
        // High enough that the endless body cannot end the fetch by its size within the time of
        // the test.
        limits.maxDecodedBytes = std::numeric_limits<qint64>::max() / 2;
        platform::internal::setFetchLimitsForTesting(limits);
        m_server.setRoute("/slow", response);

        auto flag = std::make_shared<std::atomic_bool>(false);
        // The thread holds its own share of the flag. It waits long enough for the fetch to be
        // under way before it sets it.
        std::thread canceller([flag] {
            std::this_thread::sleep_for(300ms);
            flag->store(true);
        });
        QElapsedTimer timer;
        timer.start();
        std::optional<QString> text;
        {
            // The block ends the scope before the last check, which expects that the thread has no
            // flag any more.
            platform::FetchCancelScope scope(flag);
            QCOMPARE(platform::currentFetchCancelFlag(), flag);
            text = fetchText(url("/slow"));
        }
        const qint64 elapsed = timer.elapsed();
        // Joined before the checks on the result, because a failed check returns from the
        // function, and destroying a thread that was not joined ends the program.
        canceller.join();
        QVERIFY(!text.has_value());
        QVERIFY2(elapsed < 10'000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
        QVERIFY(!platform::currentFetchCancelFlag());
    }

    void connectTimeoutApplies()
    {
        StalledListener stalled;
        QVERIFY(stalled.port() != 0);
        FetchLimits limits;
        // Only the connect limit is shortened; the others keep their defaults, so it has to be the
        // one that ends the attempt.
        limits.connectTimeout = 1s;
        platform::internal::setFetchLimitsForTesting(limits);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!fetchText(QStringLiteral("http://127.0.0.1:%1/").arg(stalled.port())));
        // Generous against the limit of one second, so that a busy machine does not fail the test.
        QVERIFY2(timer.elapsed() < 30'000, "the connect time-out did not stop the attempt");
    }

    void cancelWhileConnecting()
    {
        // No connection is ever made here, so the flag has to be looked at while connecting and
        // not only once data arrives.
        StalledListener stalled;
        QVERIFY(stalled.port() != 0);
        auto flag = std::make_shared<std::atomic_bool>(false);
        std::thread canceller([flag] {
            std::this_thread::sleep_for(300ms);
            flag->store(true);
        });
        QElapsedTimer timer;
        timer.start();
        std::optional<QString> text;
        {
            platform::FetchCancelScope scope(flag);
            text = fetchText(QStringLiteral("http://127.0.0.1:%1/").arg(stalled.port()));
        }
        const qint64 elapsed = timer.elapsed();
        canceller.join();
        QVERIFY(!text.has_value());
        QVERIFY2(elapsed < 10'000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    }

    void alreadyCancelledFetchSendsNothing()
    {
        m_server.setRoute("/page", HttpResponse::html("page"));
        auto flag = std::make_shared<std::atomic_bool>(true);
        platform::FetchCancelScope scope(flag);
        QVERIFY(!fetchText(url("/page")).has_value());
        // A flag that is set beforehand must stop the fetch before it reaches the server.
        QCOMPARE(m_server.requestCount(), 0);
    }

    void cancelScopesNest()
    {
        auto outer = std::make_shared<std::atomic_bool>(false);
        auto inner = std::make_shared<std::atomic_bool>(false);
        platform::FetchCancelScope outerScope(outer);
        {
            platform::FetchCancelScope innerScope(inner);
            QCOMPARE(platform::currentFetchCancelFlag(), inner);
            // The flag belongs to the thread that opened the scope: a new thread sees none,
            // although two scopes are open here.
            std::thread([] { QVERIFY(!platform::currentFetchCancelFlag()); }).join();
        }
        // The end of the inner scope brings back the outer flag and does not simply clear it.
        QCOMPARE(platform::currentFetchCancelFlag(), outer);
    }

    void reusesConnections_data()
    {
        QTest::addColumn<bool>("keepAlive");
        QTest::addColumn<QStringList>("hosts");
        // How many connections the server should see for the whole list of hosts.
        QTest::addColumn<int>("connections");

        const QStringList one{"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"};
        QTest::newRow("one host, kept open") << true << one << 1;
        // The server closes after each answer, so five fetches need five connections.
        QTest::newRow("one host, closed after each") << false << one << 5;
        QTest::newRow("two hosts, kept open")
            << true << QStringList{"a.test", "b.test", "a.test", "b.test", "a.test"} << 2;
        QStringList inTurn;
        // Three rounds over twelve hosts make 36 fetches. With only twelve connections, the one to
        // each host must still be open when its turn comes again after eleven others.
        for (int round = 0; round < 3; ++round)
            for (int host = 0; host < 12; ++host)
                inTurn << QStringLiteral("h%1.test").arg(host);
        QTest::newRow("twelve hosts in turn, kept open") << true << inTurn << 12;
    }

    void reusesConnections()
    {
        QFETCH(bool, keepAlive);
        QFETCH(QStringList, hosts);
        QFETCH(int, connections);
        const QString port = QString::number(m_server.port());
        // The made-up hosts lead to the one test server but count as different hosts, so they do
        // not share a connection.
        QStringList connectTo;
        for (const QString& host : hosts)
            connectTo << host + ':' + port + ":127.0.0.1:" + port;
        platform::setFetchConnectTo(connectTo);
        m_server.setKeepAlive(keepAlive);
        m_server.setRoute("/page", HttpResponse::html("page"));
        // A context of its own, so that connections left by earlier tests do not count.
        platform::FetchContext context;
        platform::FetchContextScope scope(context);
        for (const QString& host : hosts)
            QCOMPARE(fetchText("http://" + host + ':' + port + "/page"), QStringLiteral("page"));
        QSet<quint16> ports;
        // A connection keeps its client port, so the number of different ports is the number of
        // connections.
        for (const vqtest::HttpRequest& request : m_server.requests())
            ports.insert(request.clientPort);
        QCOMPARE(m_server.requestCount(), int(hosts.size()));
        QCOMPARE(int(ports.size()), connections);
    }

    void keptContextServesTheNextThread()
    {
        m_server.setKeepAlive(true);
        m_server.setRoute("/page", HttpResponse::html("page"));
        platform::FetchContext context;
        // Runs one fetch on a thread that ends before the call returns. The scope has to be opened
        // inside that thread, and the optional leaves it out when no context is given.
        auto fetchOnNewThread = [&](platform::FetchContext* with) {
            std::thread([&] {
                std::optional<platform::FetchContextScope> scope;
                if (with)
                    scope.emplace(*with);
                QCOMPARE(fetchText(url("/page")), QStringLiteral("page"));
            }).join();
        };
        fetchOnNewThread(&context);
        fetchOnNewThread(&context);
        fetchOnNewThread(nullptr); // a thread's own context starts empty
        const QList<vqtest::HttpRequest> requests = m_server.requests();
        QCOMPARE(requests.size(), 3);
        // The same client port means that the second thread took over the connection the first one
        // had opened.
        QCOMPARE(requests[1].clientPort, requests[0].clientPort);
        QVERIFY(requests[2].clientPort != requests[0].clientPort);
    }

    // A site that sets a cookie on a redirect and sends back there without it, at every
    // fetch on a kept context.
    void cookieOfARedirectReachesItsTarget()
    {
        m_server.setKeepAlive(true);
        // The cookie comes with the redirect itself, so it has to be kept and sent within the same
        // fetch.
        m_server.setRoute("/login", withHeader(HttpResponse::redirect("/home"), "Set-Cookie",
                                               "session=1; Path=/"));
        m_server.setHandler("/home", [](const vqtest::HttpRequest& request) {
            // Without the cookie the page sends back to the log-in, which would go round until the
            // redirect limit.
            return request.header("Cookie") == "session=1" ? HttpResponse::html("home")
                                                           : HttpResponse::redirect("/login");
        });
        platform::FetchContext context;
        platform::FetchContextScope scope(context);
        // Repeated, because the context stays the same and a later fetch must still work when the
        // earlier ones have had their cookies.
        for (int fetch = 0; fetch < 3; ++fetch)
            QCOMPARE(fetchText(url("/login")), QStringLiteral("home"));
    }

    void cookiesDoNotReachTheNextFetch()
    {
        m_server.setKeepAlive(true);
        m_server.setRoute("/sets",
                          withHeader(HttpResponse::html("a"), "Set-Cookie", "session=1; Path=/"));
        // A start value that no request would send, so the comparison below also shows that the
        // handler ran.
        QByteArray cookie = "none yet";
        m_server.setHandler("/reads", [&](const vqtest::HttpRequest& request) {
            cookie = request.header("Cookie");
            return HttpResponse::html("b");
        });
        platform::FetchContext context;
        platform::FetchContextScope scope(context);
        QVERIFY(fetchText(url("/sets")).has_value());
        QVERIFY(fetchText(url("/reads")).has_value());
        // Both fetches share a context, and with it a connection, but the cookie of the first must
        // not appear in the second.
        QCOMPARE(cookie, QByteArray());
    }

    // The cookies of a log-in go to the hosts they belong to: the page's, the hosts below a
    // domain cookie's domain, never another site a redirect leads to.
    void siteCookiesReachOnlyTheirHosts_data()
    {
        // The part after "to=" names the host that the start page redirects to.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("expectedAtStart");
        QTest::addColumn<QByteArray>("expectedAtTarget");
        QTest::newRow("own host") << QStringLiteral(
                                         "http://members.example.com/start?to=members.example.com")
                                  << QByteArray("host=1; domain=2")
                                  << QByteArray("host=1; domain=2");
        // The host cookie belongs to members.example.com and stays away from www; the domain
        // cookie covers both.
        QTest::newRow("host below the domain")
            << QStringLiteral("http://www.example.com/start?to=www.example.com")
            << QByteArray("domain=2") << QByteArray("domain=2");
        // The cookies are sent to the first host and must be gone after the redirect.
        QTest::newRow("redirect to another site")
            << QStringLiteral("http://members.example.com/start?to=other.example.org")
            << QByteArray("host=1; domain=2") << QByteArray();
        QTest::newRow("other site from the start")
            << QStringLiteral("http://other.example.org/start?to=other.example.org") << QByteArray()
            << QByteArray();
    }

    void siteCookiesReachOnlyTheirHosts()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, expectedAtStart);
        QFETCH(QByteArray, expectedAtTarget);
        QByteArray atStart = "unset";
        QByteArray atTarget = "unset";
        m_server.setHandler("/start", [&](const vqtest::HttpRequest& request) {
            atStart = request.header("Cookie");
            // Takes what stands behind "to=", three characters on from where it is found.
            const QByteArray to = request.target.mid(request.target.indexOf("to=") + 3);
            return HttpResponse::redirect("http://" + to + "/target");
        });
        m_server.setHandler("/target", [&](const vqtest::HttpRequest& request) {
            atTarget = request.header("Cookie");
            return HttpResponse::html("target");
        });
        QStringList connectTo;
        // Sends port 80 of the three hosts to the test server, so the addresses can do without a
        // port.
        for (const char* host : {"members.example.com", "www.example.com", "other.example.org"})
            connectTo.append(
                QStringLiteral("%1:80:127.0.0.1:%2").arg(QLatin1String(host)).arg(m_server.port()));
        platform::setFetchConnectTo(connectTo);
        platform::FetchOptions options;
        platform::FetchCookie hostCookie;
        hostCookie.name = "host";
        hostCookie.value = "1";
        hostCookie.domain = QStringLiteral("members.example.com");
        platform::FetchCookie domainCookie;
        domainCookie.name = "domain";
        domainCookie.value = "2";
        domainCookie.domain = QStringLiteral("example.com");
        // Lets the cookie go to hosts below its domain as well.
        domainCookie.hostOnly = false;
        platform::FetchCookie secureCookie = hostCookie;
        secureCookie.name = "secure";
        // The addresses here are plain http, so this cookie must never be sent; none of the
        // expected headers holds it.
        secureCookie.secure = true;
        platform::FetchCookie brokenCookie = hostCookie;
        brokenCookie.name = "broken";
        // A tab has no place in a cookie value. The cookie is to be left out without spoiling the
        // others.
        brokenCookie.value = "a\tb";
        options.cookies = {hostCookie, domainCookie, secureCookie, brokenCookie};
        QCOMPARE(fetchText(address, options), QStringLiteral("target"));
        QCOMPARE(atStart, expectedAtStart);
        QCOMPARE(atTarget, expectedAtTarget);
    }

    void cookieDomainMatching_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("hostOnly");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same host") << "example.com" << true << "EXAMPLE.com" << true;
        QTest::newRow("host-only, subdomain") << "example.com" << true << "a.example.com" << false;
        QTest::newRow("domain, subdomain") << "example.com" << false << "a.example.com" << true;
        // The name ends in the same letters, but a domain match needs a dot in front of them.
        QTest::newRow("suffix without a dot")
            << "example.com" << false << "badexample.com" << false;
        // Matching goes downwards only: a cookie of a host does not reach the domain above it.
        QTest::newRow("parent of the domain") << "a.example.com" << false << "example.com" << false;
        // Numeric addresses have no parent domains, so a shared ending means nothing; only the
        // same address matches, as in the next row.
        QTest::newRow("numeric address") << "0.0.1" << false << "127.0.0.1" << false;
        QTest::newRow("numeric, same") << "127.0.0.1" << true << "127.0.0.1" << true;
        QTest::newRow("empty host") << "example.com" << false << "" << false;
    }

    void cookieDomainMatching()
    {
        QFETCH(QString, domain);
        QFETCH(bool, hostOnly);
        QFETCH(QString, host);
        QFETCH(bool, matches);
        platform::FetchCookie cookie;
        cookie.name = "n";
        cookie.domain = domain;
        cookie.hostOnly = hostOnly;
        QCOMPARE(cookie.matchesHost(host), matches);
    }

    void limitsHoldOnAKeptConnection_data()
    {
        QTest::addColumn<HttpResponse>("response");
        QTest::addColumn<int>("kind");
        using Kind = platform::FetchFailure::Kind;

        // 300 KiB against a cap of 256 KiB.
        HttpResponse oversize = HttpResponse::html(QByteArray(300 * 1024, 'x'));
        QTest::newRow("over the cap") << oversize << int(Kind::TooLarge);
        QTest::newRow("compressed over the cap")
            << HttpResponse::gzipped(QByteArray(300 * 1024, 'y')) << int(Kind::TooLarge);
        QTest::newRow("redirect to ftp")
            << HttpResponse::redirect("ftp://127.0.0.1/x") << int(Kind::BadRedirect);
        QTest::newRow("error status") << HttpResponse::error(404) << int(Kind::HttpStatus);
        HttpResponse silent;
        silent.neverAnswer = true;
        QTest::newRow("silent server") << silent << int(Kind::TimedOut);
    }

    void limitsHoldOnAKeptConnection()
    {
        QFETCH(HttpResponse, response);
        QFETCH(int, kind);
        platform::internal::setFetchLimitsForTesting(quickLimits());
        m_server.setKeepAlive(true);
        m_server.setRoute("/good", HttpResponse::html("good"));
        m_server.setRoute("/bad", response);
        platform::FetchContext context;
        platform::FetchContextScope scope(context);
        // The first fetch leaves an open connection in the context, the second fails on that
        // context, and the third must work as if nothing had happened, with no leftovers of the
        // failed one.
        QCOMPARE(fetchText(url("/good")), QStringLiteral("good"));
        QCOMPARE(int(platform::fetchTextWithReason(url("/bad")).failure.kind), kind);
        QCOMPARE(fetchText(url("/good")), QStringLiteral("good"));
    }

    // ---- Conditional requests ------------------------------------------------------------

    void keepsOnlyStrongValidators_data()
    {
        QTest::addColumn<QByteArrayList>("headers"); // "Name: value"
        QTest::addColumn<QByteArray>("entityTag");
        QTest::addColumn<QByteArray>("lastModified");

        const QByteArray modified = "Tue, 01 Dec 2026 10:00:00 GMT";
        const QByteArray dayLater = "Wed, 02 Dec 2026 10:00:00 GMT";
        // The modification time lies before the date of the answer, so it is strong enough to
        // keep, and so is the tag, quotes included.
        QTest::newRow("strong tag, last-modified a day before the date")
            << QByteArrayList{"ETag: \"v1\"", "Last-Modified: " + modified, "Date: " + dayLater}
            << QByteArray("\"v1\"") << modified;
        // A weak tag only promises a page that means the same, not one with the same bytes.
        QTest::newRow("weak tag") << QByteArrayList{"ETag: W/\"v1\""} << QByteArray()
                                  << QByteArray();
        QTest::newRow("tag without quotes")
            << QByteArrayList{"ETag: v1"} << QByteArray() << QByteArray();
        // 302 characters with the quotes.
        QTest::newRow("tag too long") << QByteArrayList{"ETag: \"" + QByteArray(300, 'a') + '"'}
                                      << QByteArray() << QByteArray();
        // A page changed in the very second of the answer may change again within it and keep the
        // same time, so that time proves nothing.
        QTest::newRow("last-modified in the second of the date")
            << QByteArrayList{"Last-Modified: " + modified, "Date: " + modified} << QByteArray()
            << QByteArray();
        // Without the date of the answer there is nothing to compare the time with, so it is
        // dropped.
        QTest::newRow("last-modified without a date")
            << QByteArrayList{"Last-Modified: " + modified} << QByteArray() << QByteArray();
        QTest::newRow("last-modified not a date")
            << QByteArrayList{"Last-Modified: yesterday", "Date: " + dayLater} << QByteArray()
            << QByteArray();
    }

    void keepsOnlyStrongValidators()
    {
        QFETCH(QByteArrayList, headers);
        QFETCH(QByteArray, entityTag);
        QFETCH(QByteArray, lastModified);
        HttpResponse response = HttpResponse::html("page");
        for (const QByteArray& line : headers) {
            // Splits at the first colon only, as the dates hold more of them, and skips the blank
            // behind it.
            const qsizetype colon = line.indexOf(':');
            response = withHeader(response, line.left(colon), line.mid(colon + 2));
        }
        m_server.setRoute("/page", response);
        const platform::FetchResult result = platform::fetchTextWithReason(url("/page"));
        QCOMPARE(result.text, std::optional<QString>(QStringLiteral("page")));
        QCOMPARE(result.validators.entityTag, entityTag);
        QCOMPARE(result.validators.lastModified, lastModified);
        // The address is recorded only together with a validator; if none is kept, it stays empty.
        QCOMPARE(result.validators.address, result.validators.isEmpty() ? QString() : url("/page"));
    }

    // A 304 is "not modified" only as the answer to the validators sent, from where they
    // came; any other is asked again without conditions.
    void conditionalAnswers_data()
    {
        QTest::addColumn<QString>("validatorsFrom"); // path the validators came from, or empty
        QTest::addColumn<QByteArrayList>("answers"); // per request: "304", "200" or "redirect"
        QTest::addColumn<bool>("notModified");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failureStatus");
        QTest::addColumn<int>("requests");

        QTest::newRow("304 to the validators sent")
            << "/page" << QByteArrayList{"304"} << true << QString() << 0 << 1;
        QTest::newRow("200 to the validators sent")
            << "/page" << QByteArrayList{"200"} << false << "v2" << 0 << 1;
        QTest::newRow("304 to a request without validators, then the page")
            << "" << QByteArrayList{"304", "200"} << false << "v2" << 0 << 2;
        // The request is repeated once and no more. The second 304 then counts as a failure with
        // that status.
        QTest::newRow("304 to a request without validators, twice")
            << "" << QByteArrayList{"304", "304"} << false << QString() << 304 << 2;
        // The validators are sent although they come from another address, but the 304 they bring
        // is not believed, and the page is asked for again.
        QTest::newRow("304 from an address the validators are not from")
            << "/elsewhere" << QByteArrayList{"304", "200"} << false << "v2" << 0 << 2;
        // The validators belong to /page, but the 304 comes from /moved. The second attempt starts
        // again from the first address and is redirected once more, which makes four requests.
        QTest::newRow("304 after a redirect elsewhere")
            << "/page" << QByteArrayList{"redirect", "304", "redirect", "200"} << false << "v2" << 0
            << 4;
    }

    void conditionalAnswers()
    {
        QFETCH(QString, validatorsFrom);
        QFETCH(QByteArrayList, answers);
        QFETCH(bool, notModified);
        QFETCH(QString, text);
        QFETCH(int, failureStatus);
        QFETCH(int, requests);
        int next = 0;
        // Both routes share this handler and its counter, so the answers are used up in the order
        // of the requests, whichever path they ask for. Past the end of the list the answer is
        // 200.
        auto answer = [&](const vqtest::HttpRequest&) {
            const QByteArray kind = answers.value(next++, "200");
            if (kind == "redirect")
                return HttpResponse::redirect("/moved");
            if (kind == "304")
                return HttpResponse::error(304);
            return HttpResponse::html("v2");
        };
        m_server.setHandler("/page", answer);
        m_server.setHandler("/moved", answer);
        platform::FetchOptions options;
        // An empty path leaves the validators empty, so the headers compared below must be missing
        // from the request as well.
        if (!validatorsFrom.isEmpty()) {
            options.validators.address = m_server.url(validatorsFrom);
            options.validators.entityTag = "\"v1\"";
            options.validators.lastModified = "Tue, 01 Dec 2026 10:00:00 GMT";
        }
        const platform::FetchResult result = platform::fetchTextWithReason(url("/page"), options);
        QCOMPARE(result.notModified, notModified);
        QCOMPARE(result.text.value_or(QString()), text);
        // A null text in the row stands for an absent result; the comparison above alone could not
        // tell it from an empty page.
        QCOMPARE(result.text.has_value(), !text.isNull());
        QCOMPARE(result.failure.httpStatus, failureStatus);
        const QList<vqtest::HttpRequest> seen = m_server.requests();
        QCOMPARE(int(seen.size()), requests);
        // The first request carries the validators; a request after a stray 304 carries none
        // and asks caches to pass it on.
        QCOMPARE(seen.first().header("If-None-Match"), options.validators.entityTag);
        QCOMPARE(seen.first().header("If-Modified-Since"), options.validators.lastModified);
        // The row that starts with a redirect is left out of these checks.
        if (requests > 1 && answers.first() != "redirect") {
            QCOMPARE(seen.last().header("If-None-Match"), QByteArray());
            QCOMPARE(seen.last().header("If-Modified-Since"), QByteArray());
            QCOMPARE(seen.last().header("Cache-Control"), QByteArray("no-cache"));
        }
    }

    void fetchesFromManyThreadsAtOnce()
    {
        m_server.setRoute("/page", HttpResponse::html("\xc3\xa9t\xc3\xa9"));
        // Counted in an atomic and compared on the main thread, once the others have ended.
        std::atomic_int good = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] {
                // No context is put in scope, so these threads fetch with contexts of their own.
                for (int j = 0; j < 5; ++j)
                    if (fetchText(url("/page")) == QStringLiteral(u"été"))
                        ++good;
            });
        for (std::thread& thread : threads)
            thread.join();
        // Eight threads with five fetches each.
        QCOMPARE(good.load(), 40);
    }
};

VQ_TEST_MAIN_CORE(TestTextFetch)
#include "tst_TextFetch.moc"

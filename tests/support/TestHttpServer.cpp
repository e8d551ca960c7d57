// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestHttpServer.h"

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <zlib.h>

#include <algorithm>
#include <mutex>
#include <semaphore>

namespace vqtest {

// Runs a scriptable HTTP server on a thread of its own. The test's thread registers handlers by
// target; for an incoming connection the server thread creates a Connection, which parses a
// request, asks the shared Private state for the answer, and sends it whole, late, byte by byte,
// as an endless stream or not at all. One mutex guards the routes, the request log and the counts
// of requests being answered, as both threads use them. A request is counted in when its answer is
// looked up and counted out once, when its answer is handed to the socket or the connection ends.
HttpResponse HttpResponse::html(const QByteArray& body, const QByteArray& contentType)
{
    HttpResponse response;
    response.body = body;
    response.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray& location, int status)
{
    HttpResponse response;
    response.status = status;
    response.headers.append(qMakePair(QByteArray("Location"), location));
    return response;
}

HttpResponse HttpResponse::error(int status)
{
    HttpResponse response;
    response.status = status;
    response.body = "<html><body>error " + QByteArray::number(status) + "</body></html>";
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    return response;
}

HttpResponse HttpResponse::gzipped(const QByteArray& body, const QByteArray& contentType)
{
    // The body is compressed first, so the Content-Length worked out later in sendHead is the
    // compressed size, which is what the client reads off the wire.
    HttpResponse response = html(gzipCompress(body), contentType);
    response.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    return response;
}

// Compresses in a single deflate call, which is possible because the output buffer has the size
// deflateBound gives as the worst case. Answers an empty array when zlib fails; even empty input
// gives a non-empty gzip member.
QByteArray gzipCompress(const QByteArray& data)
{
    // Zeroed fields make zlib use its default allocation functions.
    z_stream stream{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Cuts the buffer from the worst-case size to the bytes produced, so no uninitialized tail is
    // sent.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    // Clients go by the number, so other codes share one filler phrase: 503 is sent as "HTTP/1.1
    // 503 Status".
    default:
        return "Status";
    }
}

// Serves one connection; lives on the server thread.
class Connection : public QObject
{
public:
    using Lookup = std::function<HttpResponse(const HttpRequest&)>;
    // Called when a request's answer has been written (or abandoned), with its Host value.
    using Done = std::function<void(const QByteArray& host)>;

    // The lookup and done callbacks are called on the server thread. The keep-alive choice is
    // fixed here for the whole life of the connection.
    Connection(QTcpSocket* socket, Lookup lookup, Done done, bool keepAlive, QObject* parent)
        : QObject(parent), m_socket(socket), m_lookup(std::move(lookup)), m_done(std::move(done)),
          m_keepAlive(keepAlive)
    {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        // For dripped, endless, unanswered and dropped requests this is the place that counts them
        // out. Deletion is deferred because the signal comes from the socket, which this object
        // owns.
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this] {
            finish();
            deleteLater();
        });
        // Fires for ordinary answers too; pumpEndless then returns at once, as nothing is left to
        // stream.
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this] { pumpEndless(); });
    }

private:
    void onReadyRead()
    {
        m_buffer += m_socket->readAll();
        takeRequest();
    }

    // Takes at most one request from the buffer. Until the blank line that ends the headers has
    // arrived it does nothing, and the next readyRead tries again with more bytes.
    void takeRequest()
    {
        // While an answer is under way, further bytes stay in the buffer; sendHead calls again
        // after a keep-alive answer to pick up a request already waiting there.
        if (m_answered)
            return;
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest request;
        request.clientPort = m_socket->peerPort();
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        // "GET /a?b=1 HTTP/1.1" gives the method "GET" and the target "/a?b=1"; value() yields
        // empty parts for a malformed line instead of reading out of range.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append(
                    qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        }
        m_buffer.remove(0, end + 4); // requests here carry no body
        m_answered = true;
        m_finished = false;
        m_host = request.header("Host");
        m_response = m_lookup(request);
        if (m_response.closeWithoutAnswer) {
            m_socket->disconnectFromHost();
            return;
        }
        // The request stays counted as being answered until the connection ends.
        if (m_response.neverAnswer)
            return;
        if (m_response.delayMs > 0)
            QTimer::singleShot(m_response.delayMs, this, [this] { sendHead(); });
        else
            sendHead();
    }

    void sendHead()
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + ' ' +
                          reasonPhrase(m_response.status) + "\r\n";
        for (const auto& [key, value] : m_response.headers)
            head += key + ": " + value + "\r\n";
        // An endless answer announces no length; the client sees its end when the connection
        // closes.
        if (m_response.endlessBytes > 0) {
            m_endlessLeft = m_response.endlessBytes;
        } else if (m_response.sendContentLength) {
            head += "Content-Length: " + QByteArray::number(m_response.body.size()) + "\r\n";
        }
        // Staying open needs a body whose end the client can tell from Content-Length, so a
        // streamed, dripped or length-less answer closes the connection even with keep-alive on.
        const bool stayOpen = m_keepAlive && m_endlessLeft <= 0 && m_response.dripIntervalMs <= 0 &&
                              m_response.sendContentLength;
        head += stayOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        m_socket->write(head);
        if (m_endlessLeft > 0) {
            pumpEndless();
        } else if (m_response.dripIntervalMs > 0) {
            dripNext();
        } else if (stayOpen) {
            m_socket->write(m_response.body);
            finish();
            // Must come after finish(), which ignores calls while no request is marked as
            // answered, and before takeRequest(), which would otherwise return at once.
            m_answered = false;
            takeRequest();
        } else {
            m_socket->write(m_response.body);
            finish();
            m_socket->disconnectFromHost();
        }
    }

    // The request being answered is done with.
    void finish()
    {
        // Keeps the counts balanced: a closing answer finishes here after its write, and the
        // disconnected signal that follows must not count it out again.
        if (!m_answered || m_finished)
            return;
        m_finished = true;
        m_done(m_host);
    }

    // Body "abc" at 10 ms: "a" goes out at once, "b" after about 10 ms, "c" after 20, and the
    // close after 30.
    void dripNext()
    {
        if (m_dripped >= m_response.body.size()) {
            m_socket->disconnectFromHost();
            return;
        }
        m_socket->write(m_response.body.mid(m_dripped, 1));
        ++m_dripped;
        QTimer::singleShot(m_response.dripIntervalMs, this, [this] { dripNext(); });
    }

    // Sends one chunk per call, and the socket's bytesWritten signal brings the next. For 100000
    // bytes that is 65536, then 34464, then the close, which Qt holds back until queued data is
    // written.
    void pumpEndless()
    {
        if (m_endlessLeft <= 0 || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        // Limits what piles up in memory when the client reads slowly; later bytesWritten signals
        // resume the stream.
        if (m_socket->bytesToWrite() > 256 * 1024)
            return;
        static const QByteArray chunk(64 * 1024, 'x');
        const qint64 n = std::min<qint64>(m_endlessLeft, chunk.size());
        m_socket->write(chunk.constData(), n);
        m_endlessLeft -= n;
        if (m_endlessLeft <= 0)
            m_socket->disconnectFromHost();
    }

    QTcpSocket* m_socket; // owned through the QObject parent
    Lookup m_lookup;
    Done m_done;
    bool m_keepAlive = false;
    QByteArray m_buffer;
    QByteArray m_host;
    bool m_answered = false;
    bool m_finished = false;
    HttpResponse m_response;
    qsizetype m_dripped = 0;
    qint64 m_endlessLeft = 0;
};

} // namespace

struct TestHttpServer::Private
{
    // Guards routes and the request log; read on the server thread, written by the test.
    mutable std::mutex mutex;
    QHash<QByteArray, Handler> routes;
    QList<HttpRequest> requested;
    QHash<QByteArray, int> answering; // Host value -> requests being answered now
    int maxAnswering = 0;
    int answeringAll = 0; // requests being answered now, whatever their host
    int maxAnsweringAll = 0;
    bool keepAlive = false;

    QThread thread;
    QTcpServer* server = nullptr; // lives on the thread, deleted there
    quint16 port = 0;

    HttpResponse answer(const HttpRequest& request)
    {
        // The handler is copied out under the lock but run after its release, so it may itself
        // call the server's methods, which take the same mutex. It runs on the server thread, so a
        // slow one holds up the other connections.
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requested.append(request);
            maxAnswering = std::max(maxAnswering, ++answering[request.header("Host")]);
            maxAnsweringAll = std::max(maxAnsweringAll, ++answeringAll);
            auto it = routes.constFind(request.target);
            if (it == routes.constEnd()) {
                // With only "/page" registered, "/page?x=1" misses the first lookup and is found
                // here.
                const QByteArray path = request.target.left(request.target.indexOf('?'));
                it = routes.constFind(path);
            }
            if (it != routes.constEnd())
                handler = it.value();
        }
        if (!handler)
            return HttpResponse::error(404);
        return handler(request);
    }

    void answered(const QByteArray& host)
    {
        std::lock_guard lock(mutex);
        --answering[host];
        --answeringAll;
    }
};

TestHttpServer::TestHttpServer() : TestHttpServer(QStringLiteral("127.0.0.1")) {}

// Returns only once the server thread has tried to listen and stored the port. That wait also
// keeps the local semaphore and address, captured by reference, alive while the thread uses them.
TestHttpServer::TestHttpServer(const QString& address) : d(std::make_unique<Private>())
{
    const QHostAddress listenAddress(address);
    std::binary_semaphore ready(0);
    Private* p = d.get();
    // Without a context object the lambda runs in the thread that emits started, the new one, so
    // the server and its sockets belong to that thread's event loop.
    QObject::connect(&d->thread, &QThread::started, [p, &ready, &listenAddress] {
        p->server = new QTcpServer;
        QObject::connect(p->server, &QTcpServer::newConnection, p->server, [p] {
            while (QTcpSocket* socket = p->server->nextPendingConnection()) {
                bool keepAlive = false;
                {
                    std::lock_guard lock(p->mutex);
                    keepAlive = p->keepAlive;
                }
                new Connection(
                    socket, [p](const HttpRequest& r) { return p->answer(r); },
                    [p](const QByteArray& host) { p->answered(host); }, keepAlive, p->server);
            }
        });
        // Port 0 lets the system pick a free one, so the real number is known only after listen().
        p->server->listen(listenAddress, 0);
        p->port = p->server->serverPort();
        ready.release();
    });
    QObject::connect(&d->thread, &QThread::finished, [p] {
        delete p->server;
        p->server = nullptr;
    });
    d->thread.start();
    ready.acquire();
}

TestHttpServer::~TestHttpServer()
{
    // Waiting matters: the finished handler deletes the server on its own thread and uses the
    // private state, which is destroyed after this.
    d->thread.quit();
    d->thread.wait();
}

quint16 TestHttpServer::port() const
{
    // Needs no lock: the port is written once, before the constructor returns.
    return d->port;
}

QString TestHttpServer::url(const QString& path) const
{
    // The path is filled in last, so an escape such as "%20" in it is not taken for a place
    // marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(d->port).arg(path);
}

void TestHttpServer::setRoute(const QByteArray& target, const HttpResponse& response)
{
    setHandler(target, [response](const HttpRequest&) { return response; });
}

// A second handler for the same target replaces the first; requests already looked up keep the one
// they got.
void TestHttpServer::setHandler(const QByteArray& target, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.insert(target, std::move(handler));
}

void TestHttpServer::clearRoutes()
{
    std::lock_guard lock(d->mutex);
    d->routes.clear();
}

QList<QByteArray> TestHttpServer::requestedTargets() const
{
    std::lock_guard lock(d->mutex);
    QList<QByteArray> targets;
    for (const HttpRequest& request : d->requested)
        targets.append(request.target);
    return targets;
}

QList<HttpRequest> TestHttpServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requested;
}

int TestHttpServer::maxConcurrentRequestsPerHost() const
{
    std::lock_guard lock(d->mutex);
    return d->maxAnswering;
}

int TestHttpServer::maxConcurrentRequests() const
{
    std::lock_guard lock(d->mutex);
    return d->maxAnsweringAll;
}

// Applies to connections accepted from now on; open ones keep their setting.
void TestHttpServer::setKeepAlive(bool keepAlive)
{
    std::lock_guard lock(d->mutex);
    d->keepAlive = keepAlive;
}

int TestHttpServer::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return int(d->requested.size());
}

void TestHttpServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->requested.clear();
    // Only the peaks restart. The running counts stay, since requests still being answered will be
    // subtracted later, and they count towards the next peak.
    d->maxAnswering = 0;
    d->maxAnsweringAll = 0;
}

} // namespace vqtest

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace vqtest {

// What the test server answers for one request.
struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // besides Content-Length / Connection
    bool sendContentLength = true;
    int delayMs = 0;                 // wait before anything is sent
    int dripIntervalMs = 0;          // when > 0: send the body one byte per interval
    qint64 endlessBytes = 0;         // when > 0: after the headers, stream this many bytes of 'x'
    bool neverAnswer = false;        // accept the connection, read the request, send nothing
    bool closeWithoutAnswer = false; // close the connection at once

    static HttpResponse html(const QByteArray& body,
                             const QByteArray& contentType = "text/html; charset=utf-8");
    static HttpResponse redirect(const QByteArray& location, int status = 302);
    static HttpResponse error(int status);
    // The body compressed with gzip, sent with "Content-Encoding: gzip".
    static HttpResponse gzipped(const QByteArray& body,
                                const QByteArray& contentType = "text/html; charset=utf-8");
};

// The bytes compressed as one gzip member.
QByteArray gzipCompress(const QByteArray& data);

struct HttpRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    quint16 clientPort = 0; // the port the request came from: one per connection
    QByteArray header(const QByteArray& name) const; // case-insensitive, empty when missing
};

// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) running on its own thread,
// so that blocking fetches on the test's thread can talk to it. Routes are matched on the
// whole target first, then on the path without the query; anything else answers 404.
class TestHttpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    TestHttpServer();
    // Listening on another loopback address ("127.0.0.2"), a host of its own to a client.
    explicit TestHttpServer(const QString& address);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:PORT" followed by path (which should begin with "/").
    QString url(const QString& path = QStringLiteral("/")) const;

    void setRoute(const QByteArray& target, const HttpResponse& response);
    void setHandler(const QByteArray& target, Handler handler);
    void clearRoutes();

    // Targets requested so far, in order, and how many requests came in.
    QList<QByteArray> requestedTargets() const;
    int requestCount() const;
    // The requests so far, in order, with their headers and client ports.
    QList<HttpRequest> requests() const;
    // The most requests for one Host header value that were ever being answered at once.
    int maxConcurrentRequestsPerHost() const;
    // The most requests, whatever their host, that were ever being answered at once.
    int maxConcurrentRequests() const;
    // Clears the request log and the concurrency count.
    void clearRequests();

    // With keep-alive on, a connection stays open after a response that has a length, for
    // the client's next request, as most servers do; by default every response closes it.
    void setKeepAlive(bool keepAlive);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vqtest

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pages of the polite-fetching benchmark: /page?N, about 45 KB each, the same at every
// request, with an ETag, a Last-Modified time and a Date, answered 304 to a request that
// names them; gzip-compressed for a client that accepts it, connections kept open, and an
// optional delay before each answer (a slow server). The pages are spread over HOSTS
// servers on 127.0.0.1, 127.0.0.2, ... (distinct hosts to a client), page N on server
// N % HOSTS.
//
// Usage: bench_conditional_server PAGES HOSTS DELAY_MS
// Prints one "ADDRESS:PORT" line per server, then for every line read on standard input one
// line "requests R not-modified M bytes B connections C" counted since the line before, until
// standard input closes. Bytes are those the server wrote: status line, headers and body.

#include "TestHttpServer.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace {

const char* const words[] = {"river",  "quill",  "lantern", "harbour", "meadow", "copper", "signal",
                             "garden", "winter", "orchard", "thunder", "velvet", "pepper", "marble",
                             "canyon", "ember",  "glacier", "saffron", "willow", "beacon"};

QByteArray page(int n)
{
    std::mt19937 random{unsigned(n)};
    QByteArray text = "<html><head><title>Page " + QByteArray::number(n) +
                      "</title></head><body>\n<h1>Article " + QByteArray::number(n) + "</h1>\n";
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        text += "<p class=\"body\">";
        for (int word = 0; word < 110; ++word) {
            if (word)
                text += ' ';
            text += words[random() % std::size(words)];
        }
        text += ".</p>\n";
    }
    return text + "</body></html>\n";
}

QByteArray httpDate(const QDateTime& time)
{
    return QLocale::c()
               .toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
               .toLatin1() +
           " GMT";
}

// What the test server writes for a response (its head as it formats it, and the body).
qint64 bytesOf(const vqtest::HttpResponse& response)
{
    qint64 bytes = QByteArray("HTTP/1.1 200 OK\r\n").size();
    for (const auto& [key, value] : response.headers)
        bytes += key.size() + 2 + value.size() + 2;
    bytes +=
        QByteArray("Content-Length: \r\n").size() + QByteArray::number(response.body.size()).size();
    bytes += QByteArray("Connection: keep-alive\r\n\r\n").size();
    if (response.status == 304)
        bytes += QByteArray("Not Modified").size() - QByteArray("OK").size();
    return bytes + response.body.size();
}

struct Counts
{
    std::mutex mutex;
    int requests = 0;
    int notModified = 0;
    qint64 bytes = 0;
    QSet<QPair<int, quint16>> connections; // server, client port
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
    const int hosts = std::max(1, argc > 2 ? std::atoi(argv[2]) : 1);
    const int delayMs = argc > 3 ? std::atoi(argv[3]) : 0;

    const QByteArray modified = httpDate(QDateTime::currentDateTimeUtc().addDays(-1));
    std::vector<QByteArray> plain;
    std::vector<QByteArray> gzipped;
    for (int n = 0; n < pages; ++n) {
        plain.push_back(page(n));
        gzipped.push_back(vqtest::gzipCompress(plain.back()));
    }

    Counts counts;
    std::vector<std::unique_ptr<vqtest::TestHttpServer>> servers;
    for (int h = 0; h < hosts; ++h) {
        const QString address = QStringLiteral("127.0.0.%1").arg(h + 1);
        auto server = std::make_unique<vqtest::TestHttpServer>(address);
        server->setKeepAlive(true);
        server->setHandler("/page", [&, h](const vqtest::HttpRequest& request) {
            const int q = request.target.indexOf('?');
            bool ok = false;
            const int n = q < 0 ? -1 : request.target.mid(q + 1).toInt(&ok);
            vqtest::HttpResponse response;
            if (!ok || n < 0 || n >= pages) {
                response = vqtest::HttpResponse::error(404);
            } else {
                const QByteArray tag = "\"p" + QByteArray::number(n) + "-v1\"";
                const QByteArray askedTag = request.header("If-None-Match");
                const bool same = !askedTag.isEmpty()
                                      ? askedTag.split(',').contains(tag)
                                      : request.header("If-Modified-Since") == modified;
                if (same) {
                    response.status = 304;
                } else if (request.header("Accept-Encoding").contains("gzip")) {
                    response.body = gzipped[size_t(n)];
                    response.headers.append(
                        qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
                    response.headers.append(
                        qMakePair(QByteArray("Vary"), QByteArray("Accept-Encoding")));
                } else {
                    response.body = plain[size_t(n)];
                }
                response.headers.append(
                    qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
                response.headers.append(qMakePair(QByteArray("ETag"), QByteArray(tag)));
                response.headers.append(
                    qMakePair(QByteArray("Last-Modified"), QByteArray(modified)));
                response.headers.append(qMakePair(
                    QByteArray("Date"), QByteArray(httpDate(QDateTime::currentDateTimeUtc()))));
            }
            response.delayMs = delayMs;
            const std::lock_guard lock(counts.mutex);
            ++counts.requests;
            if (response.status == 304)
                ++counts.notModified;
            counts.bytes += bytesOf(response);
            counts.connections.insert({h, request.clientPort});
            return response;
        });
        std::printf("%s:%u\n", qPrintable(address), unsigned(server->port()));
        servers.push_back(std::move(server));
    }
    std::fflush(stdout);
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c != '\n')
            continue;
        const std::lock_guard lock(counts.mutex);
        std::printf("requests %d not-modified %d bytes %lld connections %lld\n", counts.requests,
                    counts.notModified, static_cast<long long>(counts.bytes),
                    static_cast<long long>(counts.connections.size()));
        std::fflush(stdout);
        counts.requests = 0;
        counts.notModified = 0;
        counts.bytes = 0;
        counts.connections.clear();
    }
    return 0;
}

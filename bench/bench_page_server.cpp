// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pages of the --check benchmark: about 45 KB each, with a visit counter, a rotating
// advertisement block and a time stamp that change at every request, around an article
// that stays the same. Serves /page?N on 127.0.0.1, prints the port, and runs until its
// standard input closes. (The test server runs on its own thread; nothing else is needed.)

#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDateTime>

#include <atomic>
#include <cstdio>
#include <random>

namespace {

const char* const words[] = {"river",  "quill",  "lantern", "harbour", "meadow", "copper", "signal",
                             "garden", "winter", "orchard", "thunder", "velvet", "pepper", "marble",
                             "canyon", "ember",  "glacier", "saffron", "willow", "beacon"};
const char* const ads[] = {"Buy copper pans", "Cheap flights to Oslo", "New phones, low prices",
                           "Learn the violin", "Garden tools sale"};

QByteArray article(int n)
{
    std::mt19937 random{unsigned(n)};
    QByteArray text = "<h1>Article " + QByteArray::number(n) + "</h1>\n";
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        text += "<p class=\"body\">";
        for (int word = 0; word < 110; ++word) {
            if (word)
                text += ' ';
            text += words[random() % std::size(words)];
        }
        text += ".</p>\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    QList<QByteArray> articles;
    for (int n = 0; n < pages; ++n)
        articles.append(article(n));

    std::atomic<int> visits = 0;
    vqtest::TestHttpServer server;
    server.setHandler("/page", [&](const vqtest::HttpRequest& request) {
        const int q = request.target.indexOf('?');
        bool ok = false;
        const int n = q < 0 ? -1 : request.target.mid(q + 1).toInt(&ok);
        if (!ok || n < 0 || n >= articles.size())
            return vqtest::HttpResponse::error(404);
        const int visit = ++visits;
        thread_local std::mt19937 random(std::random_device{}());
        QByteArray body =
            "<html><head><title>Page " + QByteArray::number(n) +
            "</title><script>var t = " + QByteArray::number(visit) +
            ";</script></head><body>\n<div id=\"counter\">Visitors: " + QByteArray::number(visit) +
            "</div>\n<!-- ad --><div class=\"ad\">" + ads[random() % std::size(ads)] + ", only " +
            QByteArray::number(10 + random() % 90) + ".99</div><!-- end ad -->\n";
        body += articles.at(n);
        body += "<p>Served at " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) +
                "</p></body></html>\n";
        return vqtest::HttpResponse::html(body);
    });
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    std::fprintf(stderr, "bench_page_server: %d requests\n", visits.load());
    return 0;
}

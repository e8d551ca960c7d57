// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cookies of Vantquill's browser profile as plain fetches see them: kept in a file only
// its owner may read, matched to the address's host, replaced, expired and forgotten; and a
// rendered fetch where no web engine runs.

#include "engine/VQPageFetch.h"
#include "engine/VQSiteCookies.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Puts cookies into the one store behind VQSiteCookies and compares what comes back for an address
// as a list of "name=value" strings. The store outlives each test, so init() empties it first.
// Further tests look at the file and folder on disk, change the file from outside, and catch the
// Cookie header a plain fetch sends to a local server. Unless told otherwise, this helper makes a
// host-only cookie with expiry 0, which the store keeps and does not treat as past.
platform::FetchCookie cookie(const char* name, const char* value, const char* domain,
                             bool hostOnly = true, qint64 expires = 0)
{
    platform::FetchCookie made;
    made.name = name;
    made.value = value;
    made.domain = QString::fromLatin1(domain);
    made.hostOnly = hostOnly;
    made.expiresSecs = expires;
    return made;
}

// Keeps the order the store returned, so comparisons check the order too. Domain, path and expiry
// don't appear in the result.
QByteArrayList names(const QList<platform::FetchCookie>& cookies)
{
    QByteArrayList list;
    for (const platform::FetchCookie& each : cookies)
        list.append(each.name + '=' + each.value);
    return list;
}

} // namespace

class TestVQSiteCookies : public QObject
{
    Q_OBJECT

private slots:
    void init() { VQSiteCookies::clear(); }

    void cookiesMatchTheirHosts()
    {
        const qint64 past = QDateTime::currentSecsSinceEpoch() - 10;
        VQSiteCookies::put(cookie("host", "1", "members.example.com"));
        VQSiteCookies::put(cookie("domain", "2", ".Example.com", false));
        VQSiteCookies::put(cookie("other", "3", "example.org"));
        VQSiteCookies::put(cookie("gone", "4", "members.example.com", true, past));
        // "gone" is missing because its expiry lies ten seconds back, "other" because its domain
        // is a different one.
        QCOMPARE(names(VQSiteCookies::forAddress(QStringLiteral("https://members.example.com/a"))),
                 (QByteArrayList{"host=1", "domain=2"}));
        // The host-only cookie of members.example.com must not reach a sibling host; only the
        // domain cookie does.
        QCOMPARE(names(VQSiteCookies::forAddress(QStringLiteral("http://www.example.com/"))),
                 QByteArrayList{"domain=2"});
        QCOMPARE(names(VQSiteCookies::forAddress(QStringLiteral("http://example.org/"))),
                 QByteArrayList{"other=3"});
        // The path ends in a name that has a cookie, but a file address has no host, so nothing
        // may match.
        QVERIFY(VQSiteCookies::forAddress(QStringLiteral("file:///etc/example.org")).isEmpty());

        // The same name, domain and path: replaced; expired: removed.
        VQSiteCookies::put(cookie("host", "5", "members.example.com"));
        QCOMPARE(names(VQSiteCookies::forAddress(QStringLiteral("http://members.example.com/"))),
                 (QByteArrayList{"host=5", "domain=2"}));
        // Putting a cookie that has already expired is how a site deletes one: the stored cookie
        // of the same identity goes and the new one isn't kept.
        VQSiteCookies::put(cookie("host", "5", "members.example.com", true, past));
        QCOMPARE(names(VQSiteCookies::forAddress(QStringLiteral("http://members.example.com/"))),
                 QByteArrayList{"domain=2"});
        // The value is left empty and the domain is written without dot or capital, yet the cookie
        // stored as ".Example.com" is found. Removal goes by identity, not by value.
        VQSiteCookies::remove(cookie("domain", "", "example.com", false));
        QVERIFY(VQSiteCookies::forAddress(QStringLiteral("http://members.example.com/")).isEmpty());
    }

    // What another process (the window) wrote is read again; the file is its owner's only.
    void theFileIsReadAgainAndPrivate()
    {
        VQSiteCookies::put(cookie("session", "abc", "example.com"));
        const QString path = VQSiteCookies::profileFolder() + QStringLiteral("/Logins.json");
        struct stat status
        {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions to
        // compare.
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        QCOMPARE(::stat(QFile::encodeName(VQSiteCookies::profileFolder()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0700));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // Values are stored as Base64, so the encoded form has to be swapped: "YWJj" becomes
        // "eHl6". Both have four characters, so the file keeps its size and a change can't be
        // noticed from that.
        bytes.replace(QByteArray("abc").toBase64(), QByteArray("xyz").toBase64());
        QTest::qWait(20); // a later modification time
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // The store has already held "abc" in this process, so getting "xyz" shows that it went
        // back to the file instead of answering from memory.
        QCOMPARE(names(VQSiteCookies::forAddress(QStringLiteral("http://example.com/"))),
                 QByteArrayList{"session=xyz"});

        VQSiteCookies::clear();
        QVERIFY(!QFile::exists(path));
        QVERIFY(VQSiteCookies::all().isEmpty());
    }

    // A fetch of a user who never logged in leaves no trace in the application folder.
    void readingMakesNoFolder()
    {
        const QString folder = VQSiteCookies::profileFolder();
        // rmdir succeeds only on a folder that exists and is empty, so this line also requires
        // that clear() in init() left no file behind.
        QVERIFY(QDir().rmdir(folder));
        QVERIFY(VQSiteCookies::forAddress(QStringLiteral("http://example.com/")).isEmpty());
        QVERIFY(VQSiteCookies::all().isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
    }

    void plainFetchSendsTheSiteCookies()
    {
        TestHttpServer server;
        // The starting word makes a handler that never ran show up as "none" in the failure
        // message, distinct from a request without cookies.
        QByteArray sent = "none";
        server.setHandler("/members", [&](const vqtest::HttpRequest& request) {
            sent = request.header("Cookie");
            return HttpResponse::html("members");
        });
        VQSiteCookies::put(cookie("member", "alice", "127.0.0.1"));
        // Numeric hosts must match whole: this address differs from the server's only in its last
        // digit and its cookie must stay behind.
        VQSiteCookies::put(cookie("elsewhere", "bob", "127.0.0.2"));
        QVERIFY(VQPageFetch::fetchPlain(server.url(QStringLiteral("/members"))).text);
        QCOMPARE(sent, QByteArray("member=alice"));
    }

    void renderedFetchWithoutEngineSaysWhy()
    {
        // Nothing needs to listen on this port. The expected failure is RenderFailed and not a
        // connection error, so the missing engine is reported instead of the network.
        const platform::FetchResult result =
            VQPageFetch::fetchRendered(QStringLiteral("http://127.0.0.1:9/"));
        QVERIFY(!result.text);
        QCOMPARE(result.failure.kind, platform::FetchFailure::Kind::RenderFailed);
        QCOMPARE(result.failure.detail, QStringLiteral("no web engine runs in this program"));
    }
};

VQ_TEST_MAIN_CORE(TestVQSiteCookies)
#include "tst_VQSiteCookies.moc"

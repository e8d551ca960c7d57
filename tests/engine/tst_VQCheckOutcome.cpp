// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQCheckCycle.h"
#include "engine/VQCheckOutcome.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcher.h"
#include "engine/VQWatchersWorker.h"

#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"
#include "platform/TextFetch.h"

#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTranslator>

using Kind = platform::FetchFailure::Kind;
using Result = VQCheckOutcome::Result;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// The data tables below keep whole outcomes in a column. QTest::addColumn and QFETCH find a
// column's type through Qt's meta-type system, so the type is declared to it here, at global
// scope, where the macro has to stand.
Q_DECLARE_METATYPE(VQCheckOutcome)

namespace {

// Gives fixed UTC times, so comparisons depend neither on the clock nor on the machine's time
// zone. at(9) is 2024-05-06 09:07:08 UTC, in whole seconds.
QDateTime at(int hour)
{
    return QDateTime(QDate(2024, 5, 6), QTime(hour, 7, 8), Qt::UTC);
}

// Builds a failed outcome with no check run. An empty feed means that the page itself failed; a
// feed address makes the reason name that feed.
VQCheckOutcome failedWith(Kind kind, const QString& detail = {}, int status = 0,
                          const QString& feed = {})
{
    VQCheckOutcome outcome;
    outcome.checkedAt = at(9);
    outcome.result = Result::Failed;
    outcome.failure = {kind, detail, status};
    outcome.failedFeed = feed;
    return outcome;
}

// Leaves the failure and feed fields at their defaults, as fits a result that needs no reason.
VQCheckOutcome endedWith(Result result)
{
    VQCheckOutcome outcome;
    outcome.checkedAt = at(10);
    outcome.result = result;
    return outcome;
}

// The watcher as a list file holds it and read back.
VQWatcher roundTrip(const VQWatcher& watcher)
{
    const QByteArray data = VQWatchersWorker::archiveWatchers({watcher});
    QList<VQWatcherPtr> read;
    QString error;
    // QVERIFY cannot be used in a function that returns a value, so a failed read, or a list of
    // any size but one, gives a blank watcher. The guard also keeps first() from being called on
    // an empty list.
    if (!VQWatchersWorker::unarchiveWatchers(data, &read, &error) || read.size() != 1)
        return VQWatcher::blank();
    return *read.first();
}

} // namespace

// Follows the outcome of a check from the fetch to the watcher, its wording, the list file and the
// log. Some tests run real checks against a local server, while others build outcomes by hand and
// need no fetch. The server, the preference, the logging rules and the list file are shared by the
// whole process, so init() or the test concerned has to put them in a known state.
class TestVQCheckOutcome : public QObject
{
    Q_OBJECT

private:
    // One server answers for all test functions. Its address is only known at run time, so tests
    // build their addresses with url() and don't write them out.
    TestHttpServer m_server;

    QString url(const char* path) const { return m_server.url(QString::fromLatin1(path)); }

private slots:
    void initTestCase()
    {
        // Proxy variables in the environment could send requests for the local server elsewhere.
        // They are unset in both spellings, before the first test function runs.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
    }

    void init()
    {
        // Runs before each test function and each data row. Without it a route such as the 404 for
        // /page, or the checking mechanism 0 set by failedFeedIsNamed(), would carry over into the
        // next test.
        m_server.clearRoutes();
        m_server.clearRequests();
        VQPreferences::setCheckingMechanismPref(2);
    }

    // Takes one watcher through four checks in a row: first content, unchanged, changed, failed.
    // Each step starts from the state the one before it left, so the order cannot be changed. The
    // check returns true only for the first and third.
    void checksRecordTheirOutcome()
    {
        m_server.setRoute("/page", HttpResponse::html("one"));
        VQWatcher watcher(url("/page"), QStringLiteral("Page"));
        QCOMPARE(watcher.lastCheck().result, Result::None);

        // The second taken off leaves room for a check time of coarser precision: a clock read at
        // 12:00:00.900 would otherwise be later than a check time cut to 12:00:00.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QVERIFY(watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, Result::FirstContent);
        QVERIFY(watcher.isNew());
        QVERIFY(watcher.lastCheck().checkedAt.has_value());
        QVERIFY(*watcher.lastCheck().checkedAt >= before);
        // First content counts as an update, so the check time and the update time have to be the
        // same.
        QCOMPARE(watcher.lastCheck().checkedAt, watcher.lastUpdate());

        // The route still serves "one", so this check finds the text it already has and returns
        // false.
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, Result::Unchanged);
        // New until seen or changed, whatever later checks found.
        QVERIFY(watcher.isNew());

        m_server.setRoute("/page", HttpResponse::html("two"));
        QVERIFY(watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, Result::Changed);
        QVERIFY(!watcher.isNew());

        m_server.setRoute("/page", HttpResponse::error(404));
        // Copied before the failing check, so that the comparison below shows the failure did not
        // move the update time.
        const std::optional<QDateTime> lastUpdate = watcher.lastUpdate();
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, Result::Failed);
        QCOMPARE(watcher.lastCheck().failure.kind, Kind::HttpStatus);
        QCOMPARE(watcher.lastCheck().failure.httpStatus, 404);
        QCOMPARE(watcher.lastCheck().text(), QStringLiteral("Failed: HTTP status 404 Not Found"));
        // The change check's own fields stay as they were.
        QCOMPARE(watcher.lastContent(), QStringLiteral("two"));
        QCOMPARE(watcher.lastUpdate(), lastUpdate);
        QCOMPARE(watcher.status(), VQWatcher::StatusUpdated);
    }

    // A first check that gets an empty page has no text to report, so it ends as Unchanged and not
    // as FirstContent, and returns false.
    void emptyFirstPageIsUnchanged()
    {
        m_server.setRoute("/empty", HttpResponse::html({}));
        VQWatcher watcher(url("/empty"));
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, Result::Unchanged);
    }

    void failedFeedIsNamed()
    {
        VQPreferences::setCheckingMechanismPref(0);
        // The link has no scheme, so it has to take http from the page's address before it can
        // equal url("/missing.xml"). No route is set for that path, and the server's 404 for it
        // becomes the failure of the feed, though the page itself loaded.
        m_server.setRoute(
            "/news", HttpResponse::html("<link rel=\"alternate\" type=\"application/rss+xml\" "
                                        "href=\"//127.0.0.1:" +
                                        QByteArray::number(m_server.port()) + "/missing.xml\">"));
        VQWatcher watcher(url("/news"));
        QVERIFY(!watcher.retrieveContentAndCompare());
        const VQCheckOutcome& outcome = watcher.lastCheck();
        QCOMPARE(outcome.result, Result::Failed);
        QCOMPARE(outcome.failedFeed, url("/missing.xml"));
        // reasonText() gives the reason alone; text() puts "Failed: " before it.
        QCOMPARE(
            outcome.reasonText(),
            QStringLiteral("feed failed (%1): HTTP status 404 Not Found").arg(url("/missing.xml")));
    }

    void reasonsReadAsAPersonWould_data()
    {
        QTest::addColumn<VQCheckOutcome>("outcome");
        QTest::addColumn<QString>("text");
        // A default outcome stands for a watcher not checked yet and has an empty text.
        QTest::newRow("never checked") << VQCheckOutcome{} << QString();
        QTest::newRow("unchanged") << endedWith(Result::Unchanged) << QStringLiteral("Unchanged");
        QTest::newRow("changed") << endedWith(Result::Changed) << QStringLiteral("Changed");
        QTest::newRow("first content")
            << endedWith(Result::FirstContent) << QStringLiteral("First content");
        QTest::newRow("name not found")
            << failedWith(Kind::NameNotFound, QStringLiteral("a.invalid"))
            << QStringLiteral("Failed: name not found: a.invalid");
        QTest::newRow("refused") << failedWith(Kind::ConnectionRefused)
                                 << QStringLiteral("Failed: connection refused");
        // The detail is dropped here, because the kind already says everything. The certificate
        // row below keeps its detail, since "TLS failure" alone would not tell what went wrong.
        QTest::newRow("timed out") << failedWith(Kind::TimedOut, QStringLiteral("curl's words"))
                                   << QStringLiteral("Failed: timed out");
        QTest::newRow("certificate")
            << failedWith(Kind::Tls,
                          QStringLiteral("SSL certificate problem: self-signed certificate"))
            << QStringLiteral("Failed: TLS failure: SSL certificate problem: self-signed "
                              "certificate");
        // The words after "HTTP status" come from the detail, which already begins with the code;
        // the number 500 is not printed a second time.
        QTest::newRow("status") << failedWith(Kind::HttpStatus,
                                              QStringLiteral("500 Internal "
                                                             "Server Error"),
                                              500)
                                << QStringLiteral("Failed: HTTP status 500 Internal Server Error");
        // For this kind the detail is the limit in bytes: 20971520 / (1024 * 1024) = 20, shown as
        // 20 MB.
        QTest::newRow("too large") << failedWith(Kind::TooLarge, QStringLiteral("20971520"))
                                   << QStringLiteral("Failed: page larger than the limit of 20 MB");
        QTest::newRow("not a web address")
            << failedWith(Kind::NotWebAddress) << QStringLiteral("Failed: not a web address");
        // With a feed set, the usual reason follows the feed's address, so "timed out" becomes
        // "feed failed (address): timed out".
        QTest::newRow("feed") << failedWith(Kind::TimedOut, {}, 0,
                                            QStringLiteral("http://a.example/feed"))
                              << QStringLiteral(
                                     "Failed: feed failed (http://a.example/feed): timed out");
        // A line break in the detail becomes a space, which keeps the text on one line.
        QTest::newRow("detail with a line break")
            << failedWith(Kind::TransferFailed, QStringLiteral("first\nsecond"))
            << QStringLiteral("Failed: transfer failed: first second");
    }

    void reasonsReadAsAPersonWould()
    {
        QFETCH(VQCheckOutcome, outcome);
        QFETCH(QString, text);
        QCOMPARE(outcome.text(), text);
    }

    // The window shows the outcome in the user's language; scripts get the English words
    // from the same outcome.
    void englishForScriptsTranslatedForPeople()
    {
        // Works only while the translations are built into the test program as a resource, since
        // the path starts with ":/".
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/vantquill/translations/vantquill_de.qm")));
        QVERIFY(QCoreApplication::installTranslator(&german));
        VQCheckOutcome unchanged;
        unchanged.result = VQCheckOutcome::Result::Unchanged;
        VQCheckOutcome refused;
        refused.result = VQCheckOutcome::Result::Failed;
        refused.failure.kind = platform::FetchFailure::Kind::ConnectionRefused;
        // Both lists are filled while the German translator is installed. Filled after its
        // removal, the English list would prove nothing about Language::English.
        const QStringList translated{unchanged.text(), refused.text()};
        const QStringList english{unchanged.text(VQCheckOutcome::Language::English),
                                  refused.text(VQCheckOutcome::Language::English)};
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(translated, (QStringList{QStringLiteral("Unverändert"),
                                          QStringLiteral("Fehlgeschlagen: Verbindung abgelehnt")}));
        QCOMPARE(english, (QStringList{QStringLiteral("Unchanged"),
                                       QStringLiteral("Failed: connection refused")}));
    }

    // The failure rows fill different fields: detail with status, detail alone, feed alone. A
    // field lost in the list file therefore shows up in a row of its own.
    void outcomeRoundTripsThroughTheList_data()
    {
        QTest::addColumn<VQCheckOutcome>("outcome");
        QTest::newRow("unchanged") << endedWith(Result::Unchanged);
        QTest::newRow("changed") << endedWith(Result::Changed);
        QTest::newRow("first content") << endedWith(Result::FirstContent);
        QTest::newRow("status") << failedWith(Kind::HttpStatus, QStringLiteral("404 Not Found"),
                                              404);
        QTest::newRow("certificate")
            << failedWith(Kind::Tls, QStringLiteral("SSL certificate problem: expired"));
        QTest::newRow("feed") << failedWith(Kind::ConnectionRefused, {}, 0,
                                            QStringLiteral("http://a.example/feed.xml"));
    }

    void outcomeRoundTripsThroughTheList()
    {
        QFETCH(VQCheckOutcome, outcome);
        VQWatcher watcher(QStringLiteral("http://a.example/"), QStringLiteral("A"));
        watcher.setLastContent(QStringLiteral("text"));
        // at(3) differs from the check times at(9) and at(10) in the outcomes, so a mix-up of the
        // two dates in the record would be noticed.
        watcher.setLastUpdate(at(3));
        watcher.setStatus(VQWatcher::StatusUpdated);
        watcher.setLastCheck(outcome);
        const VQWatcher read = roundTrip(watcher);
        // Compares the outcome as a whole; the checks after it make sure that storing an outcome
        // leaves the watcher's other values alone.
        QCOMPARE(read.lastCheck(), outcome);
        QCOMPARE(read.url(), watcher.url());
        QCOMPARE(read.title(), watcher.title());
        QCOMPARE(read.lastContent(), watcher.lastContent());
        QCOMPARE(read.lastUpdate(), watcher.lastUpdate());
        QCOMPARE(read.status(), watcher.status());
    }

    // The row "new but seen" is the telling one: the watcher is marked new, but the seen status
    // set afterwards ends that, so nothing new is written or read back.
    void newnessRoundTripsAndEndsWhenSeen_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("readNew");
        QTest::newRow("new and unseen") << true << int(VQWatcher::StatusUpdated) << true;
        QTest::newRow("changed") << false << int(VQWatcher::StatusUpdated) << false;
        QTest::newRow("new but seen") << true << int(VQWatcher::StatusSeen) << false;
    }

    void newnessRoundTripsAndEndsWhenSeen()
    {
        QFETCH(bool, isNew);
        QFETCH(int, status);
        QFETCH(bool, readNew);
        VQWatcher watcher(QStringLiteral("http://a.example/"), QStringLiteral("A"));
        watcher.setLastContent(QStringLiteral("text"));
        watcher.setStatus(VQWatcher::StatusUpdated);
        // The mark has to come before the row's status. Only then does the seen row show that
        // setStatus() clears newness.
        watcher.setNew(isNew);
        watcher.setStatus(status);
        QCOMPARE(watcher.isNew(), readNew);
        // The key is searched for in the raw archive bytes. It is present only for a new watcher,
        // so its absence means not new.
        QCOMPARE(VQWatchersWorker::archiveWatchers({watcher}).contains("VQ_new"), readNew);
        VQWatcher read = roundTrip(watcher);
        QCOMPARE(read.isNew(), readNew);
        QCOMPARE(read.status(), status);
        // Seen, it is no longer new, even when it is marked updated again by hand.
        read.setStatus(VQWatcher::StatusSeen);
        read.setStatus(VQWatcher::StatusUpdated);
        QVERIFY(!read.isNew());
    }

    void neverCheckedWritesNoNewKeys()
    {
        // A watcher that was never checked adds neither outcome key to its record, so its record
        // keeps the form it had before outcomes were stored.
        const VQWatcher watcher(QStringLiteral("http://a.example/"), QStringLiteral("A"));
        const QByteArray data = VQWatchersWorker::archiveWatchers({watcher});
        QVERIFY(!data.contains("VQ_lastCheck"));
        QVERIFY(!data.contains("VQ_lastOutcome"));
        VQWatcher unchanged = watcher;
        // A good result writes its outcome but no reason; that key belongs to failures.
        unchanged.setLastCheck(endedWith(Result::Unchanged));
        const QByteArray more = VQWatchersWorker::archiveWatchers({unchanged});
        QVERIFY(more.contains("VQ_lastOutcome"));
        QVERIFY(!more.contains("VQ_failureReason"));
    }

    void recordWithoutTheKeysLoads()
    {
        // A record as lists were written before: the five keys only.
        platform::KeyedArchiver archiver;
        // The archiver calls the function once for each record, here once, and the keys encoded
        // inside it belong to that record. VQ_version is encoded outside it and so stands beside
        // the array.
        archiver.encodeObjectArray(
            QStringLiteral("MR_watchersArray"), 1,
            {QStringLiteral("VQWatcher"), QStringLiteral("NSObject")}, [&](qsizetype) {
                archiver.encodeString(QStringLiteral("old"), QStringLiteral("VQ_lastContent"));
                archiver.encodeDate(at(1), QStringLiteral("VQ_lastUpdate"));
                archiver.encodeString(QStringLiteral("Old"), QStringLiteral("VQ_title"));
                archiver.encodeString(QStringLiteral("http://o.example/"),
                                      QStringLiteral("VQ_url"));
                archiver.encodeInt32(-1, QStringLiteral("VQ_status"));
            });
        archiver.encodeInt32(100, QStringLiteral("VQ_version"));
        QList<VQWatcherPtr> read;
        QString error;
        // Starts at -1 so that the 0 expected below can only come from the call itself.
        int skipped = -1;
        QVERIFY(
            VQWatchersWorker::unarchiveWatchers(archiver.encodedData(), &read, &error, &skipped));
        QCOMPARE(skipped, 0);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first()->title(), QStringLiteral("Old"));
        QCOMPARE(read.first()->status(), -1);
        // Updated before newness was kept: shown as changed, as it always was.
        QVERIFY(!read.first()->isNew());
        // With no outcome keys the outcome equals a default one: result None and no check time.
        QCOMPARE(read.first()->lastCheck(), VQCheckOutcome{});
    }

    void unknownCodesFromALaterVersionStillRead()
    {
        platform::KeyedArchiver archiver;
        archiver.encodeObjectArray(
            QStringLiteral("MR_watchersArray"), 2,
            {QStringLiteral("VQWatcher"), QStringLiteral("NSObject")}, [&](qsizetype i) {
                archiver.encodeString(QStringLiteral("http://o.example/"),
                                      QStringLiteral("VQ_url"));
                archiver.encodeDate(at(2), QStringLiteral("VQ_lastCheck"));
                // Record 0 has an outcome code the reader does not know. Record 1 has a known
                // outcome, "failed", with an unknown reason, so each fallback is tested apart from
                // the other.
                archiver.encodeString(i == 0 ? QStringLiteral("looked-sideways")
                                             : QStringLiteral("failed"),
                                      QStringLiteral("VQ_lastOutcome"));
                archiver.encodeString(QStringLiteral("quantum-noise"),
                                      QStringLiteral("VQ_failureReason"));
            });
        QList<VQWatcherPtr> read;
        QString error;
        QVERIFY(VQWatchersWorker::unarchiveWatchers(archiver.encodedData(), &read, &error));
        QCOMPARE(read.size(), 2);
        // An unknown outcome reads as None and an unknown reason as TransferFailed. Neither drops
        // the record or makes the whole list fail to load.
        QCOMPARE(read[0]->lastCheck().result, Result::None);
        QCOMPARE(read[1]->lastCheck().result, Result::Failed);
        QCOMPARE(read[1]->lastCheck().failure.kind, Kind::TransferFailed);
        QCOMPARE(read[1]->lastCheck().checkedAt, std::optional<QDateTime>(at(2)));
    }

    // Runs a whole cycle over three watchers, one that loads and two that fail in different ways,
    // and compares what the callback receives with what the log holds.
    void cycleReportsAndLogsEachFailure()
    {
        m_server.setRoute("/fine", HttpResponse::html("fine"));
        m_server.setRoute("/gone", HttpResponse::error(410));
        QFile::remove(vqtest::watchersPath());
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        {
            // The list is changed under the worker's lock, and the block ends before run(), so the
            // cycle does not start while this thread still holds it.
            const std::lock_guard guard(worker.lock());
            // Empties whatever list the worker started with, so that the indexes 0 to 2 below
            // belong to the three watchers inserted here.
            while (worker.watchersCount() > 0)
                worker.removeWorkerAtIndex(0);
            worker.insertWatcher(std::make_shared<VQWatcher>(url("/fine"), QStringLiteral("Fine")),
                                 0);
            worker.insertWatcher(
                std::make_shared<VQWatcher>(url("/gone"), QStringLiteral("Gone\nfor good")), 1);
            worker.insertWatcher(
                std::make_shared<VQWatcher>(QStringLiteral("no address"), QStringLiteral("Typo")),
                2);
        }
        QStringList failures;
        VQCheckCycle::Callbacks callbacks;
        callbacks.didFail = [&](const VQWatcherPtr&, const QString& title, const QString& address,
                                const VQCheckOutcome& outcome) {
            failures << title + QLatin1Char('|') + address + QLatin1Char('|') +
                            outcome.reasonText();
        };
        platform::LogCapture log;
        // The count is 1 because only /fine brought something new, its first content; the two
        // failures are not counted.
        QCOMPARE(VQCheckCycle::run(worker, callbacks), 1);
        // The callback gets the title as it is, line break included, in the order of the list.
        QCOMPARE(
            failures,
            QStringList({QStringLiteral("Gone\nfor good|%1|HTTP status 410 Gone").arg(url("/gone")),
                         QStringLiteral("Typo|no address|not a web address")}));
        // In the log the title "Gone\nfor good" becomes "Gone for good", so each failure takes
        // exactly one line.
        QCOMPARE(log.lines(),
                 QStringList({QStringLiteral("Check failed: Gone for good <%1>: HTTP status 410 "
                                             "Gone")
                                  .arg(url("/gone")),
                              QStringLiteral("Check failed: Typo <no address>: not a web "
                                             "address")}));
        const std::lock_guard guard(worker.lock());
        QCOMPARE(worker.watcherAtIndex(0)->lastCheck().result, Result::FirstContent);
        QCOMPARE(worker.watcherAtIndex(1)->lastCheck().result, Result::Failed);
    }

    void loggingCategoryCanSilenceFailures()
    {
        // Turns off the warnings of the vantquill.check category, which is where logFailure()
        // writes.
        QLoggingCategory::setFilterRules(QStringLiteral("vantquill.check.warning=false"));
        platform::LogCapture log;
        VQCheckCycle::logFailure(QStringLiteral("T"), QStringLiteral("u"),
                                 failedWith(Kind::TimedOut));
        // Filter rules hold for the whole process. They are cleared before QVERIFY, which leaves
        // the function when it fails and would otherwise keep failures silent in later tests.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(log.lines().isEmpty());
        // The same call now logs its line, which shows that the silence came from the rule and not
        // from the capture.
        VQCheckCycle::logFailure(QStringLiteral("T"), QStringLiteral("u"),
                                 failedWith(Kind::TimedOut));
        QCOMPARE(log.lines(), QStringList(QStringLiteral("Check failed: T <u>: timed out")));
    }
};

// The class has Q_OBJECT and is declared in a source file, so the output of moc has to be included
// below it.
VQ_TEST_MAIN_CORE(TestVQCheckOutcome)
#include "tst_VQCheckOutcome.moc"

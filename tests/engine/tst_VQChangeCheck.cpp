// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQKnownFeeds.h"
#include "engine/VQListLimits.h"
#include "engine/VQLocalFileWatchers.h"
#include "engine/VQPageReducer.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcher.h"

#include "platform/KeyedArchive.h"
#include "platform/PreferencesStore.h"
#include "platform/TextFetch.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDateTime>
#include <QProcess>
#include <QScopeGuard>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>

using vqtest::HttpRequest;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Runs a watcher's check end to end against a local HTTP server and compares what the watcher
// keeps afterwards: text, digest, status, time, validators and outcome. The first tests call the
// text reductions directly; later ones serve a page, check it through checkOnce or a watcher of
// their own, often change the route and check again. The checking mechanism decides the path: 0
// follows feeds and site rules and drops digits, 1 filters adverts, 2 keeps the text as it came.
// Rules tied to real host names are reached by sending those hosts to the local server. The
// empty() helper gives the empty but non-null string that many expectations need.
QString empty()
{
    return QString(QLatin1String(""));
}

} // namespace

// One server lives for the whole class, with its routes and request log emptied before each test.
// The mechanism preference is not put back between tests, so a test whose result depends on it
// sets it first, mostly through checkOnce.
class TestVQChangeCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHttpServer> m_server;
    // Not owned: it points at an entry of the known-feed list. It stays null when no row
    // qualifies, and the tests that need it then skip.
    const VQKnownFeed* m_row = nullptr; // a plain known-feed row served by the test server

    QString url(const char* path) const { return m_server->url(QString::fromLatin1(path)); }
    QByteArray portText() const { return QByteArray::number(m_server->port()); }

    // Serving the same path again replaces the body, which is how tests change a page between two
    // checks.
    void serve(const QByteArray& path, const QByteArray& body)
    {
        m_server->setRoute(path, HttpResponse::html(body));
    }

    // A watcher of path checked once with mechanism; answers the change and the watcher.
    std::pair<bool, VQWatcher> checkOnce(const QString& address, int mechanism)
    {
        // Set before the check, which takes its mechanism from this stored preference and not from
        // an argument.
        VQPreferences::setCheckingMechanismPref(mechanism);
        VQWatcher watcher(address, QStringLiteral("Title"));
        const bool changed = watcher.retrieveContentAndCompare();
        // The pair holds a copy made after the check, so it carries the content, status, digest
        // and validators of that check. Callers go on checking with the copy.
        return {changed, watcher};
    }

    // The first row whose key is a bare host, whose feed is plain http on its own path and
    // which is the first row to match the short address of its key.
    const VQKnownFeed* pickPlainRow() const
    {
        const QList<VQKnownFeed>& rows = VQKnownFeeds::rss_array();
        for (const VQKnownFeed& row : rows) {
            const QUrl feed(row.feed);
            // Keys with a path or query would not form the address built below, and the four named
            // hosts have rules of their own. The feed must be http without an explicit port
            // because the redirections set up in initTestCase name port 80. A feed path of at
            // least three characters cannot collide with "/" and "/x", which
            // knownFeedMatchesByLength serves as pages.
            if (row.key.contains(QLatin1Char('/')) || row.key.contains(QLatin1Char('?')) ||
                row.key != row.key.toLower() || row.key.contains(QLatin1String("slashdot.org")) ||
                row.key.contains(QLatin1String("maccentral.com")) ||
                row.key.contains(QLatin1String("macworld.com")) ||
                row.key.contains(QLatin1String("versiontracker.com")) ||
                feed.scheme() != QLatin1String("http") || feed.port() != -1 ||
                feed.path().size() < 3)
                continue;
            const QString address = QStringLiteral("http://www.%1/").arg(row.key);
            const VQKnownFeed* first = nullptr;
            // Repeats the lookup's matching rule in table order: the address contains the key,
            // ignoring case, and is fewer than 13 characters longer than it.
            for (const VQKnownFeed& other : rows)
                if (address.contains(other.key, Qt::CaseInsensitive) &&
                    address.size() < other.key.size() + 13) {
                    first = &other;
                    break;
                }
            // A row shadowed by an earlier match would never have its own feed asked for, so it is
            // passed over even if it is otherwise plain.
            if (first == &row)
                return &row;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The server comes first because its port goes into the redirections.
        m_server = std::make_unique<TestHttpServer>();
        const QString target = QStringLiteral(":127.0.0.1:%1").arg(m_server->port());
        QStringList connectTo{QStringLiteral("www.maccentral.com:80") + target,
                              QStringLiteral("www.macworld.com:80") + target,
                              QStringLiteral("www.versiontracker.com:80") + target,
                              QStringLiteral("www.slashdot.org:80") + target};
        // The feed may live on another host than the site, so the feed's own host is redirected as
        // well.
        for (const VQKnownFeed& row : VQKnownFeeds::rss_array())
            if (row.key == QLatin1String("slashdot.org"))
                connectTo << QUrl(row.feed).host() + QStringLiteral(":80") + target;
        // Picked before the list is handed over, since both the site and the feed of the row need
        // an entry in it.
        m_row = pickPlainRow();
        if (m_row) {
            connectTo << QStringLiteral("www.%1:80").arg(m_row->key) + target;
            connectTo << QUrl(m_row->feed).host() + QStringLiteral(":80") + target;
        }
        platform::setFetchConnectTo(connectTo);
    }

    // The redirections are set for the process, not for a watcher, so they are cleared at the end.
    void cleanupTestCase() { platform::setFetchConnectTo({}); }

    // Runs before each test and each data row. The tests that look into the request log rely on
    // finding nothing from an earlier row there.
    void init()
    {
        m_server->clearRoutes();
        m_server->clearRequests();
    }

    // ---- The text steps ------------------------------------------------------------------

    void filterFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("beginning");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("expected");
        const QString img = QStringLiteral("<img");
        const QString gt = QStringLiteral(">");
        // A cut runs from the beginning marker through the ending marker, and whitespace right
        // after it goes too. In "a <img x> b" the blank before the tag stays and the one after it
        // goes, which leaves "a b".
        QTest::newRow("two adjacent tags") << "a<img src=1><img src=2>b" << img << gt << "ab";
        QTest::newRow("tag in capitals") << "a<IMG SRC=x>b" << img << gt << "ab";
        QTest::newRow("blank after a removed tag dropped") << "a <img x> b" << img << gt << "a b";
        // Whitespace at the start of the text is dropped even when no marker follows, while the
        // next row shows that whitespace at the end stays.
        QTest::newRow("leading whitespace dropped") << " \t\n text" << img << gt << "text";
        QTest::newRow("no marker: unchanged") << "plain\ntext " << img << gt << "plain\ntext ";
        QTest::newRow("unterminated tag runs to the end") << "a<img b c" << img << gt << "a";
        QTest::newRow("beginning at the very end") << "text<img" << img << gt << "text";
        QTest::newRow("ending at the very end") << "text<img x>" << img << gt << "text";
        // Without an ending marker the cut takes the rest of the text, further tags included.
        QTest::newRow("no ending marker") << "x<!-- ad one<p>two"
                                          << "<!-- ad"
                                          << "<!-- end ad"
                                          << "x";
        // The ending is looked for after the beginning marker. Otherwise the first marker would
        // match as its own end and "x" would survive.
        QTest::newRow("same marker begins and ends") << "<!-- Ad -->x<!-- Ad -->y"
                                                     << "<!-- Ad -->"
                                                     << "<!-- Ad -->"
                                                     << "y";
        QTest::newRow("empty text") << empty() << img << gt << empty();
        QTest::newRow("whitespace only") << " \n\t " << img << gt << empty();
        // A size at which work that grows with the square of the number of tags would show as a
        // very slow test.
        QTest::newRow("a hundred thousand tags")
            << QStringLiteral("a") + QStringLiteral("<img src=x>").repeated(100000) +
                   QStringLiteral("b")
            << img << gt << "ab";
        QTest::newRow("non-ASCII around the tag")
            << QString::fromUtf8("café<img é>naïve") << img << gt << QString::fromUtf8("cafénaïve");
        // A combining mark belongs to the character before it, so "<" or "g" with a mark is
        // no part of a marker.
        QTest::newRow("mark after the opening: no tag")
            << QStringLiteral("a<\u0301img x>b") << img << gt << QStringLiteral("a<\u0301img x>b");
        QTest::newRow("mark after the last letter: no tag")
            << QStringLiteral("a<img\u0301 x>b") << img << gt << QStringLiteral("a<img\u0301 x>b");
        // Skipping whitespace goes by single code units, unlike marker matching: the blank is
        // dropped although a mark follows it, and the mark itself is kept.
        QTest::newRow("mark on the blank after a tag stays")
            << QStringLiteral("a<img x> \u0301b") << img << gt << QStringLiteral("a\u0301b");
        // The sharp s folds to "ss", so the six characters "Straße" match the seven of "strasse".
        // The length of the cut must therefore come from the match and not from the marker.
        // Removing "Straße y<" leaves "x z".
        QTest::newRow("sharp s matches ss ignoring case")
            << QStringLiteral("x Stra\u00DFe y<z") << "strasse"
            << "<"
            << "x z";
        QTest::newRow("fifty thousand openings with a mark")
            << QStringLiteral("<\u0301").repeated(50000) << img << gt
            << QStringLiteral("<\u0301").repeated(50000);
        // U+0958 has a canonical decomposition into two characters. It is expected back as the one
        // it was, so the text must not be normalised on the way.
        QTest::newRow("Hindi around the tag")
            << QStringLiteral("\u092A\u094D\u0930<img x>\u0958") << img << gt
            << QStringLiteral("\u092A\u094D\u0930\u0958");
    }

    void filterFromString()
    {
        QFETCH(QString, text);
        QFETCH(QString, beginning);
        QFETCH(QString, ending);
        QFETCH(QString, expected);
        const QString result = VQWatcher::filterFromString(text, beginning, ending);
        QCOMPARE(result, expected);
        // QCOMPARE takes a null and an empty QString as equal, so this needs a check of its own. A
        // watcher's null content means that nothing was ever fetched.
        QVERIFY(!result.isNull());
    }

    void filterNumbersFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank after digits dropped") << "abc 123 def"
                                                    << "abc def";
        // The blank before 12 stays, the blanks after 12 and after 34 go with their digits, and "a
        // b" is left.
        QTest::newRow("two runs and their blank vanish") << "a 12 34 b"
                                                         << "a b";
        QTest::newRow("leading whitespace dropped") << "  12ab"
                                                    << "ab";
        QTest::newRow("digits only") << "2026" << empty();
        // Nothing follows the digit, so the blank before it remains as the last character.
        QTest::newRow("digits at the end") << "page 7"
                                           << "page ";
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("x\u0661\u0662y") << "xy";
        QTest::newRow("full-width digits") << QString::fromUtf8("x\uff11y") << "xy";
        // This digit takes two UTF-16 units, a surrogate pair, and neither unit is a digit by
        // itself. The digits of the rows above are single units.
        QTest::newRow("digit outside the BMP stays")
            << QString::fromUtf8("x\U0001D7CEy") << QString::fromUtf8("x\U0001D7CEy");
        QTest::newRow("empty") << empty() << empty();
        QTest::newRow("whitespace only") << " \n " << empty();
        QTest::newRow("Devanagari digits") << QStringLiteral("x\u0968\u0966y") << "xy";
        QTest::newRow("digits after a combining mark")
            << QStringLiteral("e\u0301 12 x") << QStringLiteral("e\u0301 x");
    }

    void filterNumbersFromString()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(VQWatcher::filterNumbersFromString(text), expected);
    }

    void stripAdComments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The cut starts at the advert's opening and stops just before the "-->" of the following
        // comment. That closing mark therefore stays in the result: "A" and then "-->C".
        QTest::newRow("banner comment cut up to the next comment's end")
            << "A<!-- top banner -->B<!-- plain -->C"
            << "A-->C";
        QTest::newRow("no comments") << "plain <b>text</b>"
                                     << "plain <b>text</b>";
        // The word counts as an advert when a blank stands before it, and here it touches the
        // opening.
        QTest::newRow("ad without a blank is no advertisement") << "x<!--advert-->y"
                                                                << "x<!--advert-->y";
        QTest::newRow("ad comment ignoring case") << "x<!-- AD -->y<!-- z -->w"
                                                  << "x-->w";
        // With no later comment to stop at, the cut takes the text after the advert as well, so
        // "y" is lost.
        QTest::newRow("ad comment last runs to the end") << "x<!-- ad here -->y"
                                                         << "x";
        QTest::newRow("unterminated ad comment") << "x<!-- banner y"
                                                 << "x";
        QTest::newRow("unterminated plain comment") << "a<!--<!--<!--"
                                                    << "a<!--<!--<!--";
        // The second advert only serves as the end of the first cut and is used up by it. The scan
        // goes on after its "-->", so the plain comment that follows keeps both its text and its
        // closing mark.
        QTest::newRow("cuts one after another") << "a<!-- ad1 -->b<!-- ad2 -->c<!-- x -->d"
                                                << "a-->c<!-- x -->d";
        QTest::newRow("plain comment before an ad comment") << "a<!-- x -->b<!-- ad -->c<!-- y -->d"
                                                            << "a<!-- x -->b-->d";
        // The cut leaves "<!-" directly before "--> ad", which together read as a new opening with
        // an advert word after it. The expected text shows that such a joined opening is not taken
        // as one.
        QTest::newRow("comment opened across a cut") << "q<!-<!-- banner -->y<!-- z --> ad -->w"
                                                     << "q<!---> ad -->w";
        // Whitespace alone after the last comment survives the cut, whereas the "y" two kinds of
        // row above did not.
        QTest::newRow("whitespace after the last comment stays") << "x<!-- top banner -->\n"
                                                                 << "x\n";
        QTest::newRow("empty") << empty() << empty();
        // In each repetition the cut begins at the first comment and ends before the closing mark
        // of the second, so "<p>s</p>-->" remains ten thousand times.
        QTest::newRow("ten thousand ad comments")
            << QStringLiteral("<p>s</p><!-- banner -->a<!-- /banner -->").repeated(10000)
            << QStringLiteral("<p>s</p>-->").repeated(10000);
        QTest::newRow("fifty thousand unterminated comments")
            << QStringLiteral("<!--").repeated(50000) << QStringLiteral("<!--").repeated(50000);
        // The mark joins the last dash of the opening, so the first comment is none, and the plain
        // comment after it gives no reason to cut.
        QTest::newRow("opening with a mark is no comment")
            << QStringLiteral("x<!--\u0301 ad -->y<!-- z -->w")
            << QStringLiteral("x<!--\u0301 ad -->y<!-- z -->w");
        QTest::newRow("mark on the blank after the cut stays")
            << QStringLiteral("x<!-- ad -->a<!-- b --> \u0301y") << QStringLiteral("x--> \u0301y");
        // Each cut sends the scan back over the blanks after the first comment.
        QTest::newRow("long blanks before many ad comments")
            << QStringLiteral("<!-- x -->") + QString(20000, QLatin1Char(' ')) +
                   QStringLiteral("<!-- ad --><!-- z -->").repeated(2000)
            << QStringLiteral("<!-- x -->") + QString(20000, QLatin1Char(' ')) +
                   QStringLiteral("-->").repeated(2000);
    }

    void stripAdComments()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(VQPageReducer::stripAdComments(text), expected);
    }

    // ---- The check -------------------------------------------------------------------------

    void mechanisms_data()
    {
        QTest::addColumn<int>("mechanism");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        const QByteArray page = "<html>12 <img src=a.gif> x<!-- top banner -->y<!-- z -->!</html>";
        // Removing the image and the blank after it gives "12 x", the advert cut gives "x-->!",
        // and the digit step then takes "12 " as well. The filtered row lacks that last step and
        // so keeps the 12.
        QTest::newRow("site-aware") << 0 << page << "<html>x-->!</html>";
        QTest::newRow("filtered keeps digits") << 1 << page << "<html>12 x-->!</html>";
        QTest::newRow("plain keeps everything") << 2 << page << QString::fromLatin1(page);
        // Values outside 0 to 2 are accepted: those below zero act like 1, and those above two
        // like 2.
        QTest::newRow("negative filters too") << -1 << page << "<html>12 x-->!</html>";
        QTest::newRow("above two is plain") << 7 << page << QString::fromLatin1(page);
    }

    void mechanisms()
    {
        QFETCH(int, mechanism);
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        serve("/page", page);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        auto [changed, watcher] = checkOnce(url("/page"), mechanism);
        QVERIFY(changed);
        QCOMPARE(watcher.lastContent(), expected);
        QCOMPARE(watcher.status(), VQWatcher::StatusUpdated);
        QVERIFY(watcher.lastUpdate().has_value());
        // A second of slack on each side lets a stamp pass that was stored without its fraction.
        QVERIFY(*watcher.lastUpdate() >= before.addSecs(-1));
        QVERIFY(*watcher.lastUpdate() <= QDateTime::currentDateTimeUtc().addSecs(1));
    }

    void counterChange_data()
    {
        QTest::addColumn<int>("mechanism");
        QTest::addColumn<bool>("reported");
        QTest::newRow("site-aware ignores counters") << 0 << false;
        QTest::newRow("filtered sees counters") << 1 << true;
        QTest::newRow("plain sees counters") << 2 << true;
    }

    void counterChange()
    {
        QFETCH(int, mechanism);
        QFETCH(bool, reported);
        // Without digits both versions of the page reduce to "<p>visitors: </p><p>news</p>", so
        // mechanism 0 sees no change from 1041 to 1042.
        serve("/count", "<p>visitors: 1041</p><p>news</p>");
        auto [changed, watcher] = checkOnce(url("/count"), mechanism);
        QVERIFY(changed);
        watcher.setStatus(VQWatcher::StatusSeen);
        serve("/count", "<p>visitors: 1042</p><p>news</p>");
        QCOMPARE(watcher.retrieveContentAndCompare(), reported);
    }

    void advertChange_data()
    {
        QTest::addColumn<int>("mechanism");
        QTest::addColumn<bool>("reported");
        QTest::newRow("site-aware ignores adverts") << 0 << false;
        QTest::newRow("filtered ignores adverts") << 1 << false;
        QTest::newRow("plain sees adverts") << 2 << true;
    }

    void advertChange()
    {
        QFETCH(int, mechanism);
        QFETCH(bool, reported);
        // Only the image's name and the script's number differ between the two versions. Both sit
        // inside elements that the filters remove, so mechanisms 0 and 1 compare equal texts.
        serve("/ad", "<p>news</p><img src=\"ad1.gif\"><script>rotate(1)</script>");
        auto [changed, watcher] = checkOnce(url("/ad"), mechanism);
        QVERIFY(changed);
        serve("/ad", "<p>news</p><img src=\"ad2.gif\"><script>rotate(2)</script>");
        QCOMPARE(watcher.retrieveContentAndCompare(), reported);
    }

    void unchangedLeavesStatusAndTime_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("seen stays seen") << VQWatcher::StatusSeen;
        QTest::newRow("updated stays updated") << VQWatcher::StatusUpdated;
    }

    void unchangedLeavesStatusAndTime()
    {
        QFETCH(int, status);
        serve("/same", "<p>same</p>");
        auto [changed, watcher] = checkOnce(url("/same"), 0);
        QVERIFY(changed);
        // A time far in the past, so that a check which wrongly stamped the present would be
        // noticed.
        const QDateTime stamp = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        watcher.setLastUpdate(stamp);
        watcher.setStatus(status);
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.status(), status);
        QCOMPARE(watcher.lastUpdate(), std::optional<QDateTime>(stamp));
        QCOMPARE(watcher.lastContent(), QStringLiteral("<p>same</p>"));
    }

    // The stored text is capped; the comparison is not. A record written before the digest
    // (none stored) compares its kept text once and takes the digest then.
    void changesPastTheStoredTextAreSeen_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("withDigest");
        QTest::addColumn<bool>("changed");
        // Twice the cap of 100 characters set in the test, so the paragraphs appended to it lie
        // wholly outside the stored text.
        const QByteArray start(200, 'a');
        QTest::newRow("change in the last paragraph")
            << start + "<p>old end</p>" << start + "<p>new end</p>" << true << true;
        QTest::newRow("same long page")
            << start + "<p>end</p>" << start + "<p>end</p>" << true << false;
        QTest::newRow("change inside the kept start") << "b" + start + "<p>end</p>"
                                                      << "c" + start + "<p>end</p>" << true << true;
        // With no digest to compare, the kept 100 characters decide, and they are equal. The
        // changed end goes unreported this once.
        QTest::newRow("record without a digest, same kept start")
            << start + "<p>old end</p>" << start + "<p>new end</p>" << false << false;
        QTest::newRow("record without a digest, kept start changed")
            << "b" + start << "c" + start << false << true;
    }

    void changesPastTheStoredTextAreSeen()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, withDigest);
        QFETCH(bool, changed);
        VQListLimits limits;
        limits.maxStoredContentLength = 100;
        VQListLimits::overrideForTesting(limits);
        // Runs on each way out, including the early return of a failed comparison, so the small
        // cap does not reach later tests.
        const auto restore = qScopeGuard([] { VQListLimits::overrideForTesting({}); });
        serve("/long", before);
        // Mechanism 2 keeps the text as served, so the expected content and digest can be worked
        // out from the raw bytes.
        auto [first, watcher] = checkOnce(url("/long"), 2);
        QVERIFY(first);
        // The text is cut to the cap while the digest on the next line covers the whole page. The
        // two must not be derived from one another.
        QCOMPARE(watcher.lastContent(), QString::fromLatin1(before.left(100)));
        QCOMPARE(watcher.contentDigest(), VQWatcher::digestOfText(QString::fromLatin1(before)));
        if (!withDigest)
            watcher.setContentDigest(QString());
        watcher.setStatus(VQWatcher::StatusSeen);
        serve("/long", after);
        QCOMPARE(watcher.retrieveContentAndCompare(), changed);
        QCOMPARE(watcher.status(), changed ? VQWatcher::StatusUpdated : VQWatcher::StatusSeen);
        // On an unchanged result the old text stays, although the digest below already belongs to
        // the newly fetched page.
        QCOMPARE(watcher.lastContent(), QString::fromLatin1((changed ? after : before).left(100)));
        QCOMPARE(watcher.contentDigest(), VQWatcher::digestOfText(QString::fromLatin1(after)));
        // Once the digest is there, the tail counts from then on.
        serve("/long", after + "<p>more</p>");
        // The addition lies past the cap, so the digest is what reveals it. This also holds for
        // the row that began without one.
        QVERIFY(watcher.retrieveContentAndCompare());
    }

    void fetchFailureLeavesEveryField_data()
    {
        QTest::addColumn<bool>("withContent");
        QTest::newRow("new watcher") << false;
        QTest::newRow("checked before") << true;
    }

    // A failed fetch must look like no check at all in these fields. Both rows are needed, since a
    // new watcher has null content and no update time that could be filled in by mistake.
    void fetchFailureLeavesEveryField()
    {
        QFETCH(bool, withContent);
        VQPreferences::setCheckingMechanismPref(0);
        m_server->setRoute("/gone", HttpResponse::error(500));
        VQWatcher watcher(url("/gone"), QStringLiteral("Gone"));
        const QDateTime stamp = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        if (withContent) {
            watcher.setLastContent(QStringLiteral("old"));
            watcher.setLastUpdate(stamp);
            watcher.setStatus(VQWatcher::StatusUpdated);
        }
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.url(), url("/gone"));
        QCOMPARE(watcher.title(), QStringLiteral("Gone"));
        // Tests for null rather than empty: a watcher that was never fetched successfully must
        // stay distinguishable from one whose page was empty.
        QCOMPARE(watcher.lastContent().isNull(), !withContent);
        if (withContent) {
            QCOMPARE(watcher.lastContent(), QStringLiteral("old"));
            QCOMPARE(watcher.lastUpdate(), std::optional<QDateTime>(stamp));
            QCOMPARE(watcher.status(), VQWatcher::StatusUpdated);
        } else {
            QVERIFY(!watcher.lastUpdate());
            QCOMPARE(watcher.status(), VQWatcher::StatusSeen);
        }
    }

    void emptyPagesReduceToEmpty_data()
    {
        QTest::addColumn<int>("mechanism");
        QTest::addColumn<QByteArray>("page");
        // Whitespace at the start of a text is dropped by the filters, so a page of whitespace
        // alone reduces to nothing. The plain row uses an empty body because that mechanism would
        // keep whitespace.
        QTest::newRow("empty body, site-aware") << 0 << QByteArray();
        QTest::newRow("empty body, plain") << 2 << QByteArray();
        QTest::newRow("whitespace only, site-aware") << 0 << QByteArray(" \r\n\t ");
        QTest::newRow("whitespace only, filtered") << 1 << QByteArray("\n\n");
    }

    void emptyPagesReduceToEmpty()
    {
        QFETCH(int, mechanism);
        QFETCH(QByteArray, page);
        serve("/empty", page);
        auto [changed, watcher] = checkOnce(url("/empty"), mechanism);
        // An empty result equals the empty content a new watcher starts from.
        QVERIFY(!changed);
        // The content goes from null to empty although no change is reported. The page has been
        // fetched, and a null here would say that it had not.
        QVERIFY(!watcher.lastContent().isNull());
        QCOMPARE(watcher.lastContent(), empty());
        QVERIFY(!watcher.lastUpdate());
        QCOMPARE(watcher.status(), VQWatcher::StatusSeen);
    }

    // A file: address is read only where the user set it in the edit sheet (approved for this
    // watcher and this address), and then only its digest is kept, never the file's text.
    void fileAddressOfTheWatcher_data()
    {
        // The watcher is "w1" in each row. Reading requires that the approved identifier and the
        // approved address both match; each of the last two rows breaks one of them.
        QTest::addColumn<QString>("approvedIdentifier");
        QTest::addColumn<bool>("approvedThisAddress");
        QTest::addColumn<bool>("read");
        QTest::newRow("set in the edit sheet") << QStringLiteral("w1") << true << true;
        QTest::newRow("came with the list") << QString() << false << false;
        QTest::newRow("approved for another watcher") << QStringLiteral("w2") << true << false;
        QTest::newRow("approved for another address") << QStringLiteral("w1") << false << false;
    }

    void fileAddressOfTheWatcher()
    {
        QFETCH(QString, approvedIdentifier);
        QFETCH(bool, approvedThisAddress);
        QFETCH(bool, read);
        // Each row has a folder of its own, so an approval made by an earlier row names another
        // path and cannot let this one through.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        // The file closes, and so flushes, when the lambda returns, before the watcher reads it.
        const auto writePage = [&](const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        writePage("<p>local 42</p>");
        const QString address = QUrl::fromLocalFile(path).toString();
        VQLocalFileWatchers::approve(
            approvedIdentifier,
            approvedThisAddress ? address : QUrl::fromLocalFile(dir.filePath("other")).toString());
        VQWatcher watcher(address, QStringLiteral("Title"));
        watcher.setIdentifier(QStringLiteral("w1"));
        const bool changed = watcher.retrieveContentAndCompare();
        QCOMPARE(changed, read);
        // A refused address counts as a failed check: the content stays null, and the reason
        // points the user to the edit sheet.
        if (!read) {
            QVERIFY(watcher.lastContent().isNull());
            QCOMPARE(watcher.lastCheck().failure.kind,
                     platform::FetchFailure::Kind::FileUnreadable);
            QVERIFY(watcher.lastCheck().reasonText().contains(QLatin1String("edit sheet")));
            return;
        }
        // The content is empty after each check, so the later change from 42 to 43 can be noticed
        // by the digest alone.
        QCOMPARE(watcher.lastContent(), empty());
        QCOMPARE(watcher.contentDigest().size(), 64);
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, VQCheckOutcome::Result::Unchanged);
        writePage("<p>local 43 and more</p>");
        QVERIFY(watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastCheck().result, VQCheckOutcome::Result::Changed);
        QCOMPARE(watcher.lastContent(), empty());
    }

    // The handler runs on the server's thread while the check waits for the answer. If the check
    // still held the mutex then, try_lock would fail and the flag would stay false. The flag is
    // atomic because it is written on that thread and read on this one.
    void lockIsFreeDuringTheFetch()
    {
        std::mutex lock;
        std::atomic_bool freeDuringFetch{false};
        m_server->setHandler("/locked", [&](const HttpRequest&) {
            if (lock.try_lock()) {
                freeDuringFetch = true;
                lock.unlock();
            }
            return HttpResponse::html("<p>x</p>");
        });
        VQPreferences::setCheckingMechanismPref(0);
        VQWatcher watcher(url("/locked"));
        // The mutex is handed over unlocked; the check does its own locking and unlocking.
        QVERIFY(watcher.retrieveContentAndCompare(&lock));
        QVERIFY(freeDuringFetch);
        QVERIFY(lock.try_lock()); // and released afterwards
        // A mutex must not be destroyed while locked, so the successful try_lock above is undone.
        lock.unlock();
    }

    // ---- Feeds -----------------------------------------------------------------------------

    void feedDiscovery_data()
    {
        QTest::addColumn<QByteArray>("href");
        QTest::newRow("absolute") << QByteArray("http://127.0.0.1:PORT/feed.xml");
        QTest::newRow("scheme-relative //") << QByteArray("//127.0.0.1:PORT/feed.xml");
        // Without a scheme or leading slashes this could also be read as a path relative to the
        // page. It is expected to be taken as a host.
        QTest::newRow("bare host and path") << QByteArray("127.0.0.1:PORT/feed.xml");
        QTest::newRow("path on the page's site") << QByteArray("/feed.xml");
        QTest::newRow("blanks inside the quotes") << QByteArray(" /feed.xml");
    }

    void feedDiscovery()
    {
        QFETCH(QByteArray, href);
        // The port is known at run time, so the rows carry a placeholder for it.
        href.replace("PORT", portText());
        // The tag and the attribute REL are in capitals, so finding the link must ignore case. The
        // page's own "12" and image serve to tell its text from the feed's.
        serve("/news", "<html><head><LINK REL=\"alternate\" type=\"application/rss+xml\" "
                       "title=\"News\" href=\"" +
                           href + "\"></head><body>12 <img src=x></body></html>");
        serve("/feed.xml", "<rss><item>story 42 <img src=y></item></rss>");
        auto [changed, watcher] = checkOnce(url("/news"), 0);
        QVERIFY(changed);
        // A feed is compared as it comes: no digit removal, no filters.
        QCOMPARE(watcher.lastContent(),
                 QStringLiteral("<rss><item>story 42 <img src=y></item></rss>"));
        // Confirms that the feed was really requested, apart from what the watcher kept.
        QVERIFY(m_server->requestedTargets().contains("/feed.xml"));
    }

    void feedDiscoveryNeedsAFeedType_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::newRow("html type")
            << QByteArray("<link rel=\"alternate\" type=\"text/html\" href=\"/feed.xml\">");
        QTest::newRow("empty type")
            << QByteArray("<link rel=\"alternate\" type=\"\" href=\"/feed.xml\">");
        QTest::newRow("no type") << QByteArray("<link rel=\"alternate\" href=\"/feed.xml\">");
        // A feed type alone is not enough: with an empty address there is nothing to fetch, and
        // the page itself is checked.
        QTest::newRow("feed type without an address")
            << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\">");
    }

    void feedDiscoveryNeedsAFeedType()
    {
        QFETCH(QByteArray, link);
        serve("/news", "<head>" + link + "</head><p>news 12</p>");
        serve("/feed.xml", "<rss>feed</rss>");
        auto [changed, watcher] = checkOnce(url("/news"), 0);
        QVERIFY(changed);
        QVERIFY(!m_server->requestedTargets().contains("/feed.xml"));
        QVERIFY(watcher.lastContent().startsWith(QLatin1String("<head><link")));
        // The page went through the normal site-aware reduction instead, in which "12" is dropped
        // and the blank before it stays.
        QVERIFY(watcher.lastContent().endsWith(QLatin1String("<p>news </p>")));
    }

    // Mechanism 1 reduces the page itself and does not look for a feed, even though the same link
    // would be followed under mechanism 0.
    void feedDiscoveryOnlyWhenSiteAware()
    {
        serve("/news", "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/feed.xml\">"
                       "<p>news</p>");
        serve("/feed.xml", "<rss>feed</rss>");
        auto [changed, watcher] = checkOnce(url("/news"), 1);
        QVERIFY(changed);
        QVERIFY(!m_server->requestedTargets().contains("/feed.xml"));
        QVERIFY(watcher.lastContent().endsWith(QLatin1String("<p>news</p>")));
    }

    void failedDiscoveredFeedChangesNothing()
    {
        // An outage of the feed is no news about the page.
        serve("/news",
              "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/missing.xml\">");
        VQPreferences::setCheckingMechanismPref(0);
        VQWatcher watcher(url("/news"));
        const QDateTime stamp = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        watcher.setLastContent(QStringLiteral("<rss>old</rss>"));
        watcher.setLastUpdate(stamp);
        QVERIFY(!watcher.retrieveContentAndCompare());
        QCOMPARE(watcher.lastContent(), QStringLiteral("<rss>old</rss>"));
        QCOMPARE(watcher.lastUpdate(), std::optional<QDateTime>(stamp));
        QCOMPARE(watcher.status(), VQWatcher::StatusSeen);
        // Shows that the feed was asked for and failed; otherwise the unchanged fields could also
        // mean that the link was never noticed.
        QVERIFY(m_server->requestedTargets().contains("/missing.xml"));

        // A watcher without any content must not take the page in place of the feed. Its next
        // successful check would then compare a feed with a page and report a change that never
        // happened.
        VQWatcher fresh(url("/news"));
        QVERIFY(!fresh.retrieveContentAndCompare());
        QVERIFY(fresh.lastContent().isNull());
    }

    void knownFeedMatchesByLength_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("mechanism");
        QTest::addColumn<bool>("feed");
        QTest::newRow("key plus 12 matches") << QString() << 0 << true;
        QTest::newRow("key plus 13 does not") << QStringLiteral("x") << 0 << false;
        QTest::newRow("filtered never consults the table") << QString() << 1 << false;
        QTest::newRow("plain never consults the table") << QString() << 2 << false;
    }

    // The same host answers with a page or a feed depending on which path is asked, so the content
    // kept tells whether the table was used. The suffix "x" makes the address one character too
    // long to match.
    void knownFeedMatchesByLength()
    {
        QFETCH(QString, suffix);
        QFETCH(int, mechanism);
        QFETCH(bool, feed);
        if (!m_row)
            QSKIP("no plain http row in the known-feed table");
        // Fully encoded, as the path stands in the request that the server compares with its
        // routes.
        const QByteArray feedPath = QUrl(m_row->feed).path(QUrl::FullyEncoded).toUtf8();
        serve(feedPath, "<rss>feed 42</rss>");
        serve("/", "<p>page</p>");
        serve("/x", "<p>page</p>");
        const QString address = QStringLiteral("http://www.%1/").arg(m_row->key) + suffix;
        QCOMPARE(address.size(), m_row->key.size() + 12 + suffix.size());
        auto [changed, watcher] = checkOnce(address, mechanism);
        QVERIFY(changed);
        QCOMPARE(watcher.lastContent(),
                 feed ? QStringLiteral("<rss>feed 42</rss>") : QStringLiteral("<p>page</p>"));
        // Called directly, the lookup does not depend on the mechanism. It gives the feed in the
        // rows with mechanisms 1 and 2 too, where the check itself did not use it.
        QCOMPARE(watcher.getRSSifExists().isNull(), suffix.size() != 0);
    }

    // The row's feed has no route here, so its fetch fails and the site's own page is checked,
    // with the digits dropped. This differs from a feed discovered in a page, whose failure leaves
    // the watcher as it was.
    void failedKnownFeedFallsBackToThePage()
    {
        if (!m_row)
            QSKIP("no plain http row in the known-feed table");
        serve("/", "<p>page 1</p>");
        auto [changed, watcher] = checkOnce(QStringLiteral("http://www.%1/").arg(m_row->key), 0);
        QVERIFY(changed);
        QCOMPARE(watcher.lastContent(), QStringLiteral("<p>page </p>"));
        QVERIFY(watcher.getRSSifExists().isNull());
    }

    // ---- Site rules ------------------------------------------------------------------------

    void feedDigitsDroppedForSlashdot()
    {
        const VQKnownFeed* row = nullptr;
        for (const VQKnownFeed& candidate : VQKnownFeeds::rss_array())
            if (candidate.key == QLatin1String("slashdot.org")) {
                row = &candidate;
                break;
            }
        // The redirections cover port 80, so a feed under another scheme would not reach the local
        // server.
        if (!row || QUrl(row->feed).scheme() != QLatin1String("http"))
            QSKIP("no http Slashdot row in the known-feed table");
        serve(QUrl(row->feed).path(QUrl::FullyEncoded).toUtf8(), "<rss>story 42 comments</rss>");
        auto [changed, watcher] = checkOnce(QStringLiteral("http://www.slashdot.org/"), 0);
        QVERIFY(changed);
        // Other feeds are compared with their digits. For this site "42 " goes as in a page, so a
        // changed comment count is no change.
        QCOMPARE(watcher.lastContent(), QStringLiteral("<rss>story comments</rss>"));
    }

    void shortMacCentralAddressFollowsMacworld_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("Macworld's news feed served") << true;
        QTest::newRow("nothing served") << false;
    }

    void shortMacCentralAddressFollowsMacworld()
    {
        QFETCH(bool, served);
        if (served)
            serve("/news/index.rss", "<rss>mac news 12</rss>");
        // Mixed case on purpose: the host is recognised whatever its case.
        auto [changed, watcher] = checkOnce(QStringLiteral("http://www.MacCentral.com/"), 0);
        // The replacement holds even when nothing can be fetched.
        QCOMPARE(watcher.url(), QStringLiteral("http://www.macworld.com/news/"));
        // The first check reports a change when the feed arrives. With nothing served it fails,
        // and the new address is the sole effect.
        QCOMPARE(changed, served);
        if (served)
            QCOMPARE(watcher.lastContent(), QStringLiteral("<rss>mac news 12</rss>"));
    }

    // The address is replaced for the bare site under mechanism 0. An address with a path stays,
    // and so does the bare site under mechanism 1.
    void longMacCentralAddressStays()
    {
        serve("/news/2004/12.html", "<p>article</p>");
        const QString address = QStringLiteral("http://www.maccentral.com/news/2004/12.html");
        auto [changed, watcher] = checkOnce(address, 0);
        QVERIFY(changed);
        QCOMPARE(watcher.url(), address);
        QCOMPARE(watcher.lastContent(), QStringLiteral("<p>article</p>"));

        auto [filteredChanged, filtered] =
            checkOnce(QStringLiteral("http://www.maccentral.com/"), 1);
        // Nothing is served at the root here, so the result of this check carries no information;
        // the address alone is of interest.
        Q_UNUSED(filteredChanged);
        QCOMPARE(filtered.url(), QStringLiteral("http://www.maccentral.com/"));
    }

    void versionTrackerChecksItsMacPage_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("Mac page served") << true;
        QTest::newRow("Mac page missing: own page") << false;
    }

    // The address names one product, yet the check first asks for the site's Mac page and keeps
    // its centre table. The extract starts with the opening marker, stops before the closing one
    // and keeps its digits. If that page fails, the address itself is fetched and reduced as
    // usual, so "own page 3" loses its digit.
    void versionTrackerChecksItsMacPage()
    {
        QFETCH(bool, served);
        if (served)
            serve("/macosx/", "<TITLE>VersionTracker: Mac OS X</TITLE><td>menu</td>"
                              "<!-- open center table 1 -->App 2.1<!--end table 1-->footer");
        serve("/dyn/moreinfo/macosx/12345", "<p>own page 3</p>");
        auto [changed, watcher] =
            checkOnce(QStringLiteral("http://www.versiontracker.com/dyn/moreinfo/macosx/12345"), 0);
        QVERIFY(changed);
        QCOMPARE(watcher.lastContent(), served
                                            ? QStringLiteral("<!-- open center table 1 -->App 2.1")
                                            : QStringLiteral("<p>own page </p>"));
        // Unlike the MacCentral rule, this one changes what is fetched and leaves the stored
        // address alone.
        QCOMPARE(watcher.url(),
                 QStringLiteral("http://www.versiontracker.com/dyn/moreinfo/macosx/12345"));
    }

    void titleRules_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        // An extract includes its beginning marker and ends before its ending marker. Its digits
        // stay, so "story 1" survives while "side 2" lies outside.
        QTest::newRow("Think Secret extract")
            << QByteArray("<title>Think Secret - Mac Insider News</title><img src=1>"
                          "<!--Start of Top Stories-->story 1<!--Top right body-->side 2")
            << "<!--Start of Top Stories-->story 1";
        // The title does not match, so the page gets the ordinary reduction: both markers stay in
        // the text and "1" is dropped.
        QTest::newRow("Think Secret title needs exact case")
            << QByteArray("<title>think secret - mac insider news</title>"
                          "<!--Start of Top Stories-->story 1<!--Top right body-->")
            << "<title>think secret - mac insider news</title><!--Start of Top Stories-->story "
               "<!--Top right body-->";
        // Title and beginning marker match in any case here. Without an ending marker the extract
        // runs to the end of the page.
        QTest::newRow("VersionTracker ignoring case, ending to the end")
            << QByteArray("<title>versiontracker: x</title><!-- OPEN CENTER TABLE 1 -->list 5")
            << "<!-- OPEN CENTER TABLE 1 -->list 5";
        QTest::newRow("HardWare.fr news")
            << QByteArray("<TITLE>HardWare.fr - Le Guide du HardWare</TITLE>"
                          "<!-- NEWS -->news 3<!-- ARTICLES -->art")
            << "<!-- NEWS -->news 3";
        // A matching title without its beginning marker gives the page untouched. Neither the
        // image nor the "2" is removed, as the ordinary reduction would do.
        QTest::newRow("beginning missing: whole page, nothing cut")
            << QByteArray("<TITLE>Apple - QuickTime - Movie Trailers</TITLE><img src=1> 2")
            << "<TITLE>Apple - QuickTime - Movie Trailers</TITLE><img src=1> 2";
        QTest::newRow("macosxhints whole")
            << QByteArray("<title>macosxhints.com - 42 hints</title><img src=x>")
            << "<title>macosxhints.com - 42 hints</title><img src=x>";
        QTest::newRow("Scientific American whole")
            << QByteArray("<title>Scientific American: longest 3</title><script>x</script>")
            << "<title>Scientific American: longest 3</title><script>x</script>";
        // The dated line stands for the whole page, so the article count after it can change
        // without a report, while a new date is one.
        QTest::newRow("MacFixIt updated line")
            << QByteArray("<title>MacFixIt - Troubleshooting Solution for the Macintosh</title>"
                          "<span><b>Updated 12/18/26</b></span> 4 articles")
            << "<b>Updated 12/18/26";
        // The page fits two rules. The one for macosxhints comes first and keeps the whole page,
        // so the "Updated" extract of the other is not made.
        QTest::newRow("earlier row wins")
            << QByteArray("<title>macosxhints.com</title><title>MacFixIt - Troubleshooting "
                          "Solution for the Macintosh<b>Updated 1</b></span>")
            << "<title>macosxhints.com</title><title>MacFixIt - Troubleshooting Solution for "
               "the Macintosh<b>Updated 1</b></span>";
        // This rule looks at the text and not at the title. The extract ends before the closing
        // tag, and the news around it is left out.
        QTest::newRow("Last updated ignoring case")
            << QByteArray("<p>12 news</p><i>LAST UPDATED: Dec 18, 2026</i><p>3</p>")
            << "LAST UPDATED: Dec 18, 2026";
        QTest::newRow("Last updated at the very end")
            << QByteArray("<p>news</p>Last updated:") << "Last updated:";
    }

    void titleRules()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        serve("/titled", page);
        auto [changed, watcher] = checkOnce(url("/titled"), 0);
        QVERIFY(changed);
        QCOMPARE(watcher.lastContent(), expected);
    }

    // ---- vantquill --reduce ------------------------------------------------------------------

    void reduceCommand_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("output");
        const QByteArray page = "<p>caf\xc3\xa9 12</p><img src=x>\n";
        // The digit step removes "12" and leaves the blank before it. The final line break goes in
        // this row and the next because it follows the removed image.
        QTest::newRow("site-aware")
            << QStringList{QStringLiteral("--mechanism"), QStringLiteral("0")}
            << QByteArray("<p>caf\xc3\xa9 </p>");
        QTest::newRow("filtered") << QStringList{QStringLiteral("--mechanism=1")}
                                  << QByteArray("<p>caf\xc3\xa9 12</p>");
        QTest::newRow("plain") << QStringList{QStringLiteral("--mechanism"), QStringLiteral("2")}
                               << page;
        // With no option the stored preference applies. The test stores 2, so the page comes out
        // whole.
        QTest::newRow("stored preference") << QStringList() << page;
    }

    void reduceCommand()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, output);
        serve("/reduce", "<p>caf\xc3\xa9 12</p><img src=x>\n");
        VQPreferences::setCheckingMechanismPref(2); // the stored preference
        // The command runs as a process of its own, so the preference must be written out before
        // that process starts and reads it.
        platform::PreferencesStore::synchronize();
        QProcess process;
        process.start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                      QStringList{QStringLiteral("--reduce")} << options << url("/reduce"));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), output);
    }

    // A long reduced text goes out in pieces; the bytes are the page's own, surrogate pairs
    // at every place, around the pieces' ends as well.
    void reduceCommandWritesLongTexts()
    {
        // A pair across the end of the first piece and across the end of the second.
        const QByteArray pair = "\xf0\x9f\x98\x80";
        // The numbers fit pieces of 32768 UTF-16 units. The first pair takes units 32767 and 32768
        // and straddles the first end, so that piece must stop at 32767. The second piece would
        // then end at 65535, and the second pair, at units 65534 and 65535, straddles that end.
        QByteArray page = QByteArray(32767, 'a') + pair + QByteArray(32765, 'b') + pair;
        // Each round puts zero to six letters before the pair, so pairs fall at shifting distances
        // from any later piece's end. The size is counted in bytes and runs to at least 300 KiB.
        for (int k = 0; page.size() < 300 * 1024; ++k)
            page += QByteArray(k % 7, 'a') + pair + "\xc3\xa9";
        serve("/long", page);
        QProcess process;
        process.start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                      {QStringLiteral("--reduce"), QStringLiteral("--mechanism=2"), url("/long")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), page);
    }

    // Scripts can rely on three things: exit code 1, nothing on standard output, and exactly one
    // line on standard error that names the address.
    void reduceCommandFailure()
    {
        m_server->setRoute("/missing", HttpResponse::error(404));
        QProcess process;
        process.start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                      {QStringLiteral("--reduce"), url("/missing")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QByteArray error = process.readAllStandardError();
        QCOMPARE(error.count('\n'), 1);
        QVERIFY(error.endsWith('\n'));
        QVERIFY(error.contains(url("/missing").toUtf8()));
    }

    // ---- Conditional requests ------------------------------------------------------------

    // A page that answers as common servers do: 304 when If-None-Match matches its tag (weak
    // comparison), else when If-Modified-Since names its time; optionally a cache on the way
    // that answers 304 to every unconditional request after the first.
    void conditionalChecks_data()
    {
        QTest::addColumn<QByteArray>("tagBefore");
        QTest::addColumn<QByteArray>("tagAfter");
        QTest::addColumn<bool>("lastModified");
        QTest::addColumn<bool>("bodyChanges");
        QTest::addColumn<bool>("stray304");
        QTest::addColumn<bool>("conditional"); // the second check asks conditionally
        QTest::addColumn<int>("served304");
        QTest::addColumn<int>("outcome");

        const int unchanged = int(VQCheckOutcome::Result::Unchanged);
        const int changed = int(VQCheckOutcome::Result::Changed);
        const QByteArray a = "\"a\"", b = "\"b\"", weak = "W/\"a\"";
        QTest::newRow("strong tag, unchanged")
            << a << a << false << false << false << true << 1 << unchanged;
        QTest::newRow("strong tag, changed")
            << a << b << false << true << false << true << 0 << changed;
        QTest::newRow("last-modified, unchanged")
            << QByteArray() << QByteArray() << true << false << false << true << 1 << unchanged;
        QTest::newRow("last-modified, changed")
            << QByteArray() << QByteArray() << true << true << false << true << 0 << changed;
        // A weak tag alone gives nothing to ask with, so the second request is unconditional and
        // brings the new body. Had the tag been sent, this server would have answered 304 and
        // hidden the change.
        QTest::newRow("weak tag kept while the body changed")
            << weak << weak << false << true << false << false << 0 << changed;
        // The tag is left out and the time is sent instead. The time has moved from 10:00 to
        // 11:00, so the server answers with the body.
        QTest::newRow("weak tag and last-modified, changed")
            << weak << weak << true << true << false << true << 0 << changed;
        // The second check asks without conditions and still gets a 304, which says nothing about
        // the page. It must ask again with a Cache-Control header to get past the cache, hence one
        // 304 served and the right outcome all the same.
        QTest::newRow("no validators, stray 304, changed")
            << QByteArray() << QByteArray() << false << true << true << false << 1 << changed;
        QTest::newRow("no validators, stray 304, unchanged")
            << QByteArray() << QByteArray() << false << false << true << false << 1 << unchanged;
    }

    void conditionalChecks()
    {
        QFETCH(QByteArray, tagBefore);
        QFETCH(QByteArray, tagAfter);
        QFETCH(bool, lastModified);
        QFETCH(bool, bodyChanges);
        QFETCH(bool, stray304);
        QFETCH(bool, conditional);
        QFETCH(int, served304);
        QFETCH(int, outcome);

        std::mutex stateLock; // the server answers on its own thread
        int version = 1;
        int notModified = 0;
        int requests = 0;
        m_server->setHandler("/versioned", [&](const HttpRequest& request) {
            const std::lock_guard guard(stateLock);
            ++requests;
            const QByteArray tag = version == 1 ? tagBefore : tagAfter;
            const QByteArray modified =
                version == 1 ? "Tue, 01 Dec 2026 10:00:00 GMT" : "Tue, 01 Dec 2026 11:00:00 GMT";
            // Strips the weak prefix from both sides, as the weak comparison of If-None-Match
            // does.
            auto bare = [](QByteArray t) { return t.startsWith("W/") ? t.mid(2) : t; };
            const QByteArray askedTag = request.header("If-None-Match");
            const QByteArray askedTime = request.header("If-Modified-Since");
            // A tag in the request settles the matter and the time is then ignored, as HTTP
            // prescribes for requests that carry both.
            const bool same = !askedTag.isEmpty()
                                  ? !tag.isEmpty() && bare(askedTag) == bare(tag)
                                  : lastModified && !askedTime.isEmpty() && askedTime == modified;
            // The first request gets through, so the watcher has content to begin with. Later ones
            // are caught unless they are conditional or carry Cache-Control, so asking again in
            // the same way would get 304 each time.
            const bool strayed = stray304 && requests > 1 && askedTag.isEmpty() &&
                                 askedTime.isEmpty() && request.header("Cache-Control").isEmpty();
            if (same || strayed) {
                ++notModified;
                return HttpResponse::error(304);
            }
            HttpResponse response = HttpResponse::html("page v" + QByteArray::number(version));
            if (!tag.isEmpty())
                response.headers.append(qMakePair(QByteArray("ETag"), tag));
            if (lastModified) {
                // HTTP trusts a Last-Modified time as exact only when it lies clearly before the
                // answer's Date. Here the two are about a month apart.
                response.headers.append(qMakePair(QByteArray("Last-Modified"), modified));
                response.headers.append(
                    qMakePair(QByteArray("Date"), QByteArray("Thu, 31 Dec 2026 10:00:00 GMT")));
            }
            return response;
        });

        VQPreferences::setCheckingMechanismPref(2);
        VQWatcher watcher(url("/versioned"), QStringLiteral("Title"));
        QVERIFY(watcher.retrieveContentAndCompare());
        const QString firstContent = watcher.lastContent();
        const std::optional<QDateTime> firstUpdate = watcher.lastUpdate();
        watcher.setStatus(VQWatcher::StatusSeen);
        {
            const std::lock_guard guard(stateLock);
            if (bodyChanges)
                version = 2;
        }
        // Makes first() below the opening request of the second check; in the stray rows a further
        // one follows it.
        m_server->clearRequests();
        const bool changedNow = watcher.retrieveContentAndCompare();

        const HttpRequest asked = m_server->requests().first();
        QCOMPARE(!asked.header("If-None-Match").isEmpty() ||
                     !asked.header("If-Modified-Since").isEmpty(),
                 conditional);
        // A weak tag is never sent: a server may keep one for a body that changed.
        QVERIFY(!asked.header("If-None-Match").startsWith("W/"));
        // Counts what the server answered, so a row also fails when the watcher arrives at the
        // right result without the expected 304.
        QCOMPARE(notModified, served304);
        QCOMPARE(int(watcher.lastCheck().result), outcome);
        QCOMPARE(changedNow, bodyChanges);
        // A 304 brings no body. The text and time of the first check must be left exactly as they
        // were, not emptied or stamped anew.
        if (!bodyChanges) {
            QCOMPARE(watcher.lastContent(), firstContent);
            QCOMPARE(watcher.lastUpdate(), firstUpdate);
            QCOMPARE(watcher.status(), VQWatcher::StatusSeen);
        } else {
            QCOMPARE(watcher.lastContent(), QStringLiteral("page v2"));
        }
    }

    void feedIsAskedConditionally()
    {
        serve("/news", "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
                       "href=\"/feed.xml\"></head><body>x</body></html>");
        int notModified = 0;
        // The tag is accepted for the feed alone. The page that names the feed is plain and is
        // read again at each check to find the address.
        m_server->setHandler("/feed.xml", [&notModified](const HttpRequest& request) {
            if (request.header("If-None-Match") == "\"f1\"") {
                ++notModified;
                return HttpResponse::error(304);
            }
            HttpResponse response = HttpResponse::html("<rss>story</rss>");
            response.headers.append(qMakePair(QByteArray("ETag"), QByteArray("\"f1\"")));
            return response;
        });
        VQPreferences::setCheckingMechanismPref(0);
        VQWatcher watcher(url("/news"), QStringLiteral("News"));
        QVERIFY(watcher.retrieveContentAndCompare());
        // The validators belong to the address that sent them, which is the feed and not the
        // watcher's own page. Kept under the page's address, they would be sent with the wrong
        // request.
        QCOMPARE(watcher.validatedAddress(), url("/feed.xml"));
        QVERIFY(!watcher.retrieveContentAndCompare());
        // One 304 in two checks: the first had no tag to send, and the second sent the one it had
        // kept.
        QCOMPARE(notModified, 1);
        QCOMPARE(int(watcher.lastCheck().result), int(VQCheckOutcome::Result::Unchanged));
        QCOMPARE(watcher.lastContent(), QStringLiteral("<rss>story</rss>"));
    }

    void validatorsKeptInTheRecord_data()
    {
        QTest::addColumn<QByteArray>("entityTag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<bool>("kept");
        QTest::newRow("both") << QByteArray("\"x\"") << QByteArray("Tue, 01 Dec 2026 10:00:00 GMT")
                              << true;
        QTest::newRow("tag only") << QByteArray("\"x\"") << QByteArray() << true;
        // A weak tag would not be sent in any case, so with nothing else beside it the record
        // comes back without validators.
        QTest::newRow("weak tag dropped") << QByteArray("W/\"x\"") << QByteArray() << false;
        QTest::newRow("not a date dropped") << QByteArray() << QByteArray("soon") << false;
        QTest::newRow("none") << QByteArray() << QByteArray() << false;
    }

    // Sends the validators through a full encode and decode and looks at the watcher that comes
    // out. Nothing is fetched, so the addresses need not exist.
    void validatorsKeptInTheRecord()
    {
        QFETCH(QByteArray, entityTag);
        QFETCH(QByteArray, lastModified);
        QFETCH(bool, kept);
        VQWatcher watcher(QStringLiteral("http://example.test/"), QStringLiteral("T"));
        platform::FetchValidators validators;
        validators.address = QStringLiteral("http://example.test/feed");
        validators.entityTag = entityTag;
        validators.lastModified = lastModified;
        watcher.setValidators(QStringLiteral("http://example.test/feed"), validators);
        platform::KeyedArchiver archiver;
        watcher.encodeWithCoder(archiver);
        platform::KeyedUnarchiver unarchiver;
        QVERIFY(unarchiver.open(archiver.encodedData()));
        const VQWatcher read = VQWatcher::initWithCoder(unarchiver);
        // Validators that are not usable must vanish without spoiling the rest of the record,
        // which the address compared at the end stands for.
        QCOMPARE(read.validators().isEmpty(), !kept);
        if (kept) {
            QCOMPARE(read.validators(), validators);
            QCOMPARE(read.validatedAddress(), QStringLiteral("http://example.test/feed"));
        }
        QCOMPARE(read.url(), watcher.url());
    }
};

VQ_TEST_MAIN_CORE(TestVQChangeCheck)
#include "tst_VQChangeCheck.moc"

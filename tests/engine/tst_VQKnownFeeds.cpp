// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQKnownFeeds.h"

#include "VQTestMain.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <thread>
#include <vector>

// Pins the built-in table of known feeds to its exact contents and shape. The rows come from
// rss_array(), and the raw resource is also read and put through parse(), so that a line dropped
// or moved between file and table shows up. The remaining checks walk the rows and count lengths,
// paths, queries and duplicates, so an edit of the resource usually means adjusting the numbers
// here. Qt Test runs the slots in the order of their declaration, on which the first one relies.
class TestVQKnownFeeds : public QObject
{
    Q_OBJECT

private:
    static const QList<VQKnownFeed>& rows() { return VQKnownFeeds::rss_array(); }

private slots:
    // First, so that the table is built here, by several threads at once.
    void firstUseFromManyThreadsBuildsOneTable()
    {
        // Sized in advance, so that each thread writes its own element and the vector neither
        // grows nor needs a lock.
        std::vector<const QList<VQKnownFeed>*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] { seen[i] = &VQKnownFeeds::rss_array(); });
        // Joining before the results are read makes the threads' writes to seen visible here.
        for (std::thread& thread : threads)
            thread.join();
        // Compares addresses, not contents: a second table with equal rows would fail.
        for (const QList<VQKnownFeed>* table : seen)
            QCOMPARE(table, &rows());
        QCOMPARE(rows().size(), 564);
    }

    void resourceHoldsOnlyRows()
    {
        QFile file(VQKnownFeeds::resourcePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // With the closing line break split() yields one empty piece at the end, which is dropped
        // below; without it a real row would be dropped instead.
        QVERIFY(data.endsWith('\n'));
        QVERIFY(!data.contains('\r'));
        QList<QByteArray> lines = data.split('\n');
        lines.removeLast(); // after the final line break
        QCOMPARE(lines.size(), 564);
        for (const QByteArray& line : lines) {
            // One tab exactly, with text on both sides of it, is the form that parse() keeps.
            QVERIFY2(line.count('\t') == 1, line.constData());
            QVERIFY2(line.trimmed() == line && !line.contains(' '), line.constData());
            QVERIFY2(!line.startsWith('\t') && !line.endsWith('\t'), line.constData());
        }
        // Nothing was skipped on the way in, and the order is the file's.
        const QList<VQKnownFeed> parsed = VQKnownFeeds::parse(data);
        // With 564 lines counted above, equal sizes mean that no line was passed over.
        QCOMPARE(parsed.size(), rows().size());
        for (qsizetype i = 0; i < parsed.size(); ++i) {
            QCOMPARE(parsed[i].key, rows()[i].key);
            QCOMPARE(parsed[i].feed, rows()[i].feed);
        }
        // Rebuilds the first line from its row, which ties the parsed text to the raw bytes and
        // not just to a second parse.
        QCOMPARE(QString::fromUtf8(lines.first()),
                 rows().first().key + QLatin1Char('\t') + rows().first().feed);
    }

    void keysAreHostNamesWithOptionalPath()
    {
        // A host name of letters, digits and hyphens in dot-separated labels.
        const QRegularExpression host(
            QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*"
                           "[A-Za-z0-9])?)+$"));
        // Starts at the largest value, so that the first row replaces it.
        qsizetype shortest = std::numeric_limits<qsizetype>::max();
        qsizetype longest = 0;
        int withPath = 0;
        int withQuery = 0;
        int withCapitals = 0;
        for (const VQKnownFeed& row : rows()) {
            const QString& key = row.key;
            // The range names an offending key at once; the comparisons after the loop then prove
            // that both limits are really reached.
            QVERIFY2(key.size() >= 6 && key.size() <= 48, qPrintable(key));
            shortest = std::min(shortest, key.size());
            longest = std::max(longest, key.size());
            QVERIFY2(!key.contains(u"://") && !key.startsWith(u"www.", Qt::CaseInsensitive),
                     qPrintable(key));
            const qsizetype slash = key.indexOf(u'/');
            // Only the part before the first slash has to be a host name: "a.com/news" is matched
            // as "a.com", a key without a slash as a whole.
            QVERIFY2(host.match(slash < 0 ? key : key.left(slash)).hasMatch(), qPrintable(key));
            if (slash >= 0) {
                ++withPath;
                // A slash must be followed by something, so "a.com/" is no valid key.
                QVERIFY2(slash + 1 < key.size(), qPrintable(key));
            }
            if (key.contains(u'?')) {
                ++withQuery;
                // A query may only follow a path: "a.com/?x" passes, "a.com?x" does not.
                QVERIFY2(slash >= 0 && key.indexOf(u'?') > slash, qPrintable(key));
            }
            if (key != key.toLower())
                ++withCapitals;
        }
        QCOMPARE(shortest, 6);
        QCOMPARE(longest, 48);
        QCOMPARE(withPath, 187);
        QCOMPARE(withQuery, 6);
        QVERIFY(withCapitals > 0 && withCapitals <= 10);
    }

    void feedsAreAbsoluteWebAddresses()
    {
        qsizetype shortest = std::numeric_limits<qsizetype>::max();
        qsizetype longest = 0;
        int withQuery = 0;
        for (const VQKnownFeed& row : rows()) {
            const QString& feed = row.feed;
            QVERIFY2(feed.size() >= 19 && feed.size() <= 78, qPrintable(feed));
            shortest = std::min(shortest, feed.size());
            longest = std::max(longest, feed.size());
            const QUrl url(feed, QUrl::StrictMode);
            QVERIFY2(url.isValid() && !url.isRelative() && !url.host().isEmpty(), qPrintable(feed));
            QVERIFY2(url.scheme() == u"http" || url.scheme() == u"https", qPrintable(feed));
            // QUrl gives the scheme in lower case, so this also requires lower case in the stored
            // text itself.
            QVERIFY2(feed.startsWith(url.scheme() + QStringLiteral("://")), qPrintable(feed));
            if (url.hasQuery())
                ++withQuery;
        }
        QCOMPARE(shortest, 19);
        QCOMPARE(longest, 78);
        QCOMPARE(withQuery, 25);
    }

    void sevenFeedsAreSharedByTwoToFourKeys()
    {
        // A set of keys, so that a row occurring twice with the same key does not make its feed
        // look shared.
        QHash<QString, QSet<QString>> keysOfFeed;
        for (const VQKnownFeed& row : rows())
            keysOfFeed[row.feed].insert(row.key);
        int shared = 0;
        for (auto it = keysOfFeed.cbegin(); it != keysOfFeed.cend(); ++it) {
            QVERIFY2(it.value().size() <= 4, qPrintable(it.key()));
            if (it.value().size() >= 2)
                ++shared;
        }
        QCOMPARE(shared, 7);
    }

    void sixKeysRepeatThreeWithOtherFeeds()
    {
        // A list and not a set, so that a row repeated with the same feed still counts as a
        // repetition.
        QHash<QString, QList<QString>> feedsOfKey;
        for (const VQKnownFeed& row : rows())
            feedsOfKey[row.key].append(row.feed);
        int repeated = 0;
        int differing = 0;
        for (auto it = feedsOfKey.cbegin(); it != feedsOfKey.cend(); ++it) {
            if (it.value().size() < 2)
                continue;
            ++repeated;
            // The set drops equal feeds; more than one left means that the key leads to different
            // feeds. Three of the six repeated keys do, the other three repeat one feed.
            if (QSet<QString>(it.value().cbegin(), it.value().cend()).size() > 1)
                ++differing;
        }
        QCOMPARE(repeated, 6);
        QCOMPARE(differing, 3);

        // Matching ignores case, so no key may repeat under another spelling either.
        QSet<QString> folded;
        // Two keys differing only in case would fold into one and make this set the smaller.
        for (auto it = feedsOfKey.cbegin(); it != feedsOfKey.cend(); ++it)
            folded.insert(it.key().toLower());
        QCOMPARE(folded.size(), feedsOfKey.size());
    }

    void parseSkipsMalformedLines()
    {
        // Seven lines, two of them good. Passed over are the empty line, the one without a tab,
        // the one with two tabs, the one with no key and the one with no feed; the last line
        // counts although no line break ends it.
        const QList<VQKnownFeed> parsed = VQKnownFeeds::parse(
            "a.com\thttp://a.com/rss\n\nno-tab\nb.org\thttp://b.org/feed\textra\n\tfeed-only\n"
            "key-only\t\nc.net\thttp://c.net/x");
        QCOMPARE(parsed.size(), 2);
        QCOMPARE(parsed[0].key, QStringLiteral("a.com"));
        QCOMPARE(parsed[0].feed, QStringLiteral("http://a.com/rss"));
        QCOMPARE(parsed[1].key, QStringLiteral("c.net"));
        QCOMPARE(parsed[1].feed, QStringLiteral("http://c.net/x"));
    }
};

VQ_TEST_MAIN_CORE(TestVQKnownFeeds)
#include "tst_VQKnownFeeds.moc"

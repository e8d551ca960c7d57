#include "engine/VQKnownFeeds.h"

#include "VQTestMain.h"

#include <QFile>

class TestVQKnownFeeds : public QObject
{
    Q_OBJECT

private slots:
    void loadsFromResources()
    {
        const QList<VQKnownFeed>& rows = VQKnownFeeds::rss_array();
        QVERIFY(!rows.isEmpty());
        QCOMPARE(&rows, &VQKnownFeeds::rss_array());
    }

    void parseSkipsMalformedLines()
    {
        const QList<VQKnownFeed> rows =
            VQKnownFeeds::parse("a.com\thttp://a.com/rss\n\nno-tab\nb.org\thttp://b.org/"
                                "feed\textra\nc.net\thttp://c.net/x\n");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].key, QStringLiteral("a.com"));
        QCOMPARE(rows[1].feed, QStringLiteral("http://c.net/x"));
    }
};

VQ_TEST_MAIN_CORE(TestVQKnownFeeds)
#include "tst_VQKnownFeeds.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The title a page or feed gives itself, as plain text, and when a watcher's title counts as
// no more than its address.

#include "engine/VQPageTitle.h"

#include "VQTestMain.h"

#include <QObject>

// Checks how a title is taken from the text of a page or feed and when a stored title says no more
// than the address. fromText() is run on small pieces of markup, most of them incomplete, and
// returns either cleaned text or nothing. Two further tests fix its limits, one on the length of
// the result and one on how far into the text it looks. isAddressTitle() is tested on its own with
// pairs of title and address.
class TestVQPageTitle : public QObject
{
    Q_OBJECT

private slots:
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title"); // null: none
        QTest::newRow("HTML head") << "<html><head><title>News of the day</title></head>"
                                   << "News of the day";
        QTest::newRow("upper-case tag with attributes") << "<TITLE lang=en>Up</TITLE>"
                                                        << "Up";
        // The first title wins, so the feed's own name is taken and not that of an entry.
        QTest::newRow("RSS channel before its items")
            << "<rss><channel><title>Feed</title><item><title>Item</title></item></channel></rss>"
            << "Feed";
        QTest::newRow("Atom with CDATA") << "<feed><title type=\"html\"><![CDATA[A & B]]></title>"
                                         << "A & B";
        // Tags are dropped but decoded references are not read as tags: "&lt;b&gt;" stays as the
        // text "<b>", unlike the real tag in the next row. An unknown reference is left as
        // written.
        QTest::newRow("references decoded")
            << "<title>Tom &amp; Jerry &#8211; &#x263A; &lt;b&gt; &unknown;</title>"
            << QString::fromUtf8("Tom & Jerry \u2013 \u263A <b> &unknown;");
        QTest::newRow("markup inside dropped") << "<title>A <b>bold</b> title</title>"
                                               << "A bold title";
        QTest::newRow("breaks and runs of blanks") << "<title>\n  Two\r\n\tlines   here \n</title>"
                                                   << "Two lines here";
        // Invisible characters could garble or reorder the title where it is shown. The bell, two
        // direction controls and DEL vanish without leaving a blank.
        QTest::newRow("controls and direction overrides removed")
            << QString::fromUtf8("<title>a\u0007b\u202Ec\u2066d\x7f</title>") << "abcd";
        QTest::newRow("a longer tag name is not the title")
            << "<titlebar>x</titlebar>" << QString();
        QTest::newRow("empty title") << "<title>  </title>" << QString();
        // A title closed in its own tag has no text, so the search goes on to the next one.
        QTest::newRow("self-closed title") << "<title/><title>Second</title>"
                                           << "Second";
        QTest::newRow("no closing tag") << "<title>never ends" << QString();
        QTest::newRow("no title") << "<html><body>text</body></html>" << QString();
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        const std::optional<QString> found = VQPageTitle::fromText(text);
        // Rows that expect no title hold a null string, which isNull() tells apart from an empty
        // one.
        if (title.isNull()) {
            QVERIFY(!found);
        } else {
            QVERIFY(found);
            QCOMPARE(*found, title);
        }
    }

    void longTitlesAreCut()
    {
        // One character outside the basic plane takes two UTF-16 units, so 500 of them have a
        // size() of 1000.
        const QString word = QString::fromUtf8("\U0001F600");
        const std::optional<QString> found =
            VQPageTitle::fromText(QStringLiteral("<title>") + word.repeated(500) + "</title>");
        QVERIFY(found);
        // Whole characters only: no half of a surrogate pair at the end.
        QCOMPARE(found->size(), VQPageTitle::maxLength * 2);
        QVERIFY(!found->back().isHighSurrogate());
    }

    void onlyTheHeadIsSearched()
    {
        // The blanks fill the searched part exactly, so the tag begins at the first position
        // beyond it.
        const QString late = QString(VQPageTitle::searchedLength, QLatin1Char(' ')) +
                             QStringLiteral("<title>late</title>");
        QVERIFY(!VQPageTitle::fromText(late));
    }

    void isAddressTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("addressOnly");
        QTest::newRow("empty") << ""
                               << "http://a.test/" << true;
        QTest::newRow("absent") << QString() << "http://a.test/" << true;
        QTest::newRow("the address") << "http://a.test/"
                                     << "http://a.test/" << true;
        QTest::newRow("as typed, before http:// was added") << "a.test"
                                                            << "http://a.test" << true;
        QTest::newRow("a typed title") << "A"
                                       << "http://a.test/" << false;
        QTest::newRow("https is not completed") << "a.test"
                                                << "https://a.test" << false;
    }

    // Both an empty and a null title count as address only.
    void isAddressTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, address);
        QFETCH(bool, addressOnly);
        QCOMPARE(VQPageTitle::isAddressTitle(title, address), addressOnly);
    }
};

VQ_TEST_MAIN_CORE(TestVQPageTitle)
#include "tst_VQPageTitle.moc"

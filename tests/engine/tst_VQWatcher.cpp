// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcher.h"

#include "VQTestMain.h"

#include <QDateTime>

// Pins down how a watcher stores its fields, with the difference between an absent value and an
// empty one at the centre. Qt Test runs each private slot as a test and calls a slot with a _data
// twin once per row of that twin's table. Every test builds its own watcher through a constructor
// or blank(), changes it through setters where needed and reads it back, so the tests share no
// state and need no order. Null checks stand beside the value comparisons because QString's ==
// treats a null string and an empty one as equal.
class TestVQWatcher : public QObject
{
    Q_OBJECT

private slots:
    void newWatcherHasEmptyTitleAndAddress()
    {
        const VQWatcher watcher;
        QVERIFY(!watcher.title().isNull());
        QVERIFY(watcher.title().isEmpty());
        QVERIFY(!watcher.url().isNull());
        QVERIFY(watcher.url().isEmpty());
        QVERIFY(watcher.lastContent().isNull());
        QVERIFY(!watcher.lastUpdate());
        QCOMPARE(watcher.status(), VQWatcher::StatusSeen);
    }

    void constructors_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("withTitle");
        QTest::newRow("address only") << "http://example.org/"
                                      << "" << false;
        QTest::newRow("address and title") << "http://example.org/"
                                           << "Example" << true;
        // A null title passed explicitly must stay null, unlike the one-argument constructor,
        // which leaves the title empty but not null.
        QTest::newRow("absent title stays absent") << "http://example.org/" << QString() << true;
        QTest::newRow("absent address stays absent") << QString() << "Example" << true;
    }

    void constructors()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(bool, withTitle);
        const VQWatcher watcher = withTitle ? VQWatcher(url, title) : VQWatcher(url);
        // Comparing isNull() first catches a null address turned into an empty one, which the
        // plain comparison on the next line would accept.
        QCOMPARE(watcher.url().isNull(), url.isNull());
        QCOMPARE(watcher.url(), url);
        if (withTitle) {
            QCOMPARE(watcher.title().isNull(), title.isNull());
            QCOMPARE(watcher.title(), title);
        } else {
            QVERIFY(!watcher.title().isNull());
            QVERIFY(watcher.title().isEmpty());
        }
        QVERIFY(watcher.lastContent().isNull());
        QVERIFY(!watcher.lastUpdate());
        QCOMPARE(watcher.status(), VQWatcher::StatusSeen);
    }

    // blank() is the opposite of the default constructor for title and address: both come back
    // null here, where a default watcher has them empty and not null.
    void blankHasEveryFieldAbsent()
    {
        const VQWatcher watcher = VQWatcher::blank();
        QVERIFY(watcher.title().isNull());
        QVERIFY(watcher.url().isNull());
        QVERIFY(watcher.lastContent().isNull());
        QVERIFY(!watcher.lastUpdate());
        QCOMPARE(watcher.status(), 0);
    }

    void settersKeepTheirOwnCopy()
    {
        VQWatcher watcher;
        QString text = QStringLiteral("abc");
        QDateTime when(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC);
        watcher.setTitle(text);
        watcher.setUrl(text);
        watcher.setLastContent(text);
        watcher.setLastUpdate(when);
        // QString shares its data until one copy is written to. Appending and then overwriting the
        // first character makes text "Xbcdef", while the three stored fields must still read
        // "abc".
        text.append(QLatin1String("def"));
        text[0] = QLatin1Char('X');
        when = when.addDays(1);
        QCOMPARE(watcher.title(), QStringLiteral("abc"));
        QCOMPARE(watcher.url(), QStringLiteral("abc"));
        QCOMPARE(watcher.lastContent(), QStringLiteral("abc"));
        QCOMPARE(*watcher.lastUpdate(), QDateTime(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC));
    }

    // An address checks with the blanks around it ignored; stored with them it would never
    // open. Inner characters stay as given.
    void addressStoredWithoutSurroundingBlanks_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF line end")
            << QStringLiteral("http://a.example/\r\n") << QStringLiteral("http://a.example/");
        // The leading space and tab and the trailing space go, while the space between x and y is
        // an inner character and stays.
        QTest::newRow("spaces and tab")
            << QStringLiteral(" \thttp://a.example/x y ") << QStringLiteral("http://a.example/x y");
        QTest::newRow("blanks only") << QStringLiteral("  ") << QStringLiteral("");
        QTest::newRow("plain") << QStringLiteral("http://a.example/")
                               << QStringLiteral("http://a.example/");
    }

    void addressStoredWithoutSurroundingBlanks()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        VQWatcher watcher;
        watcher.setUrl(given);
        QCOMPARE(watcher.url(), stored);
        QVERIFY(!watcher.url().isNull());
        // The two-argument constructor must trim the address just as setUrl() does. The same text
        // passed as the title comes back untouched, blanks included.
        QCOMPARE(VQWatcher(given, given).url(), stored);
        QCOMPARE(VQWatcher(given, given).title(), given);
    }

    void settingAbsentStoresAbsent()
    {
        // Each field starts with a real value, so the null checks at the end show that the setters
        // cleared it and not that it was never set.
        VQWatcher watcher(QStringLiteral("http://example.org/"), QStringLiteral("Example"));
        watcher.setLastContent(QStringLiteral("text"));
        watcher.setLastUpdate(QDateTime::currentDateTimeUtc());
        watcher.setTitle(QString());
        watcher.setUrl(QString());
        watcher.setLastContent(QString());
        watcher.setLastUpdate(std::nullopt);
        QVERIFY(watcher.title().isNull());
        QVERIFY(watcher.url().isNull());
        QVERIFY(watcher.lastContent().isNull());
        QVERIFY(!watcher.lastUpdate());
    }

    void statusStoredUnchanged_data()
    {
        QTest::addColumn<qint32>("status");
        QTest::newRow("updated") << qint32(VQWatcher::StatusUpdated);
        QTest::newRow("seen") << qint32(VQWatcher::StatusSeen);
        // Status is kept as a plain number: values outside the named ones are neither rejected nor
        // clamped, down to the smallest qint32.
        QTest::newRow("any other value") << qint32(7);
        QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
    }

    void statusStoredUnchanged()
    {
        QFETCH(qint32, status);
        VQWatcher watcher;
        watcher.setStatus(status);
        QCOMPARE(watcher.status(), status);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here as well.
// Without it the code that Q_OBJECT promises would have no definition.
VQ_TEST_MAIN_CORE(TestVQWatcher)
#include "tst_VQWatcher.moc"

#include "QString-KXExtensions.h"

#include "VQTestMain.h"

using namespace KXExtensions;

namespace {

QString u(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

class TestQStringKXExtensions : public QObject
{
    Q_OBJECT

private slots:
    void containsString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<bool>("expected");
        QTest::newRow("null needle") << QStringLiteral("abc") << QString() << 0u << true;
        QTest::newRow("empty needle") << QStringLiteral("abc") << QStringLiteral("") << 0u << true;
        QTest::newRow("empty needle, empty text")
            << QStringLiteral("") << QStringLiteral("") << 0u << true;
        QTest::newRow("null needle, null text") << QString() << QString() << 1u << true;
        QTest::newRow("empty text") << QStringLiteral("") << QStringLiteral("a") << 0u << false;
        QTest::newRow("case differs")
            << QStringLiteral("<h1>PAGE TITLE</h1>") << QStringLiteral("page title") << 0u << false;
        QTest::newRow("case-insensitive")
            << QStringLiteral("<h1>PAGE TITLE</h1>") << QStringLiteral("page title") << 1u << true;
        QTest::newRow("equivalent forms") << u(u"cafe\u0301") << u(u"caf\u00e9") << 0u << true;
        QTest::newRow("literal sees code units")
            << u(u"cafe\u0301") << u(u"caf\u00e9") << 2u << false;
    }

    void containsString()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(unsigned, options);
        QFETCH(bool, expected);
        QCOMPARE(KXExtensions::containsString(text, needle, options), expected);
        if (options == 0)
            QCOMPARE(KXExtensions::containsString(text, needle), expected);
    }

    void stringByReplacingString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slashes to colons") << "a/b/c"
                                           << "/"
                                           << ":"
                                           << "a:b:c";
        QTest::newRow("no target") << "abc"
                                   << "/"
                                   << ":"
                                   << "abc";
        QTest::newRow("case-sensitive") << "aA"
                                        << "a"
                                        << "b"
                                        << "bA";
        QTest::newRow("no overlap") << "aaa"
                                    << "aa"
                                    << "b"
                                    << "ba";
        QTest::newRow("inserted text not searched again") << "x"
                                                          << "x"
                                                          << "xx"
                                                          << "xx";
        QTest::newRow("decomposed form untouched")
            << u(u"e\u0301") << u(u"\u00e9") << "E" << u(u"e\u0301");
        QTest::newRow("empty target") << "abc"
                                      << ""
                                      << "z"
                                      << "abc";
    }

    void stringByReplacingString()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        const QString before = text;
        QCOMPARE(KXExtensions::stringByReplacingString(text, target, replacement), expected);
        QCOMPARE(text, before);
    }

    void stringByRemovingString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        QTest::newRow("aa from aaa") << "aaa"
                                     << "aa"
                                     << "a";
        QTest::newRow("X from aXXb") << "aXXb"
                                     << "X"
                                     << "ab";
        QTest::newRow("absent") << "abc"
                                << "d"
                                << "abc";
        QTest::newRow("empty piece") << "abc"
                                     << ""
                                     << "abc";
        QTest::newRow("everything") << "abab"
                                    << "ab"
                                    << "";
        // Contained by the default comparison, but not literally present.
        QTest::newRow("equivalent only") << u(u"caf\u00e9") << u(u"e\u0301") << u(u"caf\u00e9");
        // Literally present, but not a match by the default comparison.
        QTest::newRow("base of an accented letter") << u(u"e\u0301") << "e" << u(u"e\u0301");
    }

    void stringByRemovingString()
    {
        QFETCH(QString, text);
        QFETCH(QString, piece);
        QFETCH(QString, expected);
        const QString result = KXExtensions::stringByRemovingString(text, piece);
        QCOMPARE(result, expected);
        QVERIFY(!result.isNull());
    }

    void stringByRemovingReturns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF, CR and LF") << "one\r\ntwo\rthree\n"
                                          << "onetwothree";
        QTest::newRow("other breaks stay")
            << u(u"a\u0085b\u2028c\u2029d") << u(u"a\u0085b\u2028c\u2029d");
        QTest::newRow("none") << "abc"
                              << "abc";
    }

    void stringByRemovingReturns()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(KXExtensions::stringByRemovingReturns(text), expected);
    }

    void isEmptyString()
    {
        QVERIFY(KXExtensions::isEmptyString(QString()));
        QVERIFY(KXExtensions::isEmptyString(QStringLiteral("")));
        QVERIFY(!KXExtensions::isEmptyString(QStringLiteral(" ")));
        QVERIFY(!KXExtensions::isEmptyString(QStringLiteral("\n")));
    }

    void digitsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signs and points dropped") << "x-1.2 (3)"
                                                  << "123";
        QTest::newRow("no digits") << "abc"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("Arabic-Indic and full-width kept")
            << u(u"\u0661\u0662 \uff13") << u(u"\u0661\u0662\uff13");
        QTest::newRow("superscripts and fractions dropped") << u(u"\u00b2\u00bd4") << "4";
        QTest::newRow("digit outside the BMP dropped") << u(u"1\U0001D7CE2") << "12";
    }

    void digitsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString result = KXExtensions::digitsOnly(text);
        QCOMPARE(result, expected);
        QVERIFY(!result.isNull());
    }

    void checksum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("abc") << "abc" << 294;
        QTest::newRow("bca") << "bca" << 294;
        QTest::newRow("high code units are positive") << u(u"\uffff") << 65535;
        QTest::newRow("surrogates count as units") << u(u"\U0001F600") << (0xD83D + 0xDE00);
    }

    void checksum()
    {
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        QCOMPARE(KXExtensions::checksum(text), expected);
    }

    void checksumWraps()
    {
        // 32769 units of U+FFFF add up to 2147516415, past the largest int32.
        const QString text(32769, QChar(0xFFFF));
        QCOMPARE(KXExtensions::checksum(text), qint32(2147516415LL - 4294967296LL));
    }
};

VQ_TEST_MAIN_CORE(TestQStringKXExtensions)
#include "tst_QString-KXExtensions.moc"

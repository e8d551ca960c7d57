// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/StringEncodings.h"
#include "platform/URLEscaping.h"
#include "platform/URLWithString.h"

#include "VQTestMain.h"

namespace CF = platform::CFEncoding;

// Table-driven checks of two functions: one that percent-escapes text in a chosen encoding, and
// one that turns text into a QUrl or nothing. Each _data slot fills a table, and Qt Test runs the
// slot of the same name once per row. Failure is part of both contracts: escaping reports it with
// a null string, URL parsing with an empty optional.
class TestURLEscaping : public QObject
{
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<quint32>("cf");
        QTest::addColumn<QString>("expected");
        // A null view becomes a null QString here while u"" becomes an empty but non-null one, so
        // a row can tell failure from an empty result.
        auto row = [](const char* name, QStringView text, QStringView leave, QStringView extra,
                      quint32 cf, QStringView expected) {
            QTest::newRow(name) << text.toString() << leave.toString() << extra.toString() << cf
                                << expected.toString();
        };
        row("letters, digits and marks stay", u"aZ09-_.!~*'()", u"", u"", CF::UTF8,
            u"aZ09-_.!~*'()");
        row("reserved characters stay", u";/?:@&=+$,", u"", u"", CF::UTF8, u";/?:@&=+$,");
        // The percent sign is escaped too, as %25, so text that already holds escapes is escaped a
        // second time unless "%" is in leave.
        row("unsafe ASCII escaped", u" \"#%<>[\\]^`{|}", u"", u"", CF::UTF8,
            u"%20%22%23%25%3C%3E%5B%5C%5D%5E%60%7B%7C%7D");
        row("controls escaped", u"\t\n\x7f", u"", u"", CF::UTF8, u"%09%0A%7F");
        row("non-ASCII in UTF-8", u"\u00e9\u20ac", u"", u"", CF::UTF8, u"%C3%A9%E2%82%AC");
        // The two UTF-16 units form one character and give its four UTF-8 bytes, not an escape for
        // each unit.
        row("pair in UTF-8", u"\U0001F600", u"", u"", CF::UTF8, u"%F0%9F%98%80");
        row("non-ASCII in Latin 1", u"\u00e9", u"", u"", CF::ISOLatin1, u"%E9");
        row("left unescaped", u"a b%#", u"%#", u"", CF::UTF8, u"a%20b%#");
        row("extra escaped", u"a&b=c", u"", u"&=", CF::UTF8, u"a%26b%3Dc");
        row("empty", u"", u"", u"", CF::UTF8, u"");
        // One bad unit fails the whole call; the leading "a" is not returned as a partial result.
        row("lone surrogate cannot be escaped", u"a\xD800", u"", u"", CF::UTF8, QStringView());
        row("Latin 1 cannot hold the euro", u"\u20ac", u"", u"", CF::ISOLatin1, QStringView());
        row("unknown encoding", u"a b", u"", u"", CF::InvalidId, QStringView());
    }

    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, leave);
        QFETCH(QString, extra);
        QFETCH(quint32, cf);
        QFETCH(QString, expected);
        const QString escaped = platform::addPercentEscapes(text, leave, extra, cf);
        QCOMPARE(escaped, expected);
        // QCOMPARE treats a null and an empty QString as equal, so the rows expecting failure need
        // this second check.
        QCOMPARE(escaped.isNull(), expected.isNull());
    }

    void nullText() { QVERIFY(platform::addPercentEscapes(QString(), {}, {}, CF::UTF8).isNull()); }

    void urlWithString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("http address") << "http://example.com/a?b=c#d" << true;
        QTest::newRow("file address") << "file:///tmp/x" << true;
        QTest::newRow("relative reference") << "page.html" << true;
        QTest::newRow("escaped space") << "http://example.com/a%20b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("space") << "http://example.com/a b" << false;
        QTest::newRow("bad escape") << "http://example.com/%zz" << false;
        QTest::newRow("bad port") << "http://example.com:99999999/" << false;
        QTest::newRow("bad host") << "http://exa mple.com/" << false;
    }

    void urlWithString()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<QUrl> url = platform::urlWithString(text);
        // A failed QCOMPARE leaves the function, so the optional is dereferenced below only when
        // it holds a URL.
        QCOMPARE(url.has_value(), valid);
        if (valid)
            QVERIFY(url->isValid());
    }
};

VQ_TEST_MAIN_CORE(TestURLEscaping)
#include "tst_URLEscaping.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which lines of outside text become watchers, with which address and title, and why the
// others do not.

#include "engine/VQAddressLines.h"
#include "engine/VQListLimits.h"

#include "VQTestMain.h"

#include <QTest>
#include <QTranslator>

using Refusal = VQAddressLines::Refusal;

// Lets the test table store a Refusal: addColumn and QFETCH look the column's type up by its
// metatype. The macro has to stand at global scope, ahead of the first use of the type in a table.
Q_DECLARE_METATYPE(VQAddressLines::Refusal)

class TestVQAddressLines : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; the exact wording compared in reasonsHaveStableNames depends on
    // the catalogue loaded here.
    void initTestCase()
    {
        // The English catalogue gives the singular forms, as the program installs it.
        QVERIFY(m_english.load(QStringLiteral(":/vantquill/translations/vantquill_en.qm")));
        QVERIFY(QCoreApplication::installTranslator(&m_english));
    }

    // Each row streams its values in the order of the columns below, with matching types. An empty
    // address marks a row that must be refused, so only then does "why" count.
    void addressInLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::addColumn<Refusal>("why");
        // An accepted row still has to fill the third column; NoAddress is just a filler that
        // addressInLine() never compares.
        const auto take = [](const char* name, const QString& line, const char* address) {
            QTest::newRow(name) << line << QString::fromUtf8(address) << Refusal::NoAddress;
        };
        const auto refuse = [](const char* name, const QString& line, Refusal why) {
            QTest::newRow(name) << line << QString() << why;
        };
        take("the address alone", QStringLiteral("http://a.example/"), "http://a.example/");
        take("blanks around it", QStringLiteral("  https://a.example/x  "), "https://a.example/x");
        take("words before it", QStringLiteral("see http://a.example/page"),
             "http://a.example/page");
        take("a numbered line", QStringLiteral("Page 8: http://a.example/8"), "http://a.example/8");
        take("in angle brackets", QStringLiteral("<http://a.example/>"), "http://a.example/");
        take("a list item", QStringLiteral("- https://a.example/item"), "https://a.example/item");
        take("words after it", QStringLiteral("http://a.example/x and more"), "http://a.example/x");
        take("in double quotes", QStringLiteral("<a href=\"http://a.example/q\">link</a>"),
             "http://a.example/q");
        take("in single quotes", QStringLiteral("'http://a.example/s'"), "http://a.example/s");
        take("in typographic quotes", QStringLiteral("\u201chttp://a.example/t\u201d"),
             "http://a.example/t");
        // Only the scheme is lowered. Host and path keep their case, since a path may be
        // case-sensitive.
        take("upper-case scheme", QStringLiteral("HTTP://A.EXAMPLE/Path"), "http://A.EXAMPLE/Path");
        take("mixed-case https", QStringLiteral("HttpS://a.example/"), "https://a.example/");
        take("the first of two", QStringLiteral("http://one.example/ http://two.example/"),
             "http://one.example/");
        take("an address inside the query stays in it",
             QStringLiteral("https://a.example/?next=http://b.example/"),
             "https://a.example/?next=http://b.example/");
        take("a web address after another scheme's text",
             QStringLiteral("javascript:alert(1)//https://x.example/"), "https://x.example/");
        refuse("words only", QStringLiteral("just words"), Refusal::NoAddress);
        refuse("a file address", QStringLiteral("file:///etc/passwd"), Refusal::NoAddress);
        refuse("an ftp address", QStringLiteral("ftp://a.example/"), Refusal::NoAddress);
        refuse("a scheme without slashes", QStringLiteral("http:a.example"), Refusal::NoAddress);
        refuse("no host", QStringLiteral("http:///no-host"), Refusal::NotWebAddress);
        refuse("the scheme alone", QStringLiteral("file:///home/u/.ssh/id_ed25519#http://"),
               Refusal::NotWebAddress);
        // Ports end at 65535, so this one makes the whole address invalid.
        refuse("a bad port", QStringLiteral("http://a.example:99999999/"), Refusal::NotWebAddress);
        const qsizetype cap = VQListLimits::current().maxAddressLineLength;
        refuse("longer than the cap", QStringLiteral("http://a.example/") + QString(cap, u'x'),
               Refusal::TooLong);
        // A missing address outranks excess length: one character over the cap, yet the reason is
        // NoAddress and not TooLong.
        refuse("longer than the cap without an address", QString(cap + 1, u'x'),
               Refusal::NoAddress);
        take("as long as the cap", QStringLiteral("http://a.example/") + QString(cap - 17, u'x'),
             qPrintable(QStringLiteral("http://a.example/") + QString(cap - 17, u'x')));
    }

    void addressInLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, address);
        QFETCH(Refusal, why);
        // Starts outside the enum's values, so a refusal that forgets to set the reason fails the
        // comparison instead of passing by chance.
        Refusal reason = Refusal(-1);
        const std::optional<QString> found = VQAddressLines::addressInLine(line, &reason);
        if (address.isEmpty()) {
            QVERIFY(!found);
            QCOMPARE(reason, why);
        } else {
            QVERIFY(found);
            QCOMPARE(*found, address);
        }
    }

    void readTakesTheWholeLineAsTitleAndCountsTheRest()
    {
        // Eight lines: two give addresses, two are blank and the other four are refused. The first
        // ends in CRLF, and the last has no line end and is 20 characters over the cap.
        const QString text = QStringLiteral("see http://one.example/\r\n"
                                            "\n"
                                            "   \n"
                                            "no address here\n"
                                            "file:///etc/passwd\n"
                                            "http:///no-host\n"
                                            "HTTPS://two.example/ (the second)\n") +
                             QStringLiteral("http://long.example/") +
                             QString(VQListLimits::current().maxAddressLineLength, u'x');
        const VQAddressLines lines = VQAddressLines::read(text, 100);
        QCOMPARE(lines.taken.size(), 2);
        QCOMPARE(lines.taken[0].address, QStringLiteral("http://one.example/"));
        // The title is the full line without its line ending; a "\r" left behind would break this
        // comparison.
        QCOMPARE(lines.taken[0].title, QStringLiteral("see http://one.example/"));
        QCOMPARE(lines.taken[1].address, QStringLiteral("https://two.example/"));
        QCOMPARE(lines.taken[1].title, QStringLiteral("HTTPS://two.example/ (the second)"));
        // The words-only line and the file address. The empty line and the one holding only blanks
        // are not counted at all, or this would be 4.
        QCOMPARE(lines.refused[Refusal::NoAddress], 2);
        QCOMPARE(lines.refused[Refusal::NotWebAddress], 1);
        QCOMPARE(lines.refused[Refusal::TooLong], 1);
        QCOMPARE(lines.refused.total(), 4);
    }

    // The extra entry lets a caller tell "more than the cap" from "exactly the cap" without
    // reading the rest: ten addresses with a cap of 3 give 4.
    void readStopsOnePastTheCap()
    {
        QString text;
        for (int i = 0; i < 10; ++i)
            text += QStringLiteral("http://example.org/%1\nno address\n").arg(i);
        const VQAddressLines lines = VQAddressLines::read(text, 3);
        QCOMPARE(lines.taken.size(), 4);
    }

    void reasonsHaveStableNames()
    {
        // Relies on the reasons being numbered from 0 without gaps up to refusalKinds.
        for (int i = 0; i < VQAddressLines::refusalKinds; ++i) {
            const auto reason = Refusal(i);
            const auto back = VQAddressLines::refusalOfCode(VQAddressLines::codeOf(reason));
            QVERIFY(back.has_value());
            QCOMPARE(*back, reason);
        }
        // The round trip above would still pass if a code were renamed, so one is pinned
        // literally.
        QCOMPARE(VQAddressLines::codeOf(Refusal::TooLong), QStringLiteral("too-long"));
        // An unknown code yields no value rather than some default reason.
        QVERIFY(!VQAddressLines::refusalOfCode(QStringLiteral("from-a-later-version")));
        VQAddressLines::Refused refused;
        refused[Refusal::NoAddress] = 2;
        refused[Refusal::TooLong] = 1;
        // NotWebAddress stays at zero and is left out of the text. The counts 2 and 1 exercise
        // both the plural and the singular form.
        QCOMPARE(VQAddressLines::refusalsText(refused),
                 QStringLiteral("2 lines not added: no http or https address; 1 line not added: "
                                "longer than 32768 characters"));
    }

private:
    // installTranslator() does not take ownership, and a destroyed translator no longer
    // translates, so it is a member and outlives every test.
    QTranslator m_english;
};

VQ_TEST_MAIN_CORE(TestVQAddressLines)
#include "tst_VQAddressLines.moc"

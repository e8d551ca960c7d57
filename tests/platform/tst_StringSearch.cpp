// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/StringSearch.h"

#include "VQTestMain.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::Range;

namespace {

// Stands for "no range" in the from column and for "not found" in the location column. A row that
// tests a negative range has to start elsewhere, at -2 for instance, since -1 would be read as the
// whole text.
constexpr qsizetype None = -1;

// Takes a zero-terminated UTF-16 literal; the length comes from the terminator, so the text cannot
// hold a U+0000 of its own.
QString u(const char16_t* s)
{
    return QStringView(s).toString(); // keeps a leading U+FEFF, unlike fromUtf16
}

// Streams the values in the order in which search_data() adds its columns. Qt Test checks only the
// type of each value, and the last four share one type, so two of them swapped would go unnoticed
// until a comparison fails.
void row(const char* name, QStringView haystack, QStringView needle, unsigned options,
         qsizetype from, qsizetype length, qsizetype location, qsizetype found)
{
    QTest::newRow(name) << haystack.toString() << needle.toString() << options << from << length
                        << location << found;
}

} // namespace

// Checks the text search at three levels: rangeOfString() with its option bits, the test that
// tells whether a text is plain enough for a quick ASCII search, and the unit finder that does
// that search. A slot with a matching _data slot runs once for each row that slot adds; the others
// build long or shifted texts in loops, to reach places that short rows do not. The class has no
// fields, so the tests do not depend on their order.
class TestStringSearch : public QObject
{
    Q_OBJECT

private slots:
    void search_data()
    {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<QString>("needle");
        // A sum of bits, as the rows use them: 1 ignores case, 2 compares literally, 4 searches
        // backwards, 8 anchors the match at the start of the range, or at its end together with 4.
        // So 9 is anchored and ignores case, and 12 is anchored backwards.
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<qsizetype>("from"); // range location, None for the whole text
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("location"); // None when not found
        QTest::addColumn<qsizetype>("found");

        // clang-format off
        row("plain first occurrence", u"abcabc", u"bc", 0, None, None, 1, 2);
        row("plain not found", u"abcabc", u"bd", 0, None, None, None, 0);
        row("empty needle finds nothing", u"abc", u"", 0, None, None, None, 0);
        row("needle longer than text", u"ab", u"abc", 0, None, None, None, 0);
        row("case-sensitive by default", u"PAGE TITLE", u"page title", 0, None, None, None, 0);
        row("case-insensitive", u"the PAGE TITLE here", u"page title", 1, None, None, 4, 10);
        row("case-insensitive Latin-1", u"CAF\u00c9", u"caf\u00e9", 1, None, None, 0, 4);
        row("case-insensitive Greek", u"\u039a\u0391\u039b\u0397", u"\u03ba\u03b1\u03bb\u03b7", 1, None, None, 0, 4);
        // The length found counts units of the text, not of the needle: the seven letters of
        // STRASSE cover the six units of this text.
        row("sharp s matches ss", u"Stra\u00dfe", u"STRASSE", 1, None, None, 0, 6);
        row("ss matches sharp s", u"Strasse", u"STRA\u00dfE", 1, None, None, 0, 7);
        // The folded text reads "strasse", which holds no "rase": a sharp s must not pass for a
        // single s.
        row("half of a sharp s is no match", u"Stra\u00dfe", u"rase", 1, None, None, None, 0);
        row("sharp s needs the case option", u"Stra\u00dfe", u"Strasse", 0, None, None, None, 0);
        row("capital between non-Latin-1 units", u"\u4e2dE\u4e2d", u"e", 1, None, None, 1, 1);
        // The Kelvin sign folds to k although it lies far outside Latin-1, so the match starts on
        // it and covers two units.
        row("capital after a Kelvin sign", u"\u212aE\uac00", u"ke", 1, None, None, 0, 2);
        row("Kelvin sign folds to k", u"\u212a", u"k", 1, None, None, 0, 1);
        // Full case folding turns U+0130 into i followed by U+0307. The i then carries a mark, and
        // a bare i must not match it.
        row("dotted capital I keeps its dot", u"\u0130", u"i", 1, None, None, None, 0);
        // The needle has two units, but the composed letter it matches has one, so the length is
        // 1. The next row is the reverse case, with length 2.
        row("composed text, decomposed needle", u"caf\u00e9!", u"e\u0301", 0, None, None, 3, 1);
        row("decomposed text, composed needle", u"cafe\u0301!", u"\u00e9", 0, None, None, 3, 2);
        row("equivalent and case-insensitive", u"CAFE\u0301", u"caf\u00e9", 1, None, None, 0, 5);
        // The two marks have different combining classes, so canonical ordering brings both
        // spellings to the same sequence.
        row("mark order does not matter", u"a\u0301\u0323", u"a\u0323\u0301", 0, None, None, 0, 3);
        row("base letter alone is no match, decomposed", u"e\u0301", u"e", 0, None, None, None, 0);
        row("base letter alone is no match, composed", u"\u00e9", u"e", 0, None, None, None, 0);
        // The e at 0 is passed over because of its mark, and the search goes on to the bare e at
        // 2.
        row("base letter found after the marked one", u"e\u0301e", u"e", 0, None, None, 2, 1);
        row("literal does not decompose", u"caf\u00e9", u"e\u0301", 2, None, None, None, 0);
        row("literal finds the base letter", u"e\u0301", u"e", 2, None, None, 0, 1);
        row("literal is case-sensitive", u"ABC", u"abc", 2, None, None, None, 0);
        // Bits 1 and 2 together: case folding still expands the sharp s to ss, so B, C and the
        // sharp s match, three units from 1.
        row("literal case-insensitive", u"ABC\u00df", u"bcss", 3, None, None, 1, 3);
        row("surrogate pair found whole", u"x\U0001F600y", u"\U0001F600", 0, None, None, 1, 2);
        // Without the literal bit a match must not split a surrogate pair; the next row shows that
        // a literal search may.
        row("half a pair is no match", u"x\U0001F600y", u"\xD83D", 0, None, None, None, 0);
        row("half a pair, literal", u"x\U0001F600y", u"\xD83D", 2, None, None, 1, 1);
        // These letters lie outside the basic plane, so folding has to work on the whole pair, and
        // the length is two units.
        row("case-insensitive Deseret pair", u"\U00010400", u"\U00010428", 1, None, None, 0, 2);
        row("backwards finds the last", u"abcabc", u"bc", 4, None, None, 4, 2);
        // The first accented letter takes units 0 and 1 and the x unit 2, so the last one starts
        // at 3.
        row("backwards, decomposed", u"e\u0301xe\u0301", u"\u00e9", 4, None, None, 3, 2);
        row("anchored at the start", u"abcabc", u"ab", 8, None, None, 0, 2);
        row("anchored misses later ones", u"xabc", u"ab", 8, None, None, None, 0);
        row("anchored backwards at the end", u"abcabc", u"bc", 12, None, None, 4, 2);
        // The only bc ends at 3 while the text ends at 5, so it does not touch the anchor.
        row("anchored backwards misses earlier", u"abcab", u"bc", 12, None, None, None, 0);
        row("anchored backwards, non-Latin-1", u"\u4e2d\u6587\u4e2d", u"\u4e2d", 12, None, None, 2, 1);
        row("anchored, mark behind the match", u"e\u0301", u"e", 8, None, None, None, 0);
        row("anchored case-insensitive ss", u"\u00dfx", u"SS", 9, None, None, 0, 1);
        // The range covers units 1 to 7, so the abc at 0 is out of reach. The answer counts from
        // the start of the text, not of the range: 3, not 2.
        row("in a range", u"abcabcabc", u"abc", 0, 1, 7, 3, 3);
        // The range covers units 1 to 4, "bcab"; the abc at 3 would need unit 5.
        row("range cuts the match", u"abcabc", u"abc", 0, 1, 4, None, 0);
        // The range ends before unit 8, which the abc at 6 would need, so the one at 3 is the
        // last.
        row("backwards in a range", u"abcabcabc", u"abc", 4, 0, 8, 3, 3);
        row("anchored in a range", u"abcabc", u"abc", 8, 3, 3, 3, 3);
        row("anchored backwards in a range", u"abcabcx", u"abc", 12, 0, 6, 3, 3);
        row("decomposed in a range", u"xxe\u0301xx", u"\u00e9", 0, 1, 4, 2, 2);
        // The range begins inside a character, behind its base letter, and the bare mark is still
        // found there.
        row("range starting on a mark", u"e\u0301", u"\u0301", 0, 1, 1, 1, 1);
        // A range that reaches past the text (1 + 5 is more than 3) finds nothing, even though the
        // c lies inside the part that exists. It is not cut to fit.
        row("range past the end", u"abc", u"c", 0, 1, 5, None, 0);
        row("negative range", u"abc", u"a", 0, -2, 2, None, 0);
        row("Latin-1 match before other text", u"ab\u2019", u"ab", 1, None, None, 0, 2);
        // The plain cafe at 0 lacks the accent and must be passed over; the match at 5 is five
        // units long, since its accent is a unit of its own.
        row("decomposed text after a Latin-1 prefix", u"cafe cafe\u0301", u"caf\u00e9", 0, None, None, 5, 5);
        // The single s at 3 and the one at 5 have a blank between them, so only the sharp s at 7
        // gives an ss.
        row("ss later in the text", u"xx s s \u00df", u"ss", 1, None, None, 7, 1);
        // The mark belongs to the opening bracket and makes it another character, so even an ASCII
        // needle cannot be matched by comparing units alone.
        row("mark after the opening", u"<\u0301img", u"<img", 1, None, None, None, 0);
        // The marks at the start have no base letter in front of them and must not hide the
        // bracket that follows at 2.
        row("marker after a run of marks", u"\u0301\u0323<a", u"<a", 1, None, None, 2, 2);
        // The needle has eleven letters but the text ten units, because the ligature at 6 folds to
        // two letters.
        row("ligature st ignoring case", u"Apple \uFB06ock", u"apple stock", 1, None, None, 0, 10);
        row("ligature st needs the case option", u"Apple \uFB06ock", u"Apple stock", 0, None, None, None, 0);
        // clang-format on
    }

    void search()
    {
        QFETCH(QString, haystack);
        QFETCH(QString, needle);
        QFETCH(unsigned, options);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, location);
        QFETCH(qsizetype, found);
        const Range range = from == None ? Range{0, haystack.size()} : Range{from, length};
        // A search without a match has to return a range equal to a default-constructed one.
        const Range expected = location == None ? Range{} : Range{location, found};
        QCOMPARE(platform::rangeOfString(haystack, needle, options, range), expected);
        // Rows without a range run a second time through the call that takes none, which must give
        // the same answer as the full range.
        if (from == None)
            QCOMPARE(platform::rangeOfString(haystack, needle, options), expected);
    }

    // The same search in composed and decomposed text gives equivalent answers.
    void equivalentTextsAgree_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<unsigned>("options");
        QTest::newRow("accented word") << u(u"r\u00e9sum\u00e9") << 0u;
        QTest::newRow("accented word, any case") << u(u"R\u00c9SUM\u00c9") << 1u;
        // The first e without an accent is the one in "Le", at 1 in both forms; the accented ones
        // do not count.
        QTest::newRow("base letter") << QStringLiteral("e") << 0u;
        // The last accented e is at 8 in the composed text and at 9 in the decomposed one, where
        // the earlier accent takes a unit of its own.
        QTest::newRow("backwards") << u(u"\u00e9") << 4u;
    }

    void equivalentTextsAgree()
    {
        QFETCH(QString, needle);
        QFETCH(unsigned, options);
        const QString composed = u(u"Le r\u00e9sum\u00e9 est pr\u00eat");
        const QString decomposed = composed.normalized(QString::NormalizationForm_D);
        const Range a = platform::rangeOfString(composed, needle, options);
        const Range b = platform::rangeOfString(decomposed, needle, options);
        QCOMPARE(a.found(), b.found());
        // Positions and lengths differ between the two forms, so the pieces found are compared
        // instead, both decomposed.
        if (a.found())
            QCOMPARE(composed.mid(a.location, a.length).normalized(QString::NormalizationForm_D),
                     decomposed.mid(b.location, b.length));
    }

    void longTextWithManyCandidates()
    {
        // Candidates that fail on a combining mark must not stop the search.
        QString text;
        // Each round adds three units, so the one real match starts at 2000 * 3 = 6000.
        for (int i = 0; i < 2000; ++i)
            text += u(u"ae\u0301");
        text += QStringLiteral("ae!");
        const Range r = platform::rangeOfString(text, QStringLiteral("ae"));
        QCOMPARE(r, (Range{6000, 2}));
        QCOMPARE(platform::rangeOfString(text, QStringLiteral("AE"), 1), (Range{6000, 2}));
        // Searching backwards meets the real match first, with the 2000 false candidates before
        // it.
        QCOMPARE(platform::rangeOfString(text, QStringLiteral("ae"), 4), (Range{6000, 2}));
    }

    void longRunOfMarks()
    {
        // The b stands behind one letter and 5000 marks, at 5001. The a owns the whole run of
        // marks, so it must not be found alone.
        QString text = QStringLiteral("a") + QString(5000, QChar(0x0301)) + QStringLiteral("b");
        QCOMPARE(platform::rangeOfString(text, QStringLiteral("b")), (Range{5001, 1}));
        QVERIFY(!platform::rangeOfString(text, QStringLiteral("a")).found());
    }

    // The forward search folds the text in growing blocks; matches and marks on the edges
    // of those blocks must come out as if the text were folded at once.
    void blockEdges()
    {
        // Moving the text one unit at a time puts the three-unit letter across any block edge that
        // falls in this stretch, wherever the edges are.
        for (qsizetype offset = 200; offset < 2100; ++offset) {
            // The marks stand in the other order than in the needle, so the match works only when
            // the letter and both its marks are ordered together. A block cut between them would
            // lose it.
            const QString text = QString(offset, QChar(0x4E2D)) + u(u"e\u0301\u0323x");
            const QString needle = u(u"\u1EB9\u0301"); // e with dot below, then acute
            QCOMPARE(platform::rangeOfString(text, needle), (Range{offset, 3}));
            QCOMPARE(platform::rangeOfString(text, needle, 1), (Range{offset, 3}));
            QVERIFY(!platform::rangeOfString(text, QStringLiteral("e")).found());
            QCOMPARE(platform::rangeOfString(text, QStringLiteral("x"), 1), (Range{offset + 3, 1}));
            // The same for a surrogate pair, whose two halves may fall into different blocks.
            const QString pair = QString(offset, QChar(0x4E2D)) + u(u"\U0001F600");
            QCOMPARE(platform::rangeOfString(pair, u(u"\U0001F600")), (Range{offset, 2}));
        }
    }

    // The change check searches on its own thread while the interface may search too; the
    // tables that the first searches fill in are shared.
    void concurrentSearches()
    {
        QString text;
        // Thousands of different units, so that the searching threads have many table entries to
        // fill in at the same time.
        for (char16_t c = 0x100; c < 0x3000; ++c)
            text += QChar(c);
        text += QStringLiteral("Needle");
        std::vector<std::thread> threads;
        std::atomic<int> found{0};
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop goes on changing it; the
            // text and the counter are shared by reference and outlive the threads, which are
            // joined below.
            threads.emplace_back([&, t] {
                const unsigned options = unsigned(t % 2);
                for (int i = 0; i < 20; ++i) {
                    if (platform::rangeOfString(text, QStringLiteral("needle"), options | 1u)
                            .found())
                        ++found;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // Four threads with twenty searches each, which must all find the word at the end of the
        // text.
        QCOMPARE(found.load(), 80);
    }

    // The quick path for ASCII needles may only be taken in texts where nothing but the ASCII
    // units themselves can match an ASCII needle.
    void asciiSearchPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("ASCII") << QStringLiteral("<title>News</title>") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("Chinese") << QStringLiteral("新闻 <b>今日</b>") << true;
        QTest::newRow("emoji pair") << QStringLiteral("ok \U0001F600 ok") << true;
        QTest::newRow("sharp s folds to ss") << QStringLiteral("Stra\u00DFe") << false;
        QTest::newRow("long s folds to s") << QStringLiteral("\u017Fome") << false;
        QTest::newRow("Kelvin sign folds to k") << QStringLiteral("5 \u212A") << false;
        QTest::newRow("fi ligature folds to fi") << QStringLiteral("\uFB01ne") << false;
        QTest::newRow("combining mark") << QStringLiteral("e\u0301t\u00E9") << false;
        // The last unit is half a pair with nothing after it. The emoji row above is plain only
        // because its two halves belong together.
        QTest::newRow("lone high surrogate") << (QStringLiteral("ab") + QChar(0xD800)) << false;
        QTest::newRow("lone low surrogate") << (QChar(0xDC00) + QStringLiteral("ab")) << false;
        QTest::newRow("supplementary mark and letters that fold, far apart")
            << (QStringLiteral("<p>").repeated(9) + QStringLiteral("a𝅥 K") +
                QStringLiteral("<p>").repeated(9) + QStringLiteral("ß́"))
            << false;
        // Accented letters in composed form count as plain: they decompose to a letter with a
        // mark, which a bare ASCII letter must not match anyway. Six times 19 units give a text of
        // 114.
        const QString vietnamese = QStringLiteral("Vi\u1EC7t Nam th\u00E0nh ph\u1ED1 ").repeated(6);
        QTest::newRow("long Vietnamese") << vietnamese << true;
        QTest::newRow("long Vietnamese, then a mark")
            << vietnamese + QStringLiteral("e\u0301 x") << false;
        QTest::newRow("long Vietnamese, then a sharp s")
            << vietnamese + QStringLiteral("\u00DF") << false;
        QString ideographs;
        // Adds 20,992 different units, from U+4E00 to U+9FFF.
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs.append(QChar(c));
        QTest::newRow("every CJK ideograph") << ideographs << true;
        QTest::newRow("CJK ideographs, then a mark") << ideographs + QChar(0x0301) << false;
        // The surrogate follows 36 plain units and is followed by an ideograph, not by its other
        // half.
        QTest::newRow("long Chinese, then a lone surrogate")
            << QStringLiteral("\u65B0\u95FB\u4ECA\u65E5").repeated(9) + QChar(0xD800) +
                   QStringLiteral("\u65B0\u95FB\u4ECA\u65E5")
            << false;
    }

    // The search takes the CJK ideographs for plain without asking ICU, as ICU would answer.
    void ideographsNeitherCombineDecomposeNorFold()
    {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
        QVERIFY(U_SUCCESS(status));
        for (UChar32 c = 0x4E00; c <= 0x9FFF; ++c) {
            UChar form[8];
            // ICU functions return at once when the status they are given already holds an error,
            // so it is reset in each round.
            status = U_ZERO_ERROR;
            QVERIFY(u_isdefined(c));
            QVERIFY(unorm2_hasBoundaryBefore(nfd, c));
            // A negative result means that the character has no decomposition.
            QVERIFY(unorm2_getDecomposition(nfd, c, form, 8, &status) < 0);
            QVERIFY(!u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED));
            QVERIFY(!QChar::isSpace(char32_t(c)) && !QChar::isDigit(char32_t(c)));
        }
    }

    void asciiSearchPlainText()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        // At every place in a block, and again once the units are known.
        for (qsizetype shift = 0; shift < 8; ++shift) {
            const QString shifted = QString(shift, QLatin1Char('x')) + text;
            QCOMPARE(platform::isAsciiSearchPlain(shifted), plain);
            QCOMPARE(platform::isAsciiSearchPlain(shifted), plain);
            // The units found one after the other leave only plain stretches between them.
            QCOMPARE(platform::firstNotAsciiSearchPlain(shifted, 0) == shifted.size(), plain);
            // Starts at -1 so that the first search begins at 0, then goes on behind each unit
            // found. The search may also start at the very end of the text, when the last unit was
            // the one found.
            for (qsizetype at = -1, next = 0; at < shifted.size(); at = next) {
                next = platform::firstNotAsciiSearchPlain(shifted, at + 1);
                // Checks that the search moves forward; a result at or before the last one would
                // keep this loop running forever.
                QVERIFY(next > at && next <= shifted.size());
                // The stretch between two finds may be empty, when they are neighbours; an empty
                // text counts as plain.
                QVERIFY(platform::isAsciiSearchPlain(
                    QStringView(shifted).sliced(at + 1, next - at - 1)));
            }
        }
    }

    void findAsciiUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<int>("expected");
        // The marker starts at 37 among dashes, which are also letters of the needle.
        const QString longText = QString(37, QLatin1Char('-')) + QStringLiteral("<!-- Ad -->") +
                                 QString(40, QLatin1Char('-'));
        QTest::newRow("at the start")
            << QStringLiteral("<img>x") << QStringLiteral("<img") << 0 << false << 0;
        // The search starts at 1, but the result still counts from the start of the text.
        QTest::newRow("from skips a hit")
            << QStringLiteral("<a><a>") << QStringLiteral("<a") << 1 << false << 3;
        QTest::newRow("case differs, exact")
            << QStringLiteral("<IMG>") << QStringLiteral("<img") << 0 << false << -1;
        QTest::newRow("case differs, ignoring case")
            << QStringLiteral("<IMG>") << QStringLiteral("<img") << 0 << true << 0;
        QTest::newRow("at the very end")
            << QStringLiteral("text-->") << QStringLiteral("-->") << 0 << false << 4;
        QTest::newRow("needle longer than text")
            << QStringLiteral("<!") << QStringLiteral("<!--") << 0 << false << -1;
        QTest::newRow("past the first blocks")
            << longText << QStringLiteral("<!-- ad -->") << 0 << true << 37;
        QTest::newRow("only a first unit matches") << QStringLiteral("<<<<<<<<<<<<<<<<<<<<<<<<")
                                                   << QStringLiteral("<a") << 0 << false << -1;
        QTest::newRow("non-ASCII around the hit")
            << QStringLiteral("é新<b>") << QStringLiteral("<B>") << 0 << true << 2;
    }

    void findAsciiUnits()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(bool, caseInsensitive);
        QFETCH(int, expected);
        // The finder is only called with needles this check accepts, so a row with another needle
        // fails here first.
        QVERIFY(platform::isAsciiNeedle(needle));
        QCOMPARE(platform::findAsciiUnits(text, needle, from, caseInsensitive),
                 qsizetype(expected));
    }

    // The search takes blocks of starts of several sizes: a hit (and near misses before it)
    // at every place of a long text must come out as a unit-by-unit search finds it.
    void findAsciiUnitsEveryPlace()
    {
        const QString needle = QStringLiteral("<!-- Ad");
        for (qsizetype at = 0; at < 300; ++at) {
            QString text = QString(400, QLatin1Char('.'));
            // Near misses differ from the needle in their last letter only, and stop before they
            // would overlap the hit. For at = 50 they start at 1 and 24; one at 47 would reach 54.
            for (qsizetype miss = at % 7; miss + 7 <= at; miss += 23)
                text.replace(miss, 7, QStringLiteral("<!-- Ax"));
            // Replaces seven units by seven, so positions stay as they are. The letters differ in
            // case from the needle, so only the search that ignores case may find them.
            text.replace(at, 7, QStringLiteral("<!-- aD"));
            for (qsizetype from : {qsizetype(0), at / 2, at}) {
                QCOMPARE(platform::findAsciiUnits(text, needle, from, true), at);
                QCOMPARE(platform::findAsciiUnits(text, needle, from, false), qsizetype(-1));
            }
            // One unit behind the start of the only hit there is nothing left to find.
            QCOMPARE(platform::findAsciiUnits(text, needle, at + 1, true), qsizetype(-1));
        }
    }

    void asciiNeedle()
    {
        QVERIFY(platform::isAsciiNeedle(u"<title>"));
        // The empty needle is refused too, in line with the search, where it finds nothing.
        QVERIFY(!platform::isAsciiNeedle(u""));
        QVERIFY(!platform::isAsciiNeedle(u"caf\u00E9"));
    }
};

VQ_TEST_MAIN_CORE(TestStringSearch)
#include "tst_StringSearch.moc"

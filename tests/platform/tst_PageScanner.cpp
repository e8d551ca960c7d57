// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/PageScanner.h"

#include "VQTestMain.h"

#include <algorithm>
#include <vector>

using platform::PageScanner;
using platform::PageText;
using platform::Range;

namespace {

QString u(const char16_t* s)
{
    return QStringView(s).toString();
}

// Every answer of PageText::find must be the platform search's over the same stretch.
void compareWithPlatformSearch(const PageText& page, const QString& needle)
{
    const QString& text = page.text();
    for (unsigned options : {0u, 1u})
        for (qsizetype from = 0; from <= text.size(); ++from)
            for (qsizetype to = from; to <= text.size(); ++to) {
                const Range expected =
                    platform::rangeOfString(text, needle, options, {from, to - from});
                if (!(page.find(needle, options, from, to) == expected)) {
                    QFAIL(qPrintable(
                        QStringLiteral("options %1, [%2, %3)").arg(options).arg(from).arg(to)));
                }
            }
}

// Every answer of find and matchAt from each place of a text in which every unit is a
// character of its own (so that a stretch from a place holds the matches of the whole text
// that start there or later) must be the platform search's.
void compareFromEveryPlace(const QString& text, const QString& needle)
{
    const unsigned options = platform::CaseInsensitiveSearch;
    const qsizetype n = text.size();
    std::vector<Range> matches;
    for (Range r = platform::rangeOfString(text, needle, options); r.found();
         r = platform::rangeOfString(text, needle, options, {r.location + 1, n - r.location - 1}))
        matches.push_back(r);
    QVERIFY(!matches.empty());
    const PageText page(text);
    auto expected = [&](qsizetype from) {
        const auto next = std::find_if(matches.begin(), matches.end(),
                                       [&](const Range& r) { return r.location >= from; });
        return next == matches.end() ? Range{} : *next;
    };
    // Anchored and not, each on its own (a search moves on what the next one reuses).
    for (qsizetype from = 0; from <= n; ++from) {
        const Range found = expected(from);
        QCOMPARE(page.matchAt(needle, options, from), found.location == from ? found : Range{});
    }
    for (qsizetype from = 0; from <= n; ++from)
        QCOMPARE(page.find(needle, options, from), expected(from));
    for (qsizetype from = n; from >= 0; from -= 7) {
        const Range found = expected(from);
        QCOMPARE(page.find(needle, options, from), found);
        QCOMPARE(page.matchAt(needle, options, from), found.location == from ? found : Range{});
    }
}

} // namespace

class TestPageScanner : public QObject
{
    Q_OBJECT

private slots:
    // Texts where the folded form of a unit is not the unit, or where what follows a unit
    // changes what it stands for.
    void findAnswersAsThePlatformSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<qsizetype>("location"); // ignoring case, whole text; -1: none
        QTest::newRow("ASCII, any case") << u(u"x<IMG src>") << u(u"<img") << qsizetype(1);
        QTest::newRow("mark after the opening") << u(u"<\u0301img>") << u(u"<img") << qsizetype(-1);
        QTest::newRow("mark after the last letter")
            << u(u"<img\u0301>") << u(u"<img") << qsizetype(-1);
        QTest::newRow("mark before the marker") << u(u"e\u0301<img>") << u(u"<img") << qsizetype(2);
        QTest::newRow("marks alone") << u(u"\u0301\u0323\u0301<a") << u(u"<a") << qsizetype(3);
        QTest::newRow("sharp s is ss") << u(u"Stra\u00DFe") << u(u"STRASSE") << qsizetype(0);
        QTest::newRow("half a sharp s is nothing")
            << u(u"Stra\u00DFe") << u(u"rase") << qsizetype(-1);
        QTest::newRow("sharp s with a mark") << u(u"a\u00DF\u0301b") << u(u"ss") << qsizetype(-1);
        QTest::newRow("ligature st") << u(u"Apple \uFB06ock<") << u(u"apple stock") << qsizetype(0);
        QTest::newRow("marker starting inside a form")
            << u(u"Apple \uFB06ock<") << u(u"tock<") << qsizetype(-1);
        QTest::newRow("marker ending inside a form")
            << u(u"Apple \uFB06ock<") << u(u"apple s") << qsizetype(-1);
        QTest::newRow("marker whose letters outside forms are absent")
            << u(u"\uFB06ock a\uFB06 updat\u00DF") << u(u"last updated:") << qsizetype(-1);
        QTest::newRow("forms at the start and the end")
            << u(u"\uFB06<\u00DF") << u(u"st<ss") << qsizetype(0);
        QTest::newRow("Kelvin sign") << u(u"x\u212A<") << u(u"K<") << qsizetype(1);
        QTest::newRow("long s folds to s") << u(u"\u017Fome") << u(u"some") << qsizetype(0);
        QTest::newRow("two letters that fold within one marker")
            << u(u"x\u017F<\u212Ay s<k") << u(u"s<k") << qsizetype(1);
        QTest::newRow("Greek question mark") << u(u"a\u037Eb") << u(u"a;b") << qsizetype(0);
        QTest::newRow("supplementary mark after a letter")
            << u(u"ab\U0001D165c") << u(u"ab") << qsizetype(-1);
        QTest::newRow("lone surrogates around the marker")
            << (QChar(0xDC00) + u(u"<a") + QChar(0xD800)) << u(u"<a") << qsizetype(1);
        QTest::newRow("Devanagari with virama and nukta")
            << u(u"\u0915\u094D\u0937<a href>\u0958") << u(u"<a href") << qsizetype(3);
        QTest::newRow("CJK ideographs of the first, a middle and the last block")
            << u(u"\u4E00<a\u9FFF e\u0301 <A\u7FFF") << u(u"<a") << qsizetype(1);
        QTest::newRow("decomposed Vietnamese")
            << u(u"Vie\u0323\u0302t <b>") << u(u"<b>") << qsizetype(7);
        QTest::newRow("letter that folds at the very start")
            << u(u"\u212A<a \u212A<A") << u(u"k<a") << qsizetype(0);
        QTest::newRow("mark at the very end") << u(u"<a <a\u0301") << u(u"<a") << qsizetype(0);
        QTest::newRow("marker around a mark, few such units in a long text")
            << (QStringLiteral("<b>x</b> ").repeated(6) + u(u"<b\u0301>") +
                QStringLiteral(" <B>").repeated(3))
            << u(u"<b>") << qsizetype(0);
        QTest::newRow("many units that fold, the whole index")
            << u(u"\u212A<\u017F<a\u0301").repeated(6) + u(u"<a") << u(u"<a") << qsizetype(36);
    }

    void findAnswersAsThePlatformSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(qsizetype, location);
        const PageText page(text);
        QCOMPARE(page.find(needle, platform::CaseInsensitiveSearch).location,
                 location < 0 ? Range::NotFound : location);
        compareWithPlatformSearch(page, needle);
        // The same text within a longer plain one, so that the quick block paths run too.
        const QString padded = QString(37, QLatin1Char('-')) + text + QString(19, QLatin1Char('.'));
        const PageText paddedPage(padded);
        QCOMPARE(paddedPage.find(needle, platform::CaseInsensitiveSearch),
                 platform::rangeOfString(padded, needle, platform::CaseInsensitiveSearch));
        QCOMPARE(paddedPage.find(needle, 0), platform::rangeOfString(padded, needle, 0));
    }

    // Letters that fold to two or three letters, many of them, so that matches start, end and
    // cross them far into the text and at every place in the blocks that map its positions.
    void foldedFormsFarIntoTheText_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::newRow("across a three-letter form") << u(u"ffis");
        QTest::newRow("across two forms") << u(u"sst");
        QTest::newRow("a form and a marker") << u(u"st<");
        QTest::newRow("one form whole") << u(u"fi");
        QTest::newRow("forms of one kind") << u(u"ssss");
    }

    void foldedFormsFarIntoTheText()
    {
        QFETCH(QString, needle);
        const char16_t* const pieces[] = {u"\uFB03",       u"s", u"\u00DF", u"t", u"\uFB06",
                                          u"\uFB01\u0301", u"f", u"i",      u"<", u"-"};
        QString text;
        unsigned seed = 7;
        while (text.size() < 400) {
            seed = seed * 1103515245u + 12345u;
            text += u(pieces[(seed >> 16) % std::size(pieces)]);
        }
        const PageText page(text);
        const unsigned options = platform::CaseInsensitiveSearch;
        for (qsizetype from = 0; from <= text.size(); ++from) {
            const Range rest{from, text.size() - from};
            QCOMPARE(page.find(needle, options, from),
                     platform::rangeOfString(text, needle, options, rest));
            QCOMPARE(
                page.matchAt(needle, options, from),
                platform::rangeOfString(text, needle, options | platform::AnchoredSearch, rest));
        }
        // Backwards, so that no look-up starts near the one before.
        for (qsizetype from = text.size(); from >= 0; from -= 3)
            QCOMPARE(page.matchAt(needle, options, from),
                     platform::rangeOfString(text, needle, options | platform::AnchoredSearch,
                                             {from, text.size() - from}));
    }

    // Long texts of letters that fold to several letters: searches from every place, forward
    // as scanning goes and backwards, cross the edges of the stretches that are expanded at a
    // time, with matches that start, end or lie across them, or start or end inside a form.
    void foldedFormsOverLongTexts_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::newRow("a marker through a form") << u(u"apple stock");
        QTest::newRow("a form and a marker") << u(u"st<");
        QTest::newRow("starts inside a form") << u(u"tock<");
        QTest::newRow("ends inside a form") << u(u"apple s");
        QTest::newRow("across a three-letter form") << u(u"ffis");
        QTest::newRow("rare, across forms") << u(u"sstst");
        QTest::newRow("longer than a block of units") << u(u"ock<apple st");
    }

    void foldedFormsOverLongTexts()
    {
        QFETCH(QString, needle);
        const char16_t* const pieces[] = {u"Apple ", u"\uFB06", u"ock", u"<", u"\uFB03", u"s",
                                          u"\u00DF", u"t",      u"f",   u"i", u"-"};
        QString text = u(u"\uFB06");
        unsigned seed = 11;
        while (text.size() < 10000) {
            seed = seed * 1103515245u + 12345u;
            text += u(pieces[(seed >> 16) % std::size(pieces)]);
        }
        text += u(u"\uFB06");
        compareFromEveryPlace(text, needle);
    }

    // A page of one short piece again and again, at every shift: the edges of the expanded
    // stretches fall at every place of the piece, and so of its matches.
    void foldedFormsAtEveryAlignment()
    {
        const QString piece = u(u"Apple \uFB06ock<");
        for (qsizetype shift = 0; shift <= piece.size(); ++shift) {
            const QString text = QString(shift, QLatin1Char('-')) + piece.repeated(420);
            for (const QString& needle : {u(u"apple stock"), u(u"k<apple st")}) {
                compareFromEveryPlace(text, needle);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // A text made of pieces of another keeps its index, and pieces that meet join as their
    // units say: a mark that now follows a letter takes it out of any match.
    void piecesJoin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("cuts"); // from, to pairs of the pieces to join
        QTest::addColumn<QString>("needle");
        QTest::newRow("mark joins the letter before")
            << u(u"x<img>\u0301y") << QList<int>{0, 1, 6, 8} << u(u"x");
        QTest::newRow("letter loses its mark")
            << u(u"ab\u0301c") << QList<int>{0, 2, 3, 4} << u(u"bc");
        QTest::newRow("sharp s meets a mark")
            << u(u"a\u00DF<b>\u0301") << QList<int>{0, 2, 5, 6} << u(u"ss");
        QTest::newRow("halves of a pair meet")
            << (u(u"x") + QChar(0xD834) + u(u"<i>") + QChar(0xDD65) + u(u"y"))
            << QList<int>{0, 2, 5, 7} << u(u"x");
        QTest::newRow("plain pieces") << u(u"<p>news</p>") << QList<int>{0, 3, 7, 11} << u(u"></p");
        QTest::newRow("plain piece splits a pair")
            << u(u"a\U0001F600b") << QList<int>{0, 2, 3, 4} << u(u"b");
        const QString many = u(u"e\u0301<a\u00DF \u212A").repeated(8);
        QTest::newRow("pieces of the whole index across its special units")
            << many << QList<int>{0, 2, 5, 9, 13, 30, 31, 48} << u(u"<a");
        QTest::newRow("mark after another script joins an ASCII letter")
            << u(u"x\u0915\u0301y <a\u0939\u094D") << QList<int>{0, 1, 2, 5, 6, 8} << u(u"x");
        QTest::newRow("pieces from a special unit at the very start to one at the very end")
            << u(u"\u212A<a x <a\u0301") << QList<int>{0, 2, 3, 7, 5, 8} << u(u"k<");
    }

    void piecesJoin()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, cuts);
        QFETCH(QString, needle);
        const PageText source(text);
        PageText joined;
        QString expected;
        for (qsizetype i = 0; i + 1 < cuts.size(); i += 2) {
            joined.append(source, cuts[i], cuts[i + 1]);
            expected += text.mid(cuts[i], cuts[i + 1] - cuts[i]);
        }
        QCOMPARE(joined.text(), expected);
        compareWithPlatformSearch(joined, needle);
        joined.truncate(joined.size() - 1);
        compareWithPlatformSearch(joined, needle);
    }

    // Texts with a few units that keep them from being plain and texts with many such units
    // take pieces of each other and of plain texts, and become plain or not as units come and
    // go.
    void fewAndManySpecialUnitsMeet_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString plain = QStringLiteral("<a plain> text ").repeated(3);
        const QString few = QStringLiteral("<p>news <A href> ").repeated(3) + u(u"\u212A<a\u0301");
        const QString many = u(u"e\u0301<a\u00DF\u212A").repeated(10);
        QTest::newRow("few, then many") << few << many;
        QTest::newRow("many, then few") << many << few;
        QTest::newRow("plain, then few") << plain << few;
        QTest::newRow("few, then plain") << few << plain;
        QTest::newRow("plain, then many") << plain << many;
        QTest::newRow("halves of a pair, then a mark")
            << u(u"<a\U0001F600<a") << u(u"\U0001D165<a");
    }

    void fewAndManySpecialUnitsMeet()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const PageText a(first);
        const PageText b(second);
        for (const qsizetype cut :
             {qsizetype(0), qsizetype(1), first.size() / 2, first.size() - 1}) {
            PageText joined;
            joined.append(a, 0, cut);
            joined.append(b, 1, second.size());
            joined.append(a, cut, first.size());
            const QString expected = first.left(cut) + second.mid(1) + first.mid(cut);
            QCOMPARE(joined.text(), expected);
            compareWithPlatformSearch(joined, u(u"<a"));
            for (const qsizetype size : {cut + 1, cut, qsizetype(1)}) {
                PageText shorter = joined;
                shorter.truncate(size);
                compareWithPlatformSearch(shorter, u(u"k<"));
                PageText longer = shorter;
                longer.append(b, 0, 3);
                compareWithPlatformSearch(longer, u(u"<a"));
            }
        }
    }

    void scanningSteps()
    {
        const PageText page(u(u"  one <b>two</b>\n 42 three"));
        PageScanner scanner(page);
        QCOMPARE(scanner.scanUpTo(QStringLiteral("<B>")), (Range{2, 4}));
        QVERIFY(!scanner.scanString(QStringLiteral("</b>")));
        QVERIFY(scanner.scanString(QStringLiteral("<b>")));
        QCOMPARE(scanner.piece(*scanner.scanUpTo(QStringLiteral("<"))), QStringLiteral("two"));
        QVERIFY(scanner.scanString(QStringLiteral("</b>")));
        QVERIFY(!scanner.scanUpToDecimalDigit()); // only whitespace before the digits
        QVERIFY(scanner.scanDecimalDigits());
        QCOMPARE(scanner.piece(*scanner.scanUpToDecimalDigit()), QStringLiteral("three"));
        QVERIFY(scanner.atEnd());
        QVERIFY(!scanner.scanUpTo(QStringLiteral("x")));
    }

    // After a cut the scan goes on over the joined text: a marker may now span the join.
    // Pieces kept in the text's own room make the text that appending them makes, its index
    // and all: pieces that meet letters and marks, split surrogate pairs, or are left out.
    void keptPiecesAsAppended_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("gap");
        const QString mixed = u(u"a\u00DF\u0301<A href>b\uFB06\u212A e\u0301<x>\U0001F600z");
        QTest::newRow("ASCII, every other unit") << QStringLiteral("<a href=x>Link</a>") << 1 << 1;
        QTest::newRow("letters and marks, threes") << mixed << 3 << 2;
        QTest::newRow("letters and marks, pairs") << mixed << 2 << 1;
        QTest::newRow("letters and marks, ones") << mixed << 1 << 2;
        QTest::newRow("surrogate pairs split")
            << u(u"ab\U0001F600cd\U0001F601e\U0001F602") << 3 << 1;
        QTest::newRow("nothing kept") << mixed << 0 << 4;
        QTest::newRow("the whole index, threes") << mixed.repeated(4) << 3 << 2;
        QTest::newRow("Devanagari marks, ones")
            << u(u"\u0915\u094D\u0937<a href>\u091C\u093C\u093F k\u0939\u094D") << 1 << 1;
    }

    void keptPiecesAsAppended()
    {
        QFETCH(QString, text);
        QFETCH(int, piece);
        QFETCH(int, gap);
        for (qsizetype start = 0; start < 4; ++start) {
            const PageText source(text);
            PageText appended;
            PageText own(text);
            own.startKeeping();
            for (qsizetype at = start; at < text.size(); at += piece + gap) {
                const qsizetype end = std::min(text.size(), at + piece);
                appended.append(source, at, end);
                own.keep(at, end);
            }
            own.finishKeeping();
            QCOMPARE(own.text(), appended.text());
            for (const QString& needle : {QStringLiteral("<a"), QStringLiteral("ss"),
                                          QStringLiteral("st"), QStringLiteral("k")})
                compareWithPlatformSearch(own, needle);
            QCOMPARE(source.text(), text);
        }
    }

    void cutJoinsTheText()
    {
        const PageText page(u(u"ab<!-xyz-->cd"));
        PageScanner scanner(page);
        scanner.cut(5, 8);
        QCOMPARE(scanner.text().text(), u(u"ab<!--->cd"));
        QCOMPARE(scanner.scanUpTo(QStringLiteral("<!--")), (Range{0, 2}));
        QVERIFY(scanner.scanString(QStringLiteral("<!--")));
        QCOMPARE(scanner.scanUpTo(QStringLiteral(">")), (Range{6, 1}));
        QVERIFY(scanner.scanString(QStringLiteral(">")));
        QCOMPARE(scanner.piece(*scanner.scanUpTo(QStringLiteral("<"))), QStringLiteral("cd"));
        QVERIFY(scanner.holds({0, 5}, QStringLiteral("b<!")));
        QVERIFY(!scanner.holds({0, 2}, QStringLiteral("b<")));
    }

    // Steps with markers spelt through letters that fold to several letters answer as a
    // search of the rest would, taking a marker where a step before found it or elsewhere.
    void stepsThroughFoldedForms()
    {
        const QString page =
            u(u" Apple \uFB06ock< apple stock<x\uFB06 \uFB06ock<Apple \uFB06ock").repeated(3);
        const PageText text(page);
        for (const QString& marker : {u(u"apple stock"), u(u"st<"), u(u"stock")}) {
            PageScanner scanner(text);
            for (qsizetype at = 0; at < page.size(); ++at) {
                qsizetype start = at;
                while (start < page.size() && page[start].isSpace())
                    ++start;
                const Range next = platform::rangeOfString(
                    page, marker, platform::CaseInsensitiveSearch, {start, page.size() - start});
                scanner.setPosition(at);
                const std::optional<Range> taken = scanner.scanUpTo(marker);
                const qsizetype stop = next.found() ? next.location : page.size();
                QCOMPARE(taken ? taken->end() : at, stop > start ? stop : at);
                // Where the marker was found, and where the step started.
                for (const qsizetype from : {scanner.position(), at}) {
                    scanner.setPosition(from);
                    qsizetype s = from;
                    while (s < page.size() && page[s].isSpace())
                        ++s;
                    const Range here = platform::rangeOfString(
                        page, marker, platform::CaseInsensitiveSearch | platform::AnchoredSearch,
                        {s, page.size() - s});
                    QCOMPARE(scanner.scanString(marker), here.found());
                    QCOMPARE(scanner.position(), here.found() ? here.end() : from);
                }
            }
        }
    }

    // After a cut every step answers as a search of the joined text would, from the kept head
    // as from the rest. A cut through a surrogate pair leaves a lone surrogate in the head of a
    // plain text, which then needs an index the rest does not have.
    void stepsAfterACut_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        const QString rest = QStringLiteral("more text <y> ").repeated(20) + QStringLiteral("<x>");
        const QString plain = u(u"ab\U0001F600<X>cd <x> ef <X>") + rest;
        const QString indexed = u(u"ab\u00E9<X>cd <x> e\u0301f <X>") + rest;
        QTest::newRow("plain, the high surrogate kept") << plain << qsizetype(3) << qsizetype(4);
        QTest::newRow("plain, the low surrogate kept") << plain << qsizetype(1) << qsizetype(3);
        QTest::newRow("plain, a marker cut") << plain << qsizetype(5) << qsizetype(12);
        QTest::newRow("indexed, a marker cut") << indexed << qsizetype(4) << qsizetype(11);
        QTest::newRow("indexed, before a mark") << indexed << qsizetype(14) << qsizetype(15);
        QTest::newRow("indexed, the letter before a mark")
            << indexed << qsizetype(13) << qsizetype(14);
        QTest::newRow("indexed, a marker ends at the cut")
            << indexed << qsizetype(9) << qsizetype(12);
        const QString devanagari = u(u"ab <x>\u0915\u094D cd <x> \u0939\u093C") + rest;
        QTest::newRow("Devanagari, a mark comes to follow a marker")
            << devanagari << qsizetype(6) << qsizetype(7);
        QTest::newRow("Devanagari, a mark comes to follow a letter")
            << devanagari << qsizetype(2) << qsizetype(7);
        const QString sharp = u(u"a\u00DF<X>\uFB06 ").repeated(20) + rest;
        QTest::newRow("letters that fold to several, a marker cut")
            << sharp << qsizetype(9) << qsizetype(13);
        const QString whole = u(u"ab\u212A<X>cd <x> e\u0301f <X>").repeated(6) + rest;
        QTest::newRow("whole index, a marker cut") << whole << qsizetype(4) << qsizetype(11);
        QTest::newRow("whole index, before a mark") << whole << qsizetype(14) << qsizetype(15);
    }
    void stepsAfterACut()
    {
        QFETCH(QString, page);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        const PageText text(page);
        PageScanner scanner(text);
        scanner.cut(from, to);
        const QString joined = scanner.text().text();
        QCOMPARE(joined, page.left(from) + page.mid(to));
        const QString marker = QStringLiteral("<x>");
        for (qsizetype at = 0; at < joined.size(); ++at) {
            scanner.setPosition(at);
            const std::optional<Range> taken = scanner.scanUpTo(marker);
            const Range expected = platform::rangeOfString(
                joined, marker, platform::CaseInsensitiveSearch, {at, joined.size() - at});
            // The step starts after the blanks at its position and takes nothing when the
            // marker stands there.
            qsizetype start = at;
            while (start < joined.size() && joined[start].isSpace())
                ++start;
            const qsizetype stop = expected.found() ? expected.location : joined.size();
            QCOMPARE(taken ? taken->end() : at, stop > start ? stop : at);
            scanner.setPosition(at);
            const bool stepped = scanner.scanString(marker);
            QCOMPARE(stepped, expected.found() && expected.location == start);
        }
        // Taking the joined units leaves a scanner of the text it was made on.
        QCOMPARE(scanner.takeUnits(), joined);
        QCOMPARE(scanner.size(), page.size());
        const Range first = platform::rangeOfString(page, marker, platform::CaseInsensitiveSearch);
        QCOMPARE(scanner.scanUpTo(marker), (std::optional<Range>{{0, first.location}}));
    }

    // The one pass that drops digits answers what the steps would, unit by unit: a decimal
    // digit goes, and so does a blank where a step starts (at the start, after digits), at
    // every alignment of the text, ASCII or not; the kept text searches as a text of its own.
    void digitsDropped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("ab 12 cd34  ef\t5\n6 g7h 89012345 x  ");
        QTest::newRow("digits of other scripts")
            << u(u"a\u0663\u0664 b\u096A c\uFF15\uFF16 d 1\u0663 e");
        QTest::newRow("blanks of other scripts") << u(u"a1\u00A0b2\u3000\u2028c3 \u00A0d");
        QTest::newRow("marks and folding letters")
            << u(u"e\u0301 1\u0301<a 2 \u00DF3 \uFB06 4<A\u212A 5 x");
        QTest::newRow("surrogate pairs") << u(u"a\U0001D7CE1 \U0001F600 2b\U0001F6003 ");
        QTest::newRow("letters of other scripts in long runs")
            << u(u"1 \u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E "
                 u"\u0967\u0968 \u0645\u0631\u062D\u0628\u0627\u00A0\u0628\u0627\u0644\u0639 "
                 u"\u0663 \u4E2D\u6587\u5B57\u7B26\u4E32\u6D4B\u8BD5\u3000\u5B57 5");
        QTest::newRow("long runs after a few digits")
            << QStringLiteral("1 abcdefghijklmnopqrstuvwxyz 23 ABCDEFGHIJKLMNOPQRS 4 tuvwxyz");
        QTest::newRow("long runs, a mark and a ligature")
            << u(u"1 abcdefghijkl\u0301mnopqrstuvw 2 \uFB06ABCDEFGHIJKLMNOPQRS 4 tuvwxyz");
        QTest::newRow("one mark among many digits") << u(u"ab 12 cd34 e\u0301 56 f <a 7");
        QTest::newRow("units that fold at the very start and end")
            << u(u"\u212A1 ab 2 <a 3 \u00DF");
        QTest::newRow("a digit between a letter and its mark") << u(u"x <a1\u0301 2 <a");
        QTest::newRow("digits and other scripts well inside long runs")
            << u(u"abcdefghijklmnopq1rstuvwxyzabcdefg23 hijklmnopqrstuvwxyz4 abcdefghijk\u00E9lmnop"
                 u"qrstu\u0663vwxyzabcdefghijklmnopq\u00A0rstuvwxyzabcdefghij5");
        QTest::newRow("marks after digits and blanks of other scripts")
            << u(u"<a\u0967\u0301 k1\u00A0\u094D \u0915\u094D2\u3000\u093C x");
    }
    void digitsDropped()
    {
        QFETCH(QString, text);
        for (qsizetype shift = 0; shift < 9; ++shift) {
            const QString page = QString(shift, QLatin1Char('x')) + text.repeated(3);
            QString expected;
            bool atStart = true;
            for (const QChar c : page) {
                const bool drop = c.isDigit() || (atStart && c.isSpace());
                if (!drop)
                    expected += c;
                atStart = drop;
            }
            const PageText source(page);
            PageScanner scanner(source);
            PageText kept;
            scanner.takeAllAroundDecimalDigits(kept);
            QCOMPARE(kept.text(), expected);
            QVERIFY(scanner.atEnd());
            for (const QString& needle : {QStringLiteral("<a"), QStringLiteral("st"),
                                          QStringLiteral("k"), QStringLiteral(" x")})
                compareWithPlatformSearch(kept, needle);
            // In place, in units of its own and in units it shares with another text.
            for (const bool shared : {false, true}) {
                PageText own(shared ? page : QString(page.constData(), page.size()));
                PageScanner ownScanner(own);
                ownScanner.takeAllAroundDecimalDigits(own);
                QCOMPARE(own.text(), expected);
                for (const QString& needle : {QStringLiteral("<a"), QStringLiteral("st"),
                                              QStringLiteral("k"), QStringLiteral(" x")})
                    compareWithPlatformSearch(own, needle);
            }
            QCOMPARE(page, QString(shift, QLatin1Char('x')) + text.repeated(3));
        }
    }
};

VQ_TEST_MAIN_CORE(TestPageScanner)
#include "tst_PageScanner.moc"

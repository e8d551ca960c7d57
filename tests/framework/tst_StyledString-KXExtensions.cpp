// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StyledString-KXExtensions.h"

#include "VQTestMain.h"

#include <QObject>
#include <QSet>
#include <QTest>

#include <cmath>

using platform::StyledString;
using platform::TextAttributes;

using Replacements = QList<QPair<QString, QString>>;
using Links = QList<QPair<QPair<int, int>, QString>>; // (location, length) -> URL

namespace {

// The family and size are fixed so that widths in one test can be compared with each other. Plain
// and bold differ in weight alone, which is enough to split a text into two runs.
TextAttributes fontAttributes(bool bold = false)
{
    TextAttributes attributes;
    QFont font(QStringLiteral("DejaVu Sans"), -1, bold ? QFont::Bold : QFont::Normal);
    font.setPointSizeF(12);
    attributes.font = font;
    return attributes;
}

// Narrowing to float here puts both sides of the width comparisons in the same precision.
float widthOf(const StyledString& text)
{
    return float(text.size().width());
}

// Builds the text a cut should give: the first keep characters, then an ellipsis styled like the
// character at index keep, the first one removed. For "abcdefghij" and 6 this is "abcdef" plus an
// ellipsis with the attributes of g. The value of keep must be below the text's length, or there
// is no such character.
StyledString withEllipsis(const StyledString& text, qsizetype keep)
{
    StyledString result = text.substring(0, keep);
    result.append(QStringLiteral("\u2026"), text.attributesAt(keep));
    return result;
}

} // namespace

// Covers cutting a styled text to a width, replacing placeholders, and finding URLs in words and
// whole texts. Truncation returns a new value, while substituteUsingDictionary and detectURLs
// change the text they are given. The tests therefore look at the attributes and runs as well as
// the characters. Expected widths are measured at run time with the same size() call, so they
// follow the fonts of the machine.
class TestStyledStringExtensions : public QObject
{
    Q_OBJECT

private slots:
    void truncateAnswersTheReceiverWhenItFits_data();
    void truncateAnswersTheReceiverWhenItFits();
    void truncateCutsUntilItFits_data();
    void truncateCutsUntilItFits();
    void truncateStopsAtTheFirstCharacter_data();
    void truncateStopsAtTheFirstCharacter();
    void truncateKeepsSurrogatePairsWhole();
    void substitute_data();
    void substitute();
    void substituteKeepsTheValueStyle();
    void detectURLs_data();
    void detectURLs();
    void findURL_data();
    void findURL();
};

void TestStyledStringExtensions::truncateAnswersTheReceiverWhenItFits_data()
{
    QTest::addColumn<int>("extra");
    QTest::newRow("wider than the text") << 50;
    // The limit is inclusive: a text exactly as wide as allowed is left whole.
    QTest::newRow("as wide as the text") << 0;
}

void TestStyledStringExtensions::truncateAnswersTheReceiverWhenItFits()
{
    QFETCH(int, extra);
    // An image-only text has a whole-number width, so "as wide" can be tested exactly.
    TextAttributes picture;
    // An attachment takes its place in the text through the object replacement character, so this
    // one character is 40 wide.
    picture.attachment = QImage(40, 10, QImage::Format_RGB32);
    picture.attachment.fill(Qt::red);
    const StyledString text(QString(QChar::ObjectReplacementCharacter), picture);
    QCOMPARE(widthOf(text), 40.0f);
    const StyledString result = KXExtensions::truncateForWidth(text, 40 + extra);
    // Sharing is a stronger check than equality: the very same data must come back, with no copy
    // built.
    QVERIFY(result.isSharedWith(text));

    // Words usually have a fractional width. Rounding up gives the smallest whole width that still
    // holds them.
    const StyledString words("Some words", fontAttributes());
    QVERIFY(KXExtensions::truncateForWidth(words, int(std::ceil(widthOf(words))) + extra)
                .isSharedWith(words));
}

void TestStyledStringExtensions::truncateCutsUntilItFits_data()
{
    QTest::addColumn<QString>("text");
    // The row names fit a cut that begins at eight of ten characters and removes one more in each
    // pass: 8, then 7, then 6. Nine is not tried, since an ellipsis would replace just one
    // character.
    QTest::addColumn<int>("keep"); // characters in front of the ellipsis

    QTest::newRow("ten characters, three passes") << "abcdefghij" << 6;
    QTest::newRow("one pass") << "abcdefghWW" << 8;
    QTest::newRow("down to one character") << "abcdefghij" << 1;
    QTest::newRow("wide and narrow letters") << "WWWWiiiiWWWW" << 5;
}

void TestStyledStringExtensions::truncateCutsUntilItFits()
{
    QFETCH(QString, text);
    QFETCH(int, keep);

    // The style changes after four characters. The rows that keep 5, 6 or 8 are cut in the bold
    // part and the row that keeps 1 in the plain part, so the ellipsis style is tested on both
    // sides.
    StyledString styled(text.left(4), fontAttributes());
    styled.append(text.mid(4), fontAttributes(true));
    const StyledString expected = withEllipsis(styled, keep);
    // The smallest whole width that holds the expected text, so a result that fits cannot be much
    // narrower than allowed.
    const int width = int(std::ceil(widthOf(expected)));
    // The width must first be met after exactly this cut.
    QVERIFY(widthOf(withEllipsis(styled, keep + 1)) > float(width));
    // If the whole text fitted, it would come back unchanged and the cut would never be reached.
    QVERIFY(widthOf(styled) > float(width));

    const StyledString result = KXExtensions::truncateForWidth(styled, width);
    QCOMPARE(result.text(), text.left(keep) + QStringLiteral("\u2026"));
    QVERIFY(result == expected); // the ellipsis has the attributes of the first cut character
    QVERIFY(widthOf(result) <= float(width));
    // The text passed in must keep its full content; the cut happens on a separate value.
    QCOMPARE(styled.text(), text);
}

void TestStyledStringExtensions::truncateStopsAtTheFirstCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // At width 0 not even the ellipsis fits, yet it is still returned: the loop has to end once
    // there is nothing left to cut.
    QTest::newRow("ellipsis alone") << "abcdef" << 0 << QStringLiteral("\u2026");
    QTest::newRow("negative width") << "ab" << -10 << QStringLiteral("\u2026");
    // A single character is not swapped for an ellipsis, even though W is wider than 1.
    QTest::newRow("one character stays") << "W" << 1 << "W";
}

void TestStyledStringExtensions::truncateStopsAtTheFirstCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);

    const StyledString styled(text, fontAttributes());
    const StyledString result = KXExtensions::truncateForWidth(styled, width);
    QCOMPARE(result.text(), expected);
    // For "W" the text equals the input, so only this check tells the path for texts that are too
    // wide from the one that returns the receiver.
    QVERIFY(!result.isSharedWith(styled));
}

void TestStyledStringExtensions::truncateKeepsSurrogatePairsWhole()
{
    // Tests both directions: a high surrogate must have a low one right behind it, and a low one
    // must have a high one right in front. The index checks come first so that a half at either
    // end of the string is not compared with a character outside it.
    const auto wellFormed = [](const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() &&
                (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
                return false;
            if (text.at(i).isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
                return false;
        }
        return true;
    };
    // Eight UTF-16 units for six characters, with the two pairs side by side, so a cut that counts
    // units could land inside either of them.
    const StyledString styled(QString::fromUtf16(u"ab\U0001D11E\U0001D11Ecd"), fontAttributes());
    QSet<QString> results;
    // Going through every whole width makes the cut stop at each place it can. Neighbouring widths
    // often give the same text, which is why the results go into a set.
    for (int width = 0; width <= int(widthOf(styled)); ++width) {
        const QString result = KXExtensions::truncateForWidth(styled, width).text();
        QVERIFY2(wellFormed(result), qPrintable(result));
        results.insert(result);
    }
    // Makes sure that a cut between the two pairs did occur; without it the loop could pass on
    // results that never came near them.
    QVERIFY(results.contains(QString::fromUtf16(u"ab\U0001D11E\u2026")));
}

void TestStyledStringExtensions::substitute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Replacements>("dictionary");
    QTest::addColumn<QString>("expected");

    const Replacements name{{"name", "Ann"}};
    QTest::newRow("whole word, any case") << "Dear NAME," << name << "Dear Ann,";
    QTest::newRow("start and end") << "name and name" << name << "Ann and Ann";
    QTest::newRow("inside a longer word") << "names and rename" << name << "names and rename";
    // The second word has a space in front, so a closing parenthesis right behind a word is enough
    // to keep it from being replaced.
    QTest::newRow("in parentheses") << "(name) name)" << name << "(name) name)";
    QTest::newRow("glued to a digit") << "name1 2name" << name << "name1 2name";
    // The combining accent belongs to the final e, so the word in the text is not the placeholder
    // although its first four units match.
    QTest::newRow("glued to an accent")
        << QString::fromUtf16(u"name\u0301") << name << QString::fromUtf16(u"name\u0301");
    QTest::newRow("empty dictionary") << "Dear name," << Replacements{} << "Dear name,";
    // The dictionary ends up in a QHash, whose order is not fixed. Neither value contains the
    // other placeholder, so the result is the same whichever is handled first.
    QTest::newRow("several placeholders")
        << "first last, last first" << Replacements{{"first", "Ann"}, {"last", "Lee"}}
        << "Ann Lee, Lee Ann";
    // The text spells the letter as e plus U+0301 and the placeholder as one character. They must
    // match, and both units of the text must be replaced.
    QTest::newRow("canonically equivalent")
        << QString::fromUtf16(u"Hi cafe\u0301!") << Replacements{{QString::fromUtf16(u"café"), "X"}}
        << "Hi X!";
    // Two of the four leading dollar signs remain. After the first pair is emptied the second
    // moves up into its place, and the search does not return to that position.
    QTest::newRow("empty value, search goes on behind the match")
        << "$$$$ x $$" << Replacements{{"$$", ""}} << "$$ x ";
    // The inserted text contains the placeholder again. Searching it anew would nest the value
    // without end.
    QTest::newRow("value holding its placeholder")
        << "Hello name. Bye name." << Replacements{{"name", "Mr name"}}
        << "Hello Mr name. Bye Mr name.";
    QTest::newRow("value ending in its placeholder")
        << "a name b" << Replacements{{"name", "x name"}} << "a x name b";
    // The match ignores case, so the new text matches as well; the search has to move past it to
    // finish.
    QTest::newRow("value that is its placeholder")
        << "name" << Replacements{{"name", "NAME"}} << "NAME";
    // An empty string would match at every position, so such an entry must leave the text alone.
    QTest::newRow("empty placeholder") << "text" << Replacements{{"", "x"}} << "text";
}

void TestStyledStringExtensions::substitute()
{
    QFETCH(QString, text);
    QFETCH(Replacements, dictionary);
    QFETCH(QString, expected);

    QHash<QString, StyledString> values;
    for (const auto& [placeholder, value] : dictionary)
        values.insert(placeholder, StyledString(value));
    StyledString styled(text, fontAttributes());
    KXExtensions::substituteUsingDictionary(styled, values);
    QCOMPARE(styled.text(), expected);
}

void TestStyledStringExtensions::substituteKeepsTheValueStyle()
{
    TextAttributes red = fontAttributes(true);
    red.foreground = QColor(Qt::red);
    StyledString text("Dear name, hello.", fontAttributes());
    // The capitals in the key show that the match ignores case here too, and the value's own bold
    // red must win over the style of the text around it.
    KXExtensions::substituteUsingDictionary(text, {{"NAME", StyledString("Ann Lee", red)}});
    QCOMPARE(text.text(), "Dear Ann Lee, hello.");
    StyledString::Run run;
    // "Ann Lee" fills positions 5 to 11. The call also reports the run it found, which must cover
    // exactly these seven characters, so the comma at 12 is back in the original style.
    QVERIFY(text.attributesAt(5, &run) == red);
    QCOMPARE(run.location, 5);
    QCOMPARE(run.length, 7);
    QVERIFY(text.attributesAt(0) == fontAttributes());
    QVERIFY(text.attributesAt(12) == fontAttributes());
}

void TestStyledStringExtensions::detectURLs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Links>("links");

    QTest::newRow("empty") << "" << Links{};
    QTest::newRow("only white space") << QString::fromUtf16(u" \n\t \u2028 ") << Links{};
    QTest::newRow("middle word of three")
        << "see www.example.com now" << Links{{{4, 15}, "http://www.example.com"}};
    // Words end only at white space, so the comma counts towards the range: 15 for the host, 5 for
    // /news and 1 for the comma make 21. It is part of the URL as well.
    QTest::newRow("punctuation belongs to the word")
        << "at www.example.com/news, then" << Links{{{3, 21}, "http://www.example.com/news,"}};
    // The ranges cover the words as written, not the completed URLs: the mail address is 7
    // characters long at 44, although its link gains a mailto: in front.
    QTest::newRow("every form") << "ftp.a.org gopher.b.org mailto:c@d.org nap:e f@g.org h://i"
                                << Links{{{0, 9}, "ftp://ftp.a.org"},
                                         {{10, 12}, "gopher://gopher.b.org"},
                                         {{23, 14}, "mailto:c@d.org"},
                                         {{38, 5}, "nap:e"},
                                         {{44, 7}, "mailto:f@g.org"},
                                         {{52, 5}, "h://i"}};
    // The two characters of \r\n each count as one position, which puts the second link at 15.
    QTest::newRow("line breaks and tabs separate words")
        << "a\nwww.x.org\tb\r\nhttps://y.org/p\n"
        << Links{{{2, 9}, "http://www.x.org"}, {{15, 15}, "https://y.org/p"}};
    QTest::newRow("capitals are no prefix") << "WWW.EXAMPLE.COM" << Links{};
    // The percent sign is not followed by two hex digits, so no valid URL can be made and the word
    // stays unstyled.
    QTest::newRow("not a valid URL") << "http://a%zz" << Links{};
}

void TestStyledStringExtensions::detectURLs()
{
    QFETCH(QString, text);
    QFETCH(Links, links);

    StyledString styled(text, fontAttributes());
    // This copy keeps the original state, because changing the other value detaches it first.
    const StyledString before = styled;
    KXExtensions::detectURLs(styled);
    QCOMPARE(styled.text(), text);

    QList<StyledString::Run> linked;
    for (const StyledString::Run& run : styled.runs())
        if (run.attributes.link)
            linked.append(run);
    // A failed QCOMPARE leaves the function, so the indexing below cannot run past the shorter
    // list.
    QCOMPARE(linked.size(), links.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        const StyledString::Run& run = linked[i];
        QCOMPARE(run.location, links[i].first.first);
        QCOMPARE(run.length, links[i].first.second);
        QCOMPARE(*run.attributes.link, QUrl(links[i].second));
        QCOMPARE(run.attributes.underlineStyle, int(platform::UnderlineSingle));
        // The colour is optional; a missing one becomes an invalid QColor and fails the comparison
        // instead of being read unset.
        QCOMPARE(run.attributes.foreground.value_or(QColor()), QColor(0, 0, 255));
        // A link adds its attributes to those already present, so the font must survive.
        QCOMPARE(run.attributes.font, fontAttributes().font);
    }
    // Where nothing is found, not a single attribute may have changed.
    if (links.isEmpty())
        QVERIFY(styled == before);
}

void TestStyledStringExtensions::findURL_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("url"); // empty: none

    QTest::newRow("www") << "www.example.com"
                         << "http://www.example.com";
    QTest::newRow("www in capitals") << "WWW.example.com"
                                     << "";
    QTest::newRow("ftp") << "ftp.example.org"
                         << "ftp://ftp.example.org";
    QTest::newRow("gopher") << "gopher.example.org"
                            << "gopher://gopher.example.org";
    QTest::newRow("any scheme") << "xyz://whatever"
                                << "xyz://whatever";
    QTest::newRow("scheme separator inside") << "see:http://x.org"
                                             << "see:http://x.org";
    QTest::newRow("scheme beats www") << "www.x.org/?u=http://y"
                                      << "www.x.org/?u=http://y";
    QTest::newRow("mailto") << "mailto:someone@example.org"
                            << "mailto:someone@example.org";
    QTest::newRow("nap") << "nap:thing"
                         << "nap:thing";
    QTest::newRow("mail address") << "someone@example.org"
                                  << "mailto:someone@example.org";
    // Three characters behind the at sign are the shortest accepted: "b.c" passes, while "b." two
    // rows further on does not.
    QTest::newRow("three characters behind the at sign") << "a@b.c"
                                                         << "mailto:a@b.c";
    QTest::newRow("at sign first") << "@example.org"
                                   << "";
    QTest::newRow("two characters behind the at sign") << "a@b."
                                                       << "";
    // The point in front of the at sign does not count; one is needed behind it.
    QTest::newRow("no point behind the at sign") << "a.b@example"
                                                 << "";
    QTest::newRow("plain word") << "hello"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("bad escape") << "http://exa%zzmple"
                                << "";
    QTest::newRow("bad character in a mail address") << "a@b.c%"
                                                     << "";
}

void TestStyledStringExtensions::findURL()
{
    QFETCH(QString, word);
    QFETCH(QString, url);
    const std::optional<QUrl> found = KXExtensions::findURL(word);
    // An empty url column stands for no result, so this compares whether anything was found before
    // the value itself is read.
    QCOMPARE(found.has_value(), !url.isEmpty());
    if (found)
        QCOMPARE(found->toString(), url);
}

VQ_TEST_MAIN_WIDGETS(TestStyledStringExtensions)
#include "tst_StyledString-KXExtensions.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The styled-text stand-in of the platform layer; here because measuring needs fonts, which
// need a QGuiApplication.
#include "platform/StyledString.h"

#include "VQTestMain.h"

#include <QObject>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using platform::StyledString;
using platform::TextAttributes;

namespace {

// The size is a parameter because sizeFollowsTheFont measures the same word at 10 and 30 points.
TextAttributes fontStyle(bool bold = false, double points = 12)
{
    TextAttributes attributes;
    QFont font(QStringLiteral("DejaVu Sans"), -1, bold ? QFont::Bold : QFont::Normal);
    font.setPointSizeF(points);
    attributes.font = font;
    return attributes;
}

// The font is the same for each colour, so runs made with this helper differ in their foreground
// alone.
TextAttributes coloured(const QColor& colour)
{
    TextAttributes attributes = fontStyle();
    attributes.foreground = colour;
    return attributes;
}

// "aaa" in red, "bbb" in green, "ccc" in blue.
StyledString threeRuns()
{
    StyledString text;
    text.append(QStringLiteral("aaa"), coloured(Qt::red));
    text.append(QStringLiteral("bbb"), coloured(Qt::green));
    text.append(QStringLiteral("ccc"), coloured(Qt::blue));
    return text;
}

// A new QImage holds uninitialised pixels. Filling it makes images comparable and gives
// fragmentRoundTripKeepsImages a known colour to look for.
QImage image(int width, int height)
{
    QImage result(width, height, QImage::Format_RGB32);
    result.fill(qRgb(20, 40, 200));
    return result;
}

} // namespace

// Checks the styled text value itself: editing, attribute runs, sharing, measuring and conversion
// to and from Qt text documents. Most editing tests start from threeRuns, where positions 0 to 2
// are red, 3 to 5 green and 6 to 8 blue, so the colour at an index shows where a character got its
// style. Runs must stay in order and cover the text without gaps, and equal neighbours are joined.
class TestStyledString : public QObject
{
    Q_OBJECT

private slots:
    void replaceWithPlainText_data();
    void replaceWithPlainText();
    void replaceWithStyledText();
    void setAndAddAttributes();
    void substring();
    void sharesUntilChanged();
    void sizeIsTheWidestParagraph();
    void sizeCountsAttachments();
    void sizeFollowsTheFont();
    void documentRoundTrip();
    void fragmentRoundTripKeepsImages();
};

void TestStyledString::replaceWithPlainText_data()
{
    QTest::addColumn<qsizetype>("location");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QColor>("colour"); // of the inserted text

    // Positions 2 to 4 are "abb". The first of them is a red a, so the X is red although most of
    // what it replaces is green.
    QTest::newRow("takes the first replaced character's style")
        << qsizetype(2) << qsizetype(3) << "aaXbccc" << QColor(Qt::red);
    // Position 3 lies between red and green. With nothing replaced, the character at 2 decides.
    QTest::newRow("empty range takes the character in front")
        << qsizetype(3) << qsizetype(0) << "aaaXbbbccc" << QColor(Qt::red);
    // No character stands in front of position 0, so the style comes from the one behind it.
    QTest::newRow("empty range at the start")
        << qsizetype(0) << qsizetype(0) << "Xaaabbbccc" << QColor(Qt::red);
    QTest::newRow("at the end") << qsizetype(9) << qsizetype(0) << "aaabbbcccX" << QColor(Qt::blue);
    // The range starts at 7 and the text ends at 9, so just two characters are removed and one
    // blue c stays.
    QTest::newRow("range beyond the end is clamped")
        << qsizetype(7) << qsizetype(100) << "aaabbbcX" << QColor(Qt::blue);
}

void TestStyledString::replaceWithPlainText()
{
    QFETCH(qsizetype, location);
    QFETCH(qsizetype, length);
    QFETCH(QString, expected);
    QFETCH(QColor, colour);

    StyledString text = threeRuns();
    text.replaceCharacters(location, length, QStringLiteral("X"));
    QCOMPARE(text.text(), expected);
    // The rest of the text is lower case, so the capital X is found once, at the place of
    // insertion.
    const qsizetype at = expected.indexOf(QLatin1Char('X'));
    QCOMPARE(text.attributesAt(at).foreground.value_or(QColor()), colour);
    // Each run has to start where the one before ended, and the sum must reach the length. A gap,
    // an overlap or a stale location after the edit shows up here.
    qsizetype covered = 0;
    for (const StyledString::Run& run : text.runs()) {
        QCOMPARE(run.location, covered);
        covered += run.length;
    }
    QCOMPARE(covered, text.length());
}

void TestStyledString::replaceWithStyledText()
{
    StyledString text = threeRuns();
    text.replaceCharacters(3, 3, StyledString(QStringLiteral("--"), fontStyle(true)));
    QCOMPARE(text.text(), "aaa--ccc");
    // The green run was replaced completely and must not remain as an empty run.
    QCOMPARE(text.runs().size(), 3);
    QVERIFY(text.attributesAt(3) == fontStyle(true));
    QCOMPARE(text.attributesAt(5).foreground.value_or(QColor()), QColor(Qt::blue));

    // Replacing with itself works on a copy.
    text.replaceCharacters(0, 0, text);
    // Reading from the text while it is being changed could insert a partly edited version; the
    // result must be the old content exactly twice.
    QCOMPARE(text.text(), "aaa--cccaaa--ccc");
}

void TestStyledString::setAndAddAttributes()
{
    StyledString text = threeRuns();
    TextAttributes underline;
    underline.underlineStyle = platform::UnderlineSingle;
    // Positions 2 to 6 reach into the red and blue runs and split both: "aa", "a", "bbb", "c" and
    // "cc" make five runs.
    text.addAttributes(underline, 2, 5);
    QCOMPARE(text.runs().size(), 5);
    const TextAttributes merged = text.attributesAt(4);
    QCOMPARE(merged.underlineStyle, int(platform::UnderlineSingle));
    // Only the attributes that are set in the argument are added, so colour and font stay as they
    // were.
    QCOMPARE(merged.foreground.value_or(QColor()), QColor(Qt::green));
    QVERIFY(merged.font);

    text.setAttributes(coloured(Qt::red), 0, 9);
    QCOMPARE(text.runs().size(), 1); // equal neighbours are joined
    // Setting replaces the whole set of attributes, unlike adding, so the underline is gone.
    QCOMPARE(text.attributesAt(8).underlineStyle, 0);
}

void TestStyledString::substring()
{
    const StyledString text = threeRuns();
    const StyledString middle = text.substring(2, 5);
    QCOMPARE(middle.text(), "abbbc");
    QCOMPARE(middle.runs().size(), 3);
    // Locations in a substring count from its own start: the green run was at 3 and is now at 1.
    QCOMPARE(middle.runs()[1].location, 1);
    QCOMPARE(middle.runs()[1].length, 3);
    // A length that reaches too far is cut to the one character left, and a start behind the end
    // gives an empty text.
    QCOMPARE(text.substring(8, 10).text(), "c");
    QVERIFY(text.substring(20, 1).isEmpty());
}

void TestStyledString::sharesUntilChanged()
{
    const StyledString text = threeRuns();
    StyledString copy = text;
    QVERIFY(copy.isSharedWith(text));
    // The first change gives the copy its own data, so the original below must still have its nine
    // characters.
    copy.append(QStringLiteral("!"), fontStyle());
    QVERIFY(!copy.isSharedWith(text));
    QCOMPARE(text.text(), "aaabbbccc");
}

void TestStyledString::sizeIsTheWidestParagraph()
{
    const StyledString one(QStringLiteral("a much longer line"), fontStyle());
    // The longest line is in the middle, so taking the width of the first or last paragraph would
    // fail.
    const StyledString two(QStringLiteral("short\na much longer line\nmid"), fontStyle());
    const StyledString empty;
    QCOMPARE(two.size().width(), one.size().width());
    // Three lines in one font are three times as high as one. The small tolerance allows for
    // rounding when the heights are added.
    QVERIFY(qAbs(two.size().height() - 3 * one.size().height()) < 0.01);
    QCOMPARE(empty.size().width(), 0.0);
}

void TestStyledString::sizeCountsAttachments()
{
    const StyledString plain(QStringLiteral("ab"), fontStyle());
    StyledString withImage = plain;
    TextAttributes picture = fontStyle();
    picture.attachment = image(30, 80);
    withImage.append(QString(QChar::ObjectReplacementCharacter), picture);
    QVERIFY(qAbs(withImage.size().width() - (plain.size().width() + 30)) < 0.01);
    // The image is taller than the 12-point letters, so it alone sets the height of the line, with
    // nothing added.
    QCOMPARE(withImage.size().height(), 80.0);
}

void TestStyledString::sizeFollowsTheFont()
{
    const StyledString small(QStringLiteral("Text"), fontStyle(false, 10));
    const StyledString large(QStringLiteral("Text"), fontStyle(false, 30));
    const StyledString bold(QStringLiteral("Text"), fontStyle(true, 10));
    // Three times the point size should give about three times the width; asking for more than
    // twice leaves room for rounding of glyph widths.
    QVERIFY(large.size().width() > 2 * small.size().width());
    QVERIFY(bold.size().width() > small.size().width());
}

void TestStyledString::documentRoundTrip()
{
    StyledString text = threeRuns();
    TextAttributes link = fontStyle(true);
    link.link = QUrl(QStringLiteral("https://example.org/x"));
    // Line style and dash pattern are combined in one integer, and both parts have to survive the
    // trip through the document.
    link.underlineStyle = platform::UnderlineSingle | platform::UnderlinePatternDash;
    // The line break is inside this run, so the document splits it into two paragraphs and reading
    // it back must join it again.
    text.append(QStringLiteral("\nlinked"), link);
    TextAttributes picture = fontStyle();
    picture.attachment = image(4, 4);
    // Two equal images in a row form one run of length 2, which must not come back as two runs.
    text.append(QString(2, QChar::ObjectReplacementCharacter), picture);

    QTextDocument document;
    QTextCursor cursor(&document);
    text.insertInto(cursor);
    QCOMPARE(document.toPlainText(), text.text());
    const StyledString back = StyledString::fromTextDocument(document, 0, text.length());
    const QList<StyledString::Run> actual = back.runs();
    const QList<StyledString::Run> expected = text.runs();
    // The sizes are compared first because the loop uses the same index for both lists.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const TextAttributes& a = actual[i].attributes;
        const TextAttributes& e = expected[i].attributes;
        QCOMPARE(actual[i].length, expected[i].length);
        QCOMPARE(a.font.value_or(QFont()).toString(), e.font.value_or(QFont()).toString());
        QCOMPARE(a.font, e.font);
        QCOMPARE(a.foreground, e.foreground);
        QCOMPARE(a.underlineStyle, e.underlineStyle);
        QCOMPARE(a.link, e.link);
        QCOMPARE(a.attachment, e.attachment);
    }
    QVERIFY(back == text);
    // Reading can start and end inside a run: positions 4 to 10 are two b, three c, the line break
    // and the first letter of "linked".
    QCOMPARE(StyledString::fromTextDocument(document, 4, 7).text(), "bbccc\nl");
}

void TestStyledString::fragmentRoundTripKeepsImages()
{
    StyledString text(QStringLiteral("x"), fontStyle());
    TextAttributes picture = fontStyle();
    picture.attachment = image(3, 2);
    text.append(QString(QChar::ObjectReplacementCharacter), picture);

    const QTextDocumentFragment fragment = text.toTextDocumentFragment();
    QTextDocument other;
    QTextCursor cursor(&other);
    // The second document knows nothing of the image, so the fragment has to carry the picture
    // data and not merely a name for it.
    cursor.insertFragment(fragment);
    const StyledString back = StyledString::fromTextDocument(other, 0, text.length());
    QCOMPARE(back.text(), text.text());
    QCOMPARE(back.attributesAt(1).attachment.size(), QSize(3, 2));
    // The size could be right with the contents lost, so a pixel is compared with the fill colour
    // as well.
    QCOMPARE(back.attributesAt(1).attachment.pixelColor(1, 1), QColor(20, 40, 200));
    QCOMPARE(StyledString::fromTextDocumentFragment(fragment).text(), text.text());
}

VQ_TEST_MAIN_WIDGETS(TestStyledString)
#include "tst_StyledString.moc"

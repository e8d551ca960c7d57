// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QTextEdit-KXExtensions.h"

#include "platform/RtfWriter.h"
#include "platform/StyledString.h"

#include "VQTestMain.h"

#include <QFile>
#include <QObject>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using platform::StyledString;
using platform::TextAttributes;

namespace {

// Every sample run gets an explicit family and size, so that comparisons after a round trip do not
// depend on the default font. The -1 leaves the size open until setPointSizeF sets it.
TextAttributes style(bool bold = false, bool italic = false)
{
    TextAttributes attributes;
    QFont font(QStringLiteral("DejaVu Sans"), -1, bold ? QFont::Bold : QFont::Normal, italic);
    font.setPointSizeF(14);
    attributes.font = font;
    return attributes;
}

// Width and height differ, so swapped sides would show up in the size checks, and the single
// colour lets any pixel stand for the whole picture.
QImage sampleImage()
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(0, 160, 80));
    return image;
}

// Bold, italic, coloured, underlined, linked text and a picture, in two paragraphs.
StyledString sampleText()
{
    StyledString text;
    text.append(QStringLiteral("Bold"), style(true));
    text.append(QStringLiteral(" and "), style());
    text.append(QStringLiteral("italic"), style(false, true));
    TextAttributes red = style();
    red.foreground = QColor(200, 0, 0);
    red.underlineStyle = platform::UnderlineSingle;
    // The line break inside this run ends the first paragraph.
    text.append(QStringLiteral(" red\n"), red);
    TextAttributes link = style();
    link.link = QUrl(QStringLiteral("https://example.org/a?b=1"));
    text.append(QString::fromUtf16(u"Liñk Привет"), link);
    text.append(QStringLiteral(" "), style());
    TextAttributes picture = style();
    picture.attachment = sampleImage();
    // A picture occupies one character of the text, the object replacement character, whose
    // attributes hold the image.
    text.append(QString(QChar::ObjectReplacementCharacter), picture);
    text.append(QStringLiteral(" end"), style());
    return text;
}

// With withPicture false the writer leaves the image out of the RTF.
QByteArray sampleRtf(bool withPicture)
{
    platform::RtfWriter::Options options;
    options.embedPictures = withPicture;
    return platform::RtfWriter::write(sampleText(), options);
}

// Reads the whole document with its attributes. The range comes from KXExtensions::textLength, so
// the tests that use this helper depend on that function too.
StyledString contentOf(const QTextEdit& edit)
{
    return StyledString::fromTextDocument(*edit.document(), 0, KXExtensions::textLength(&edit));
}

// Compares what RTF carries of two texts: characters and, per character, font family, size,
// weight, slant, colour, underline, link and attachment size.
void compareStyles(const StyledString& actual, const StyledString& expected)
{
    // A mismatch returns from this function, so the loop below indexes both texts only when they
    // have the same length.
    QCOMPARE(actual.text(), expected.text());
    for (qsizetype i = 0; i < expected.length(); ++i) {
        const TextAttributes a = actual.attributesAt(i);
        const TextAttributes e = expected.attributesAt(i);
        // An attribute that is not set counts as equal to a default-constructed one, here and for
        // colour and link below.
        const QFont af = a.font.value_or(QFont());
        const QFont ef = e.font.value_or(QFont());
        QCOMPARE(af.family(), ef.family());
        QCOMPARE(af.pointSizeF(), ef.pointSizeF());
        QCOMPARE(af.bold(), ef.bold());
        QCOMPARE(af.italic(), ef.italic());
        QCOMPARE(a.foreground.value_or(QColor()), e.foreground.value_or(QColor()));
        QCOMPARE(a.underlineStyle, e.underlineStyle);
        QCOMPARE(a.link.value_or(QUrl()), e.link.value_or(QUrl()));
        // Only the size of the picture is compared, not its pixels.
        QCOMPARE(a.attachment.size(), e.attachment.size());
    }
}

// Gives the text expected after a round trip through plain RTF: runs with a picture disappear
// together with their placeholder character, the others keep text and attributes.
StyledString withoutAttachments(const StyledString& text)
{
    StyledString result;
    for (const StyledString::Run& run : text.runs())
        if (!run.attributes.hasAttachment())
            result.append(text.text().mid(run.location, run.length), run.attributes);
    return result;
}

} // namespace

// Each test works on its own QTextEdit, changes or reads it through KXExtensions and then inspects
// the document, often as a StyledString from contentOf so that styles can be checked character by
// character. The _data slots supply the cases for the slots of the same name.
class TestQTextEditExtensions : public QObject
{
    Q_OBJECT

private slots:
    void lengthAndSubstring_data();
    void lengthAndSubstring();
    void appendTextString_data();
    void appendTextString();
    void setTextFromString_data();
    void setTextFromString();
    void setRtfData_data();
    void setRtfData();
    void appendRtfData_data();
    void appendRtfData();
    void rtfDataRoundTrips_data();
    void rtfDataRoundTrips();
    void readsLibreOfficeRtfd();
    void jumpToSelection_data();
    void jumpToSelection();
    void ignoresNullEdits();
};

void TestQTextEditExtensions::lengthAndSubstring_data()
{
    QTest::addColumn<qsizetype>("location");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first word") << qsizetype(0) << qsizetype(5) << "Hello";
    // The paragraph end counts as one character, at position 5, and comes back as a line feed.
    QTest::newRow("across the paragraph end") << qsizetype(3) << qsizetype(4) << "lo\nw";
    QTest::newRow("to the end") << qsizetype(6) << qsizetype(6) << QString::fromUtf16(u"wörld!");
    // Position 12 is the end of the text and still a valid start for an empty range.
    QTest::newRow("empty at the end") << qsizetype(12) << qsizetype(0) << "";
    // 10 + 3 = 13 exceeds the length of 12; the result is empty, not shortened to the two
    // characters that exist.
    QTest::newRow("reaching beyond the text") << qsizetype(10) << qsizetype(3) << "";
    QTest::newRow("starting beyond the text") << qsizetype(13) << qsizetype(0) << "";
    QTest::newRow("not found") << platform::Range::NotFound << qsizetype(1) << "";
    // Adding location and length would overflow qsizetype here, yet the result must still be
    // empty.
    QTest::newRow("huge length") << qsizetype(1) << std::numeric_limits<qsizetype>::max() << "";
}

void TestQTextEditExtensions::lengthAndSubstring()
{
    QFETCH(qsizetype, location);
    QFETCH(qsizetype, length);
    QFETCH(QString, expected);

    QTextEdit edit;
    edit.setPlainText(QString::fromUtf16(u"Hello\nwörld!"));
    // Five letters, the paragraph end and six more characters; the umlaut is a single UTF-16 unit.
    QCOMPARE(KXExtensions::textLength(&edit), 12u);
    const QString result = KXExtensions::substringWithRange(&edit, {location, length});
    QCOMPARE(result, expected);
    // Ranges outside the text also give an empty string that is not null, which the comparison
    // above does not distinguish.
    QVERIFY(!result.isNull());
}

void TestQTextEditExtensions::appendTextString_data()
{
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << QString() << "start";
    QTest::newRow("empty") << QString("") << "start";
    QTest::newRow("space") << " "
                           << "start ";
    QTest::newRow("lines") << " one\ntwo\n"
                           << "start one\ntwo\n";
}

void TestQTextEditExtensions::appendTextString()
{
    QFETCH(QString, appended);
    QFETCH(QString, expected);

    QTextEdit edit;
    edit.setPlainText(QStringLiteral("start"));
    // Makes the existing text bold through a separate cursor, so the weight checked at the end has
    // to come from the document. In the null and empty cases that last character belongs to
    // "start" itself.
    QTextCursor cursor(edit.document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);

    KXExtensions::appendTextString(&edit, appended);
    QCOMPARE(edit.toPlainText(), expected);
    // Appended text takes the style of the text in front of it.
    const StyledString content = contentOf(edit);
    QVERIFY(content.attributesAt(content.length() - 1).font->bold());
}

void TestQTextEditExtensions::setTextFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Null clears the old text in the same way as an empty string.
    QTest::newRow("null empties") << QString() << "";
    QTest::newRow("empty") << QString("") << "";
    QTest::newRow("text") << "new\ntext"
                          << "new\ntext";
}

void TestQTextEditExtensions::setTextFromString()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("old"));
    KXExtensions::setTextFromString(&edit, text);
    QCOMPARE(edit.toPlainText(), expected);
}

void TestQTextEditExtensions::setRtfData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtfd");
    QTest::addColumn<QString>("expected");

    const QString withPicture = sampleText().text();
    // remove() works in place, hence the copy; withPicture is still needed below.
    const QString withoutPicture = QString(withPicture).remove(QChar::ObjectReplacementCharacter);
    // Null and empty data differ here: null empties the edit, while an empty array that is not
    // null is not valid RTF and leaves "old" in place.
    QTest::newRow("RTF, null data empties") << QByteArray() << false << "";
    QTest::newRow("RTFD, null data empties") << QByteArray() << true << "";
    QTest::newRow("RTF, empty data changes nothing") << QByteArray("") << false << "old";
    QTest::newRow("RTF, data that is not RTF") << QByteArray("plain") << false << "old";
    QTest::newRow("RTFD, data that is not RTF") << QByteArray("<b>x</b>") << true << "old";
    // The input contains the picture in both of the last cases; the setter alone decides whether
    // it is kept.
    QTest::newRow("RTF leaves pictures out") << sampleRtf(true) << false << withoutPicture;
    QTest::newRow("RTFD keeps pictures") << sampleRtf(true) << true << withPicture;
}

void TestQTextEditExtensions::setRtfData()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtfd);
    QFETCH(QString, expected);

    QTextEdit edit;
    edit.setPlainText(QStringLiteral("old"));
    if (rtfd)
        KXExtensions::setRTFDData(&edit, data);
    else
        KXExtensions::setRTFData(&edit, data);
    QCOMPARE(contentOf(edit).text(), expected);
}

void TestQTextEditExtensions::appendRtfData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtfd");
    QTest::addColumn<QString>("expected");

    // When appending, null has no special meaning: null, empty and invalid data all leave the text
    // unchanged.
    QTest::newRow("RTF, null") << QByteArray() << false << "start";
    QTest::newRow("RTFD, empty") << QByteArray("") << true << "start";
    QTest::newRow("RTF, not RTF") << QByteArray("{rtf") << false << "start";
    QTest::newRow("RTF") << QByteArray(
                                "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\b bold\\b0\\par x}")
                         << false << "startbold\nx";
    // Joins a new RTF opening and the letter "a" to the end of the sample from its picture
    // onwards. The result reads "a", picture, " end", and the closing brace comes from the sample.
    const QByteArray picture =
        "{\\rtf1 a" + sampleRtf(true).mid(sampleRtf(true).indexOf("{\\pict"));
    QTest::newRow("RTF without its picture") << picture << false << "starta end";
    QTest::newRow("RTFD with its picture")
        << picture << true << QString::fromUtf16(u"starta\uFFFC end");
}

void TestQTextEditExtensions::appendRtfData()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtfd);
    QFETCH(QString, expected);

    QTextEdit edit;
    edit.setPlainText(QStringLiteral("start"));
    if (rtfd)
        KXExtensions::appendRTFDData(&edit, data);
    else
        KXExtensions::appendRTFData(&edit, data);
    const StyledString content = contentOf(edit);
    QCOMPARE(content.text(), expected);
    // Index 5 is the first character after "start". It must be bold and in the family from the
    // font table, while the final "x" follows \b0 and must not be bold.
    if (expected.contains(QLatin1String("bold"))) {
        QVERIFY(content.attributesAt(5).font->bold());
        QCOMPARE(content.attributesAt(5).font->family(), "DejaVu Serif");
        QVERIFY(!content.attributesAt(content.length() - 1).font->bold());
    }
    // indexOf returns -1 for the cases without a picture, which skip the size check.
    const qsizetype picture = expected.indexOf(QChar::ObjectReplacementCharacter);
    if (picture >= 0)
        QCOMPARE(content.attributesAt(picture).attachment.size(), QSize(5, 3));
}

void TestQTextEditExtensions::rtfDataRoundTrips_data()
{
    QTest::addColumn<bool>("rtfd");
    QTest::newRow("RTF") << false;
    QTest::newRow("RTFD") << true;
}

void TestQTextEditExtensions::rtfDataRoundTrips()
{
    QFETCH(bool, rtfd);

    QTextEdit source;
    QTextCursor cursor(source.document());
    sampleText().insertInto(cursor);
    // Checks that the document holds the sample correctly before any RTF is written, so a
    // difference further down comes from writing or reading the RTF.
    compareStyles(contentOf(source), sampleText());

    const QByteArray data = rtfd ? KXExtensions::rtfdData(&source) : KXExtensions::rtfData(&source);
    QVERIFY(data.startsWith("{\\rtf1"));
    // Picture data must appear in the RTFD output and must be absent from the RTF output.
    QCOMPARE(data.contains("\\pict"), rtfd);

    QTextEdit target;
    if (rtfd)
        KXExtensions::setRTFDData(&target, data);
    else
        KXExtensions::setRTFData(&target, data);
    compareStyles(contentOf(target), rtfd ? sampleText() : withoutAttachments(sampleText()));
    if (rtfd) {
        // compareStyles looks only at the picture's size, so one pixel from its middle is compared
        // with the fill colour of sampleImage.
        const qsizetype at = target.toPlainText().indexOf(QChar::ObjectReplacementCharacter);
        QCOMPARE(contentOf(target).attributesAt(at).attachment.pixelColor(2, 1),
                 QColor(0, 160, 80));
    }
}

// Reads a sample file from the source tree. VQ_SOURCE_DIR has to name the root of that tree; if it
// is unset the path starts at "/tests", and the test normally stops where the file is opened.
void TestQTextEditExtensions::readsLibreOfficeRtfd()
{
    QFile file(qEnvironmentVariable("VQ_SOURCE_DIR") +
               "/tests/platform/data/libreoffice-sample.rtf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextEdit edit;
    KXExtensions::setRTFDData(&edit, file.readAll());
    const QString text = edit.toPlainText();
    QVERIFY(text.startsWith(QLatin1String("Bold words, italic words")));
    QVERIFY(text.contains(QString::fromUtf16(u"Привет. Japanese: 日本語.")));
    const StyledString content = contentOf(edit);
    // Positions found in the plain text also serve as indexes into the styled content, because
    // both count UTF-16 units and take a paragraph end as one.
    QCOMPARE(content.attributesAt(text.indexOf(QLatin1String("the example"))).link,
             QUrl("https://example.org/page?q=1"));
    QCOMPARE(
        content.attributesAt(text.indexOf(QChar::ObjectReplacementCharacter)).attachment.size(),
        QSize(6, 4));
}

void TestQTextEditExtensions::jumpToSelection_data()
{
    QTest::addColumn<int>("line");         // of the selection, out of 200
    QTest::addColumn<bool>("scrollToEnd"); // where the view starts
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("below the view") << 150 << false << true;
    QTest::newRow("above the view") << 20 << true << true;
    QTest::newRow("already in view") << 1 << false << false;
}

void TestQTextEditExtensions::jumpToSelection()
{
    QFETCH(int, line);
    QFETCH(bool, scrollToEnd);
    QFETCH(bool, scrolls);

    QTextEdit edit;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("Line %1").arg(i));
    edit.setPlainText(lines.join(QLatin1Char('\n')));
    edit.resize(300, 120);
    edit.show();
    // The scroll bar's range and the cursor rectangles depend on the layout, so the test waits
    // until the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // The cursor sits at the selection's far end, so only the whole range counts.
    const QTextBlock block = edit.document()->findBlockByNumber(line);
    QTextCursor selection(edit.document());
    // block.length() includes the paragraph separator, hence the -1. The anchor goes to the end of
    // the line first, then KeepAnchor moves only the cursor back to its start.
    selection.setPosition(block.position() + block.length() - 1);
    selection.setPosition(block.position(), QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
    QScrollBar* bar = edit.verticalScrollBar();
    // Has to follow setTextCursor, which may itself scroll to the cursor and would undo the chosen
    // start position.
    bar->setValue(scrollToEnd ? bar->maximum() : 0);
    const int before = bar->value();

    KXExtensions::jumpToSelection(&edit, &edit);

    // The view must move exactly in the cases that need it, not merely end up in the right place.
    QCOMPARE(bar->value() != before, scrolls);
    QTextCursor start(edit.document());
    start.setPosition(block.position());
    QTextCursor end(edit.document());
    end.setPosition(block.position() + block.length() - 1);
    // cursorRect gives viewport coordinates, so both ends of the selection can be compared
    // directly with the viewport's rectangle.
    const QRect view = edit.viewport()->rect();
    QVERIFY(view.contains(edit.cursorRect(start)));
    QVERIFY(view.contains(edit.cursorRect(end)));
}

// For a null edit, the functions that change or scroll do nothing and the test only needs to get
// past them; those that return something give a length of 0, empty data or an empty string.
void TestQTextEditExtensions::ignoresNullEdits()
{
    KXExtensions::jumpToSelection(nullptr);
    QCOMPARE(KXExtensions::textLength(nullptr), 0u);
    KXExtensions::appendTextString(nullptr, QStringLiteral("x"));
    KXExtensions::appendRTFData(nullptr, sampleRtf(false));
    KXExtensions::setRTFDData(nullptr, sampleRtf(true));
    KXExtensions::setTextFromString(nullptr, QStringLiteral("x"));
    QVERIFY(KXExtensions::rtfData(nullptr).isEmpty());
    QVERIFY(KXExtensions::rtfdData(nullptr).isEmpty());
    QCOMPARE(KXExtensions::substringWithRange(nullptr, {0, 0}), "");
}

VQ_TEST_MAIN_WIDGETS(TestQTextEditExtensions)
#include "tst_QTextEdit-KXExtensions.moc"

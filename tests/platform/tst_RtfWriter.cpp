// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include "VQTestMain.h"

#include <QObject>
#include <QTest>

using platform::RtfReader;
using platform::RtfWriter;
using platform::StyledString;
using platform::TextAttributes;

// Lets a StyledString travel through addColumn() and QFETCH. The macro has to stand outside any
// namespace and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(platform::StyledString)

namespace {

// Attributes as RTF carries them: every run has a font.
TextAttributes style(const QString& family, double points, bool bold = false, bool italic = false)
{
    TextAttributes attributes;
    QFont font(family, -1, bold ? QFont::Bold : QFont::Normal, italic);
    // The QFont constructor takes whole points only, so the size is set afterwards to allow values
    // such as 12.5.
    font.setPointSizeF(points);
    attributes.font = font;
    return attributes;
}

// Works on a copy, so a base such as "plain" can be used for many runs. The underline is always
// replaced, but an invalid colour or an empty link keeps what the base had, and an attachment
// stays as well.
TextAttributes with(TextAttributes attributes, int underline, const QColor& colour = QColor(),
                    const QString& link = QString())
{
    attributes.underlineStyle = underline;
    if (colour.isValid())
        attributes.foreground = colour;
    if (!link.isEmpty())
        attributes.link = QUrl(link);
    return attributes;
}

StyledString styled(std::initializer_list<std::pair<QString, TextAttributes>> runs)
{
    StyledString result;
    for (const auto& [text, attributes] : runs)
        result.append(text, attributes);
    return result;
}

// The one red corner pixel makes a mirrored or shifted picture compare unequal. roundTrips()
// compares images exactly, so the picture must be embedded without loss.
QImage sampleImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(0, 0, qRgb(250, 0, 0));
    return image;
}

} // namespace

// The round trip writes a text, reads it back and compares, which proves that writer and reader
// agree with each other. Two of the other tests therefore also look at the bytes, for what a
// foreign reader would find there.
class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrips_data();
    void roundTrips();
    void writesSevenBitText();
    void leavesAttachmentsOutOfPlainRtf();
    void writesRunsWithoutFontInTheDefaultFont();
};

// Apart from the empty text, every run is given a font, because the reader always reports one and
// a run without it would not come back equal.
void TestRtfWriter::roundTrips_data()
{
    QTest::addColumn<StyledString>("text");
    QTest::addColumn<bool>("embedPictures");

    const TextAttributes plain = style("DejaVu Sans", 12);
    QTest::newRow("empty") << StyledString() << false;
    QTest::newRow("ascii") << StyledString("Hello, world.", plain) << false;
    // Ends in two line feeds, so the empty last paragraph must not get lost. U+2028 has to stay a
    // line break and not turn into a paragraph end.
    QTest::newRow("paragraphs, tabs and line breaks")
        << StyledString(QString::fromUtf16(u"one\ntwo\tthree\u2028four\n\n"), plain) << false;
    // Text that looks like RTF must be escaped, or it would come back as groups and paragraph
    // ends.
    QTest::newRow("rtf special characters")
        << StyledString("a\\b{c}d \\par {\\rtf1}", plain) << false;
    // Holds edge cases on purpose: a surrogate pair, U+FFFF at the end of the 16-bit range, and a
    // U+FFFC that has no picture and must stay an ordinary character. U+0001 has to be written as
    // an escape, since the reader drops it as a raw byte.
    QTest::newRow("unicode")
        << StyledString(QString::fromUtf16(u"café Привет 日本語 \U0001F600 \u00A0\u2011 \u0001"
                                           u"\uFFFF\uFFFC x"),
                        plain)
        << false;
    // RTF stores sizes in half points, so 12.5 travels as 25, but a size such as 12.25 could not
    // come back unchanged. The last font name has letters outside ASCII, which need escaping in
    // the font table too.
    QTest::newRow("fonts and sizes")
        << styled({{"serif ", style("DejaVu Serif", 9)},
                   {"half ", style("DejaVu Serif", 12.5)},
                   {"big ", style("Noto Sans", 30)},
                   {QString::fromUtf16(u"Schriftart für Übergrößen"), style("Ünïcode Font", 14)}})
        << false;
    QTest::newRow("bold and italic") << styled({{"bold ", style("DejaVu Sans", 12, true)},
                                                {"italic ", style("DejaVu Sans", 12, false, true)},
                                                {"both", style("DejaVu Sans", 12, true, true)}})
                                     << false;
    QTest::newRow("underlines")
        << styled(
               {{"single ", with(plain, platform::UnderlineSingle)},
                {"double ", with(plain, platform::UnderlineDouble)},
                {"thick ", with(plain, platform::UnderlineThick)},
                {"dot ", with(plain, platform::UnderlineSingle | platform::UnderlinePatternDot)},
                {"dash ", with(plain, platform::UnderlineSingle | platform::UnderlinePatternDash)},
                {"dash-dot ",
                 with(plain, platform::UnderlineSingle | platform::UnderlinePatternDashDot)},
                {"dash-dot-dot",
                 with(plain, platform::UnderlineSingle | platform::UnderlinePatternDashDotDot)}})
        << false;
    // The uncoloured run between two colours checks that the colour is taken back, not just
    // replaced by the next one. Red is used twice, with other runs in between.
    QTest::newRow("colours") << styled({{"red ", with(plain, 0, QColor(255, 0, 0))},
                                        {"none ", plain},
                                        {"blue ", with(plain, 0, QColor(0, 0, 255))},
                                        {"red again", with(plain, 0, QColor(255, 0, 0))}})
                             << false;
    // Two links touch without text between them and must not merge into one. The first address
    // holds encoded quotes (%22), which must not end the quoted address in the field, and another
    // has letters outside ASCII.
    QTest::newRow("links")
        << styled({{"see ", plain},
                   {"this", with(plain, platform::UnderlineSingle, QColor(0, 0, 255),
                                 "https://example.org/a?b=c&d=%22e%22#f")},
                   {" or ", plain},
                   {"mail", with(plain, 0, QColor(), "mailto:someone@example.org")},
                   {"next", with(plain, 0, QColor(), "https://example.org/other")},
                   {QString::fromUtf16(u"ünï"),
                    with(plain, 0, QColor(), QString::fromUtf16(u"https://exämple.org/päth"))},
                   {".", plain}})
        << false;
    // The address is the same but the style changes, so both runs must keep the link and the
    // boundary between them.
    QTest::newRow("link over several styles")
        << styled(
               {{"bold ", with(style("DejaVu Sans", 12, true), 0, QColor(), "https://a.example/")},
                {"plain", with(plain, 0, QColor(), "https://a.example/")}})
        << false;
    TextAttributes picture = plain;
    // An attachment belongs to a U+FFFC character, so this style is used for runs made of that
    // character alone.
    picture.attachment = sampleImage();
    QTest::newRow("embedded picture")
        << styled({{"before ", plain},
                   {QString(QChar::ObjectReplacementCharacter), picture},
                   {" after", plain}})
        << true;
    TextAttributes linkedPicture = with(picture, 0, QColor(), "https://example.org/");
    // Two placeholders with equal attributes form a single run of length 2. Both pictures must be
    // written, and reading must join them into one run again, or the run counts would differ.
    QTest::newRow("two pictures in one run, linked")
        << styled({{QString(2, QChar::ObjectReplacementCharacter), linkedPicture}}) << true;
}

void TestRtfWriter::roundTrips()
{
    QFETCH(StyledString, text);
    QFETCH(bool, embedPictures);

    RtfWriter::Options options;
    options.embedPictures = embedPictures;
    const QByteArray rtf = RtfWriter::write(text, options);
    const std::optional<StyledString> back = RtfReader::read(rtf);
    QVERIFY(back);
    QCOMPARE(back->text(), text.text());
    const QList<StyledString::Run> expected = text.runs();
    const QList<StyledString::Run> actual = back->runs();
    // Has to come before the loop, which uses the same index for both lists.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const TextAttributes& want = expected[i].attributes;
        const TextAttributes& got = actual[i].attributes;
        QCOMPARE(actual[i].location, expected[i].location);
        QCOMPARE(actual[i].length, expected[i].length);
        // Comparing the fonts as strings covers family, size, weight and slant at once, and shows
        // the difference when the test fails.
        QCOMPARE(got.font.value_or(QFont()).toString(), want.font.value_or(QFont()).toString());
        QCOMPARE(got.foreground.value_or(QColor()), want.foreground.value_or(QColor()));
        QCOMPARE(got.underlineStyle, want.underlineStyle);
        QCOMPARE(got.link.value_or(QUrl()), want.link.value_or(QUrl()));
        QCOMPARE(got.attachment, want.attachment);
    }
    // The loop above names the run and property that differ; this last check covers whatever else
    // the equality of StyledString takes in.
    QVERIFY(*back == text);
}

void TestRtfWriter::writesSevenBitText()
{
    const StyledString text(QString::fromUtf16(u"ä ß € 日 \U0001F600\n"), style("Noto Sans", 12));
    const QByteArray rtf = RtfWriter::write(text);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // The cast is needed because char may be signed: a byte such as 0xE4 would then be negative
    // and pass as less than 0x80.
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, rtf.constData());
    // Readers without Unicode see Latin-1 letters through their \'hh fallback.
    QVERIFY(rtf.contains("\\u228\\'e4"));
}

void TestRtfWriter::leavesAttachmentsOutOfPlainRtf()
{
    TextAttributes picture = style("DejaVu Sans", 12);
    picture.attachment = sampleImage();
    const StyledString text = styled({{"a", style("DejaVu Sans", 12)},
                                      {QString(QChar::ObjectReplacementCharacter), picture},
                                      {"b", style("DejaVu Sans", 12)}});
    // Written with default options, which leave pictures out. Neither picture data nor a
    // placeholder may remain.
    const QByteArray rtf = RtfWriter::write(text);
    QVERIFY(!rtf.contains("\\pict"));
    const std::optional<StyledString> back = RtfReader::read(rtf);
    QVERIFY(back);
    QCOMPARE(back->text(), "ab");
    // With the picture gone, "a" and "b" have the same style and must be read as a single run.
    QCOMPARE(back->runs().size(), 1);
}

// The text has no attributes at all, so the font and size found here come from the writer's
// default and not from the input.
void TestRtfWriter::writesRunsWithoutFontInTheDefaultFont()
{
    const std::optional<StyledString> back = RtfReader::read(RtfWriter::write(StyledString("x")));
    QVERIFY(back);
    const QFont font = back->attributesAt(0).font.value_or(QFont());
    QCOMPARE(font.family(), "Helvetica");
    QCOMPARE(font.pointSizeF(), 12.0);
}

// The .moc include below supplies the moc output for the Q_OBJECT class defined in this .cpp file.
VQ_TEST_MAIN_CORE(TestRtfWriter)
#include "tst_RtfWriter.moc"

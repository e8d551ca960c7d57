// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/RtfReader.h"

#include "VQTestMain.h"

#include <QBuffer>
#include <QFile>
#include <QObject>
#include <QTest>

using platform::RtfReader;
using platform::StyledString;
using platform::TextAttributes;

namespace {

// Encodes into memory, so no file is touched. The bytes come back raw: callers apply toHex() for
// an ordinary \pict group, or put them behind \bin as they are.
QByteArray imageData(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Four pixels wide, two high: red on the left, blue on the right.
QImage twoColourImage()
{
    // readsPictures() probes the corners (0, 0) and (3, 1), so a picture that comes back mirrored
    // left to right or with red and blue swapped fails. The area, 4 * 2 = 8 pixels, is what the
    // limits in boundsPictures_data() are built around; change the size and those rows must change
    // too.
    QImage image(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// Reads with the default options. A refused document becomes a marker text instead of an empty
// string, because some rows expect a document that is accepted and has no text.
QString readText(const QByteArray& rtf)
{
    const std::optional<StyledString> styled = RtfReader::read(rtf);
    return styled ? styled->text() : QStringLiteral("<absent>");
}

// Adds up run lengths instead of counting runs: neighbouring placeholders with equal attributes
// can share a run, and a run of length 2 then counts as two pictures.
qsizetype attachmentCount(const StyledString& text)
{
    qsizetype count = 0;
    for (const StyledString::Run& run : text.runs())
        if (run.attributes.hasAttachment())
            count += run.length;
    return count;
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus "_data" and runs it once per row, so
// the two must be renamed together. QFETCH finds a column by its name and type, which therefore
// have to match the addColumn() call. Refusal of the whole input is tested apart from damage
// behind a good header, which must still give the text that can be read.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void rejectsDataThatIsNotRtf_data();
    void rejectsDataThatIsNotRtf();
    void readsText_data();
    void readsText();
    void readsStyles_data();
    void readsStyles();
    void readsHyperlinkFields_data();
    void readsHyperlinkFields();
    void readsPictures_data();
    void readsPictures();
    void boundsPictures_data();
    void boundsPictures();
    void readsLibreOfficeDocument();
    void survivesMalformedData_data();
    void survivesMalformedData();
};

// These inputs lack an opening brace followed by \rtf at the start, and must give no value at all
// instead of empty text. White space in front is the exception, covered in readsText_data().
void TestRtfReader::rejectsDataThatIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("hello");
    QTest::newRow("html") << QByteArray("<html><body>x</body></html>");
    QTest::newRow("no opening brace") << QByteArray("\\rtf1 text}");
    QTest::newRow("text in front") << QByteArray("x{\\rtf1 text}");
    // A brace alone is not enough to be taken for RTF. Compare "missing closing brace" in
    // survivesMalformedData_data(), which has the \rtf1 word and is read.
    QTest::newRow("brace only") << QByteArray("{");
}

void TestRtfReader::rejectsDataThatIsNotRtf()
{
    QFETCH(QByteArray, data);
    QVERIFY(!RtfReader::read(data).has_value());
}

// One space behind a control word ends the word and is not text, so "\rtf1 a" gives "a".
// Backslashes are doubled for C++, so two in the source are one in the RTF.
void TestRtfReader::readsText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("leading white space") << QByteArray("\n {\\rtf1 a}") << "a";
    // \par ends a paragraph instead of separating two, so the last one leaves a trailing line feed
    // even with nothing behind it.
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two\\par}") << "one\ntwo\n";
    // \line becomes U+2028, which keeps a line break apart from a paragraph end. \cell gives a tab
    // and \row a line feed, so a table row reads as one tabbed line.
    QTest::newRow("line, tab, cells") << QByteArray("{\\rtf1 a\\line b\\tab c\\cell d\\cell\\row}")
                                      << QString::fromUtf16(u"a\u2028b\tc\td\t\n");
    // The space behind \rtf1 is swallowed as its delimiter, but those behind the escaped symbols
    // are text, since a control symbol has no delimiter.
    QTest::newRow("escaped specials") << QByteArray("{\\rtf1 \\\\ \\{ \\}}") << "\\ { }";
    QTest::newRow("source line ends ignored") << QByteArray("{\\rtf1 a\r\nb\n}") << "ab";
    // The backslash makes the difference to the row above: a bare line end is only layout of the
    // source, an escaped one counts as \par.
    QTest::newRow("escaped line end is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    QTest::newRow("character words")
        << QByteArray(
               "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_}")
        << QString::fromUtf16(u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011");
    QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 caf\\u233?s}") << "cafés";
    QTest::newRow("unicode with hex fallback") << QByteArray("{\\rtf1 \\u233\\'e9x}") << "éx";
    QTest::newRow("two-byte fallback")
        << QByteArray("{\\rtf1\\uc2 \\u12354\\'82\\'a0x}") << QString::fromUtf16(u"\u3042x");
    QTest::newRow("no fallback") << QByteArray("{\\rtf1\\uc0 \\u12354 x}")
                                 << QString::fromUtf16(u"\u3042x");
    // The parameter is a signed 16-bit number, so values from 0x8000 up are written negative:
    // -3904 + 65536 = 61632 = 0xF0C0.
    QTest::newRow("negative number")
        << QByteArray("{\\rtf1 \\u-3904?}") << QString::fromUtf16(u"\uF0C0");
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1\\uc0 \\u-10179\\u-8704 !}") << QString::fromUtf16(u"\U0001F600!");
    QTest::newRow("fallback count is per group")
        << QByteArray("{\\rtf1 {\\uc2 \\u233 ab}\\u233 cd}") << "ééd";
    // Three fallback characters are announced, but the opening brace ends the skipping at once, so
    // neither "b" nor "c" is lost.
    QTest::newRow("fallback ends at a group") << QByteArray("{\\rtf1\\uc3 \\u233{b}c}") << "ébc";
    // A control word in the place of the fallback must still be obeyed, or the paragraph end would
    // vanish.
    QTest::newRow("missing fallback keeps the paragraph")
        << QByteArray("{\\rtf1 \\u233\\par x}") << "é\nx";
    QTest::newRow("document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << "При";
    // \f1 switches to the Cyrillic charset 204, where 0xCF is "П". \f0 has no charset of its own,
    // so 0xE9 is "é" again. The code page follows the current font, not just the document.
    QTest::newRow("font charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\f1 "
                      "\\'cf\\f0 \\'e9}")
        << "Пé";
    // Each character takes two \'hh escapes, so bytes have to be gathered before decoding. One at
    // a time, 0x82 and 0xA0 would not give U+3042.
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'93\\'fa}")
        << QString::fromUtf16(u"\u3042\u65E5");
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << "é";
    QTest::newRow("raw eight-bit bytes") << QByteArray("{\\rtf1\\ansi caf\xe9}") << "café";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b}") << "ab";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\*\\unknown x}"
                      "{\\header h}{\\*\\bkmkstart b}a}")
        << "a";
    QTest::newRow("unicode alternative")
        << QByteArray("{\\rtf1{\\upr{ansi}{\\*\\ud{uni}}}}") << "uni";
    QTest::newRow("list marker text")
        << QByteArray("{\\rtf1{\\listtext\\pard\\plain \\u8226\\'95\\tab}item}")
        << QString::fromUtf16(u"\u2022\titem");
    // \bin3 takes the three bytes "{}x" as data, so the brace after them is the one that closes
    // the group.
    QTest::newRow("binary data with braces skipped")
        << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 {}x}b}") << "ab";
    // The brace that closes the outermost group ends the document, and whatever follows is
    // ignored.
    QTest::newRow("text behind the document") << QByteArray("{\\rtf1 a}b") << "a";
}

void TestRtfReader::readsText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(readText(rtf), text);
}

// readsStyles() puts each body behind a font table (0 Times, 1 Arial) and a colour table, then
// looks at the final "x". A row that sets nothing expects font 0 at 12 points, which is why most
// rows name Times and 12.
void TestRtfReader::readsStyles_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<QColor>("colour"); // invalid: no colour set

    const QColor none;
    QTest::newRow("default font") << QByteArray("\\deff1 x") << "Arial" << 12.0 << false << false
                                  << 0 << none;
    // \fs counts half points: 36 / 2 = 18. The next row, 25 / 2 = 12.5, is why the size is
    // compared as a double.
    QTest::newRow("font and size")
        << QByteArray("\\f0\\fs36 x") << "Times" << 18.0 << false << false << 0 << none;
    QTest::newRow("half-point size")
        << QByteArray("\\fs25 x") << "Times" << 12.5 << false << false << 0 << none;
    QTest::newRow("bold") << QByteArray("\\b x") << "Times" << 12.0 << true << false << 0 << none;
    QTest::newRow("bold switched off")
        << QByteArray("\\b\\b0 x") << "Times" << 12.0 << false << false << 0 << none;
    QTest::newRow("italic") << QByteArray("\\i x") << "Times" << 12.0 << false << true << 0 << none;
    QTest::newRow("underline") << QByteArray("\\ul x") << "Times" << 12.0 << false << false
                               << int(platform::UnderlineSingle) << none;
    QTest::newRow("underline off")
        << QByteArray("\\ul\\ulnone x") << "Times" << 12.0 << false << false << 0 << none;
    QTest::newRow("double underline") << QByteArray("\\uldb x") << "Times" << 12.0 << false << false
                                      << int(platform::UnderlineDouble) << none;
    // The underline value combines a line style with pattern bits, so a dotted line is the single
    // style with the dot pattern added.
    QTest::newRow("dotted underline")
        << QByteArray("\\uld x") << "Times" << 12.0 << false << false
        << int(platform::UnderlineSingle | platform::UnderlinePatternDot) << none;
    // Colours are counted from 0, and the empty entry in front of the first semicolon is number 0.
    // Number 1 is therefore red and number 2 is (0, 128, 255).
    QTest::newRow("colour") << QByteArray("\\cf2 x") << "Times" << 12.0 << false << false << 0
                            << QColor(0, 128, 255);
    // Entry 0 stands for the automatic colour, so \cf0 must remove the foreground instead of
    // setting black. An index beyond the table, as in the next row, gives no colour either.
    QTest::newRow("automatic colour")
        << QByteArray("\\cf2\\cf0 x") << "Times" << 12.0 << false << false << 0 << none;
    QTest::newRow("colour beyond the table")
        << QByteArray("\\cf9 x") << "Times" << 12.0 << false << false << 0 << none;
    QTest::newRow("plain resets") << QByteArray("\\f1\\fs40\\b\\i\\ul\\cf1\\plain x") << "Times"
                                  << 12.0 << false << false << 0 << none;
    // The bold and red of "y" belong to the inner group, and its closing brace restores the state
    // from before it.
    QTest::newRow("group restores")
        << QByteArray("{\\b\\cf1 y}x") << "Times" << 12.0 << false << false << 0 << none;
    // A font number missing from the table gives an empty family. The font itself is still set and
    // keeps its 12 points.
    QTest::newRow("unknown font") << QByteArray("\\f7 x") << "" << 12.0 << false << false << 0
                                  << none;
}

void TestRtfReader::readsStyles()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, underline);
    QFETCH(QColor, colour);

    // The tables have to come before the body, because \f and \cf refer to their entries. A new
    // body must end in "x", as the style is read from the last character.
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}" +
                           body + "}";
    const std::optional<StyledString> styled = RtfReader::read(rtf);
    QVERIFY(styled);
    QVERIFY(styled->text().endsWith(QLatin1Char('x')));
    const TextAttributes attributes = styled->attributesAt(styled->length() - 1);
    // The font is an optional, so this check has to stay ahead of the lines that dereference it.
    QVERIFY(attributes.font);
    QCOMPARE(attributes.font->family(), family);
    QCOMPARE(attributes.font->pointSizeF(), points);
    QCOMPARE(attributes.font->bold(), bold);
    QCOMPARE(attributes.font->italic(), italic);
    QCOMPARE(attributes.underlineStyle, underline);
    // Compares presence first, so the colour below is dereferenced only when both sides have one.
    QCOMPARE(attributes.foreground.has_value(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(*attributes.foreground, colour);
}

void TestRtfReader::readsHyperlinkFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("url"); // empty: no link

    QTest::newRow("quoted address")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"https://a.example/x?y=1\"}"
                      "{\\fldrslt here}}")
        << "here"
        << "https://a.example/x?y=1";
    QTest::newRow("unquoted address")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK https://a.example/}{\\fldrslt here}}")
        << "here"
        << "https://a.example/";
    // The instruction is spread over nested groups and has to be joined before it is parsed. Four
    // backslashes here are an escaped backslash in the RTF, so the field sees \l "sec", which
    // becomes the fragment "#sec". The tip behind \o leaves no trace in the address.
    QTest::newRow("instruction in groups, with switches")
        << QByteArray("{\\field{\\*\\fldinst {\\rtlch HYPERLINK }{\"http://b.example/\" "
                      "\\\\l \"sec\" \\\\o \"tip\"}}{\\fldrslt {\\ul\\cf1 here}}}")
        << "here"
        << "http://b.example/#sec";
    // With no address in front of \l the link consists of the fragment alone.
    QTest::newRow("bookmark only")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt here}}") << "here"
        << "#top";
    QTest::newRow("lower-case keyword")
        << QByteArray("{\\field{\\*\\fldinst hyperlink \"mailto:a@b.example\"}{\\fldrslt here}}")
        << "here"
        << "mailto:a@b.example";
    // A field other than HYPERLINK still shows its result text, but without a link.
    QTest::newRow("another field") << QByteArray("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}") << "7"
                                   << "";
    QTest::newRow("empty address")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"\"}{\\fldrslt here}}") << "here"
        << "";
}

// Each field sits between "see " and " now", so its result starts at index 4. The link must cover
// exactly the result: its run starts there and has the result's length, and the first and last
// characters of the text carry no link.
void TestRtfReader::readsHyperlinkFields()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, result);
    QFETCH(QString, url);

    const std::optional<StyledString> styled = RtfReader::read("{\\rtf1 see " + field + " now}");
    QVERIFY(styled);
    QCOMPARE(styled->text(), "see " + result + " now");
    StyledString::Run run;
    const TextAttributes attributes = styled->attributesAt(4, &run);
    if (url.isEmpty()) {
        QVERIFY(!attributes.link);
    } else {
        QVERIFY(attributes.link);
        QCOMPARE(*attributes.link, QUrl(url));
        QCOMPARE(run.location, 4);
        QCOMPARE(run.length, result.size());
    }
    QVERIFY(!styled->attributesAt(0).link);
    QVERIFY(!styled->attributesAt(styled->length() - 1).link);
}

void TestRtfReader::readsPictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("readPictures");
    QTest::addColumn<QString>("text");

    // \pict data is written as hex digits unless \bin announces raw bytes, so the PNG is needed in
    // both forms.
    const QByteArray png = imageData(twoColourImage(), "PNG").toHex();
    const QByteArray jpeg = imageData(twoColourImage(), "JPEG").toHex();
    const QByteArray rawPng = imageData(twoColourImage(), "PNG");
    // U+FFFC marks the place of a picture in the text, and the image itself hangs on that
    // character as its attachment. Rows expecting "ab" want no placeholder left behind.
    const QString withPicture = QString::fromUtf16(u"a\uFFFCb");

    QTest::newRow("png") << "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich2 " + png + "}b}" << true
                         << withPicture;
    QTest::newRow("jpeg") << "{\\rtf1 a{\\pict\\jpegblip\n" + jpeg + "}b}" << true << withPicture;
    // The number behind \bin must be the exact byte count, without the delimiting space. The raw
    // bytes may contain braces or backslashes, which must not be parsed.
    QTest::newRow("binary png") << "{\\rtf1 a{\\pict\\pngblip\\bin" +
                                       QByteArray::number(rawPng.size()) + " " + rawPng + "}b}"
                                << true << withPicture;
    QTest::newRow("pictures not wanted")
        << "{\\rtf1 a{\\pict\\pngblip " + png + "}b}" << false << "ab";
    QTest::newRow("unsupported format")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0100090000}b}") << true << "ab";
    // Both groups describe the same picture in different formats, so one placeholder is expected,
    // from the \shppict copy.
    QTest::newRow("alternative skipped") << "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + png +
                                                "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}"
                                         << true << withPicture;
    // The data starts with the first four bytes of a PNG signature and then breaks off into junk.
    // Decoding fails, and the text on both sides must survive.
    QTest::newRow("damaged data") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47deadbeef}b}")
                                  << true << "ab";
    // The lone last digit makes no full byte, and the picture in front of it must still decode.
    QTest::newRow("odd hex digit count")
        << "{\\rtf1 a{\\pict\\pngblip " + png + "f}b}" << true << withPicture;
    // The picture data is complete here, but its group never closes, so no picture is put into the
    // text.
    QTest::newRow("unclosed picture") << "{\\rtf1 a{\\pict\\pngblip " + png << true << "a";
}

void TestRtfReader::readsPictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, readPictures);
    QFETCH(QString, text);

    RtfReader::Options options;
    options.readPictures = readPictures;
    const std::optional<StyledString> styled = RtfReader::read(rtf, options);
    QVERIFY(styled);
    QCOMPARE(styled->text(), text);
    // The expected text decides whether a picture is looked for: -1 means none. The index is valid
    // in the result as well, since the texts were just found equal.
    const qsizetype pictureAt = text.indexOf(QChar::ObjectReplacementCharacter);
    QCOMPARE(attachmentCount(*styled), pictureAt < 0 ? 0 : 1);
    if (pictureAt >= 0) {
        const QImage image = styled->attributesAt(pictureAt).attachment;
        QCOMPARE(image.size(), QSize(4, 2));
        // JPEG is lossy: compare colours roughly.
        const QColor left = image.pixelColor(0, 0);
        const QColor right = image.pixelColor(3, 1);
        QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(left.name()));
        QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(right.name()));
    }
}

// Each row reads three pictures of 8 pixels. Within bounds they add up to 24 of 100 allowed
// pixels, so all three are kept.
void TestRtfReader::boundsPictures_data()
{
    QTest::addColumn<qsizetype>("maxBytes");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<qint64>("maxTotalPixels");
    QTest::addColumn<int>("pictures");

    QTest::newRow("within bounds") << qsizetype(4096) << qint64(100) << qint64(100) << 3;
    // A PNG signature and header chunk alone take 8 + 25 = 33 bytes, so a limit of 20 refuses all
    // three pictures.
    QTest::newRow("data too large") << qsizetype(20) << qint64(100) << qint64(100) << 0;
    QTest::newRow("too many pixels") << qsizetype(4096) << qint64(7) << qint64(100) << 0;
    // A picture of exactly 8 pixels passes the limit of 8. The total grows to 8 and then 16, and a
    // third picture would make 24, above 20, so two remain.
    QTest::newRow("document total reached") << qsizetype(4096) << qint64(8) << qint64(20) << 2;
}

void TestRtfReader::boundsPictures()
{
    QFETCH(qsizetype, maxBytes);
    QFETCH(qint64, maxPixels);
    QFETCH(qint64, maxTotalPixels);
    QFETCH(int, pictures);

    const QByteArray png = imageData(twoColourImage(), "PNG");
    const QByteArray picture = "{\\pict\\pngblip " + png.toHex() + "}";
    // The middle picture comes as raw bytes, so the limits are tested on both the hex and the \bin
    // path.
    const QByteArray binary =
        "{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}";
    RtfReader::Options options;
    options.maxPictureBytes = maxBytes;
    options.maxPicturePixels = maxPixels;
    options.maxTotalPicturePixels = maxTotalPixels;
    const std::optional<StyledString> styled =
        RtfReader::read("{\\rtf1 a" + picture + "b" + binary + "c" + picture + "d}", options);
    QVERIFY(styled);
    QCOMPARE(attachmentCount(*styled), pictures);
    // Refusing a picture must not cost any of the text around it, whatever the number of pictures
    // kept.
    QCOMPARE(styled->text().remove(QChar::ObjectReplacementCharacter), "abcd");
}

void TestRtfReader::readsLibreOfficeDocument()
{
    // Written by LibreOffice 7.4 from libreoffice-sample.html and pic.png next to it.
    QFile file(qEnvironmentVariable("VQ_SOURCE_DIR") +
               "/tests/platform/data/libreoffice-sample.rtf");
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const std::optional<StyledString> styled = RtfReader::read(file.readAll());
    QVERIFY(styled);
    const QString text = styled->text();
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // Five paragraphs, each ending in a line feed, split into six parts, and the last part is
    // empty.
    QCOMPARE(paragraphs.size(), 6);
    QCOMPARE(paragraphs[0], "Bold words, italic words and underlined words.");
    QCOMPARE(paragraphs[1], "Red text and blue text.");
    QCOMPARE(paragraphs[2], "A link to the example page here.");
    QCOMPARE(paragraphs[3], QString::fromUtf16(u"Accents: café, naïve, Ærøskøbing. Greek: "
                                               u"Καλημέρα. Cyrillic: Привет. Japanese: 日本語."));
    QCOMPARE(paragraphs[4], QString::fromUtf16(u"Picture: \uFFFC end."));
    QCOMPARE(paragraphs[5], "");

    // Looks at the first occurrence of the word only, so " and " means the one in the first
    // paragraph. A missing word gives default attributes instead of a lookup at index -1.
    auto at = [&](const QString& word) {
        const qsizetype index = text.indexOf(word);
        return index < 0 ? TextAttributes{} : styled->attributesAt(index);
    };
    auto fontAt = [&](const QString& word) { return at(word).font.value_or(QFont()); };
    QVERIFY(fontAt("Bold").bold());
    QVERIFY(!fontAt("Bold").italic());
    QVERIFY(fontAt("italic words").italic());
    QVERIFY(!fontAt("italic words").bold());
    QCOMPARE(at("underlined").underlineStyle, int(platform::UnderlineSingle));
    QCOMPARE(fontAt("Bold").family(), "DejaVu Serif");
    QCOMPARE(fontAt("Bold").pointSizeF(), 12.0);
    QCOMPARE(at("Red text").foreground.value_or(QColor()), QColor(192, 0, 0));
    QCOMPARE(at("blue text").foreground.value_or(QColor()), QColor(0, 96, 160));
    QVERIFY(!at(" and ").foreground);

    StyledString::Run linkRun;
    const TextAttributes link = styled->attributesAt(text.indexOf("the example"), &linkRun);
    QCOMPARE(link.link.value_or(QUrl()), QUrl("https://example.org/page?q=1"));
    // The link's run must cover these words and no more, although the lookup began with just the
    // first two of them.
    QCOMPARE(text.mid(linkRun.location, linkRun.length), "the example page");
    QVERIFY(!at(" here").link);

    const QImage picture = at(QString(QChar::ObjectReplacementCharacter)).attachment;
    QCOMPARE(picture.size(), QSize(6, 4));
    QCOMPARE(picture.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(picture.pixelColor(5, 3), QColor(0, 0, 255));
    QCOMPARE(attachmentCount(*styled), 1);
}

// Behind a valid header the reader is expected to keep what it can, so each row names the text
// that must remain. survivesMalformedData() compares the text alone, so the rows with odd sizes or
// colours say nothing about the resulting style.
void TestRtfReader::survivesMalformedData_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing closing brace") << QByteArray("{\\rtf1 abc") << "abc";
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("unclosed inner groups") << QByteArray("{\\rtf1 a{b{c}") << "abc";
    // Text nested too deeply is dropped, yet "b" must be read. The reader therefore has to go on
    // matching braces while it discards, or it would lose track of where the outer group
    // continues.
    QTest::newRow("deep nesting") << "{\\rtf1 a" + QByteArray(100000, '{') + "x" +
                                         QByteArray(100000, '}') + "b}"
                                  << "ab";
    QTest::newRow("deep nesting, never closed") << "{\\rtf1 a" + QByteArray(100000, '{') << "a";
    // The outer group and 199 inner ones make 200 levels, and the text at that depth must still be
    // read.
    QTest::newRow("nesting just within the limit")
        << "{\\rtf1 " + QByteArray(199, '{') + "x" + QByteArray(199, '}') + "}"
        << "x";
    // The count exceeds what is left, so the rest of the input, closing brace included, is taken
    // as binary data.
    QTest::newRow("huge binary count") << QByteArray("{\\rtf1 a\\bin999999999999 xyz}") << "a";
    QTest::newRow("negative binary count") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("huge picture binary count")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin2147483647 xyz}b}") << "a";
    QTest::newRow("truncated unicode") << QByteArray("{\\rtf1 a\\u") << "a";
    // A minus sign belongs to the parameter only when a digit follows. Here none does, so it stays
    // as text.
    QTest::newRow("truncated negative unicode") << QByteArray("{\\rtf1 a\\u-") << "a-";
    // The number fits no UTF-16 unit, so no character is written. No fallback is skipped either,
    // which keeps the "b".
    QTest::newRow("unicode out of range") << QByteArray("{\\rtf1 a\\u99999999999999 bc}") << "abc";
    QTest::newRow("truncated hex, nothing") << QByteArray("{\\rtf1 a\\'") << "a";
    QTest::newRow("truncated hex, one digit") << QByteArray("{\\rtf1 a\\'4") << "a";
    // A single hex digit is dropped and the character behind it is text. In the next row no digit
    // follows, so both letters stay.
    QTest::newRow("one hex digit") << QByteArray("{\\rtf1 a\\'4x}") << "ax";
    QTest::newRow("no hex digits") << QByteArray("{\\rtf1 a\\'zz}") << "azz";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("very long control word") << "{\\rtf1 \\" + QByteArray(1000, 'b') + " c}"
                                            << "c";
    QTest::newRow("very long parameter")
        << QByteArray("{\\rtf1 \\fs99999999999999999999999 \\cf-99999999999999 b}") << "b";
    static const char controlBytes[] = "{\\rtf1 a\0\x01\x7f b}";
    // The length is passed because the data holds a NUL, at which a plain C string would end; the
    // 1 taken off is the literal's own terminator. NUL and 0x01 are dropped, while 0x7F is kept.
    QTest::newRow("nul and control bytes")
        << QByteArray(controlBytes, sizeof(controlBytes) - 1) << "a\x7f b";
    // The count is capped: the 16 letters from "a" to "p" are skipped and the text goes on at "q".
    // Uncapped, the whole alphabet would be lost.
    QTest::newRow("huge fallback count")
        << QByteArray("{\\rtf1\\uc999999 \\u233 abcdefghijklmnopqrstuvwxyz}") << "éqrstuvwxyz";
    QTest::newRow("font table never closed") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}") << "";
    QTest::newRow("colour table out of range")
        << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-5;}\\cf1 a}") << "a";
    QTest::newRow("unterminated field quote")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x}{\\fldrslt y}}}") << "y";
    QTest::newRow("field result outside a field") << QByteArray("{\\rtf1{\\fldrslt y}}") << "y";
    // The \* applies to a control word directly behind it, not to a group, so "a" is ordinary
    // text.
    QTest::newRow("star before a group") << QByteArray("{\\rtf1 \\*{a}b}") << "ab";
    QTest::newRow("picture inside a picture")
        << QByteArray("{\\rtf1{\\pict\\pngblip{\\pict\\pngblip 00}00}a}") << "a";
}

void TestRtfReader::survivesMalformedData()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(readText(rtf), text);
}

// The .moc include below must stay, because a Q_OBJECT class defined in a .cpp file needs its moc
// output compiled in the same file.
VQ_TEST_MAIN_CORE(TestRtfReader)
#include "tst_RtfReader.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Utf8Decoder.h"

#include <QStringDecoder>
#include <QTest>

#include <vector>

using platform::Utf8Decoder;

// Checks the UTF-8 decoder against Qt's own, which supplies the expected text and error flag for
// every input. One test runs a table of chosen texts and malformed sequences; the other slides a
// short piece through fillers of growing length. Both hand their bytes to compareWithQt, which
// decodes them once per forced vector width. That width outlasts the call, so cleanup resets it
// after each row.
class tst_Utf8Decoder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void decodesAsQt_data();
    void decodesAsQt();
    void decodesEveryPlacement_data();
    void decodesEveryPlacement();
};

namespace {

// Takes int because a value such as 0xff in a braced list of char is a narrowing error where char
// is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// The text ends at its first U+0000, and only well-formed characters come through unchanged, so
// rows with nul or malformed bytes spell them out instead.
QByteArray utf8(const char32_t* text)
{
    return QString::fromUcs4(text).toUtf8();
}

// Decodes with both vector widths (where the processor has them) from a copy of exactly the
// input's size into room of exactly a unit per byte, so that a read or write past either shows
// under AddressSanitizer, and compares with a stateless QStringDecoder.
void compareWithQt(const QByteArray& input)
{
    // Stateless makes a sequence cut off at the end an error at once, rather than bytes kept back
    // for a following call.
    QStringDecoder qt(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a proxy that does its work when converted to QString, so hasError() is
    // meaningful only after this line.
    const QString expected = qt.decode(input);
    // A QByteArray keeps a nul after its last byte, which would hide a read one past the end; the
    // vector has no such spare byte.
    const std::vector<char> source(input.cbegin(), input.cend());
    for (const int width : {0, 1}) {
        platform::internal::forceUtf8DecoderWidthForTesting(width);
        // One unit per byte is enough: a three-byte letter gives one unit, and a four-byte one
        // gives two, a surrogate pair.
        std::vector<char16_t> out(size_t(input.size()) * Utf8Decoder::MaxUnitsPerByte);
        // Starts as the opposite of the expected answer, so the decoder must write the flag for
        // valid input as well as for invalid input.
        bool invalid = !qt.hasError();
        const qsizetype written = Utf8Decoder::decode(
            QByteArrayView(source.data(), qsizetype(source.size())), out.data(), &invalid);
        QCOMPARE(QStringView(out.data(), written).toString(), expected);
        QCOMPARE(invalid, qt.hasError());
    }
}

} // namespace

// Runs even after a failed row, where QCOMPARE has left compareWithQt with a width still forced.
void tst_Utf8Decoder::cleanup()
{
    platform::internal::forceUtf8DecoderWidthForTesting(-1);
}

void tst_Utf8Decoder::decodesAsQt_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii shorter than a block") << QByteArray("<p>x</p>");
    QTest::newRow("ascii over several blocks")
        << QByteArray("<html><body><h1>News of the day</h1><p>Markets rose 17% on Monday.</p>");
    QTest::newRow("hindi")
        << utf8(U"<p>भारत की राजधानी नई दिल्ली है। यहाँ बहुत से लोग रहते हैं।</p>").repeated(5);
    QTest::newRow("vietnamese")
        << utf8(U"<p>Việt Nam, quốc hiệu là Cộng hòa Xã hội chủ nghĩa Việt Nam.</p>").repeated(5);
    QTest::newRow("arabic")
        << utf8(U"<p>اللغة العربية هي أكثر اللغات السامية تحدثاً</p>").repeated(5);
    QTest::newRow("chinese")
        << utf8(U"<p>中华人民共和国，简称中国，是位于东亚的社会主义国家。</p>").repeated(5);
    QTest::newRow("russian and greek")
        << utf8(U"Москва — столица России. Η Αθήνα είναι η πρωτεύουσα.").repeated(5);
    QTest::newRow("long runs of two-byte letters")
        << utf8(U"абвгдежзийклмнопрстуфхцчшщъыьэюя").repeated(9);
    QTest::newRow("long runs of three-byte letters")
        << utf8(U"中华人民共和国国务院新闻办公室").repeated(9);
    QTest::newRow("four-byte sequences") << utf8(U"a😀b𐍈c\U00010000\U0010FFFF😀😀😀😀😀😀😀😀😀");
    // Starts at U+0001 because utf8() stops at a zero, and steps from U+D7FF to U+E000 over the
    // surrogates, which have no valid UTF-8 form.
    QTest::newRow("the first and last of each length")
        << utf8(U"\u0001\u007f\u0080\u07ff\u0800\ud7ff\ue000\ufffd\uffff\U00010000\U0010FFFF");
    // The length 7 is needed, since without it the array would end at the first nul and hold just
    // "a".
    QTest::newRow("nul bytes") << QByteArray("a\0b\0\0\0c", 7) + QByteArray(40, '\0') + "\xc3\xa9";
    QTest::newRow("a byte order mark") << QByteArray("\xef\xbb\xbf<p>x</p>");
    QTest::newRow("a byte order mark alone") << QByteArray("\xef\xbb\xbf");
    // Qt drops only a mark at the very start, so the second one must come out as U+FEFF.
    QTest::newRow("two byte order marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx");
    QTest::newRow("a byte order mark later") << QByteArray("x\xef\xbb\xbf");
    QTest::newRow("part of a byte order mark") << QByteArray("\xef\xbb");
    // The literal is split because a \x escape takes every hex digit that follows, and "cd" would
    // be read as part of it.
    QTest::newRow("a lone continuation byte") << QByteArray("ab\x80"
                                                            "cd");
    QTest::newRow("continuation bytes in a row") << QByteArray("\x80\xbf\x80\xbf\x80\xbf");
    QTest::newRow("leads that start nothing")
        << bytes({0xc0, 0x41, 0xc1, 0x41, 0xf5, 0x41, 0xf8, 0x41, 0xfc, 0x41, 0xfe, 0xff});
    // This and the next two rows hold the highest value that is still overlong for its length:
    // 0x7F in two bytes, 0x7FF in three and 0xFFFF in four. The 0x41 after each shows where
    // decoding picks up again.
    QTest::newRow("overlong two bytes") << bytes({0xc1, 0xbf, 0x41});
    QTest::newRow("overlong three bytes") << bytes({0xe0, 0x9f, 0xbf, 0x41});
    QTest::newRow("overlong four bytes") << bytes({0xf0, 0x8f, 0xbf, 0xbf, 0x41});
    QTest::newRow("a high surrogate") << bytes({0xed, 0xa0, 0x80, 0x41});
    QTest::newRow("a low surrogate") << bytes({0xed, 0xbf, 0xbf, 0x41});
    // These are U+D83D and U+DE00, a valid pair in UTF-16, but UTF-8 does not allow surrogates
    // even when they match.
    QTest::newRow("an encoded pair") << bytes({0xed, 0xa0, 0xbd, 0xed, 0xb8, 0x80});
    // The bytes work out to 0x110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << bytes({0xf4, 0x90, 0x80, 0x80, 0x41});
    // The second 0xe4 ends the cut sequence and also starts a good one, e4 b8 ad, so it must not
    // be swallowed with the error.
    QTest::newRow("a lead where a continuation belongs") << bytes({0xe4, 0xb8, 0xe4, 0xb8, 0xad});
    QTest::newRow("an invalid byte inside a long page")
        << utf8(U"भारत की राजधानी ").repeated(20) + "\xff" + utf8(U"नई दिल्ली है। ").repeated(20);
    QTest::newRow("invalid bytes everywhere")
        << (utf8(U"中华人民共和国") + "\xa0" + "abc" + "\xe4\xb8" + utf8(U"é")).repeated(30);
    QTest::newRow("a long stretch of invalid bytes") << QByteArray(300, '\xff') + "abc";
    // The 0xff sits at offset 63, the last byte of the first 64, and the continuation bytes run
    // from offset 64 to 163 before a valid letter.
    QTest::newRow("continuation bytes past the stretch")
        << QByteArray(63, 'a') + "\xff" + QByteArray(100, '\x80') + "\xe4\xb8\xad";
    // Every character that is no surrogate, once.
    QString all;
    // Surrogates are left out because toUtf8() cannot encode a lone one, and zero because other
    // rows cover nul bytes.
    for (char32_t c = 1; c < 0x110000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all.append(QString::fromUcs4(&c, 1));
    QTest::newRow("every character") << all.toUtf8();

    // A sequence cut off after each of its bytes, at the end and before other text.
    const QByteArray sequences[] = {utf8(U"é"), utf8(U"न"), utf8(U"😀"), utf8(U"\U0010FFFF")};
    for (const QByteArray& whole : sequences) {
        // Stops short of the full size, so each part is incomplete: one cut for the two-byte
        // letter, two for the three-byte one and three for each four-byte one, nine cuts and 36
        // rows.
        for (qsizetype cut = 1; cut < whole.size(); ++cut) {
            const QByteArray part = whole.first(cut);
            const QByteArray name = whole.toHex() + " cut to " + QByteArray::number(cut);
            QTest::newRow(name + " at the end") << QByteArray("abc") + part;
            QTest::newRow(name + " before ascii") << part + "abc";
            // The whole letter after the cut one must survive, although its lead byte is what
            // reveals the error.
            QTest::newRow(name + " before a letter") << part + whole;
            QTest::newRow(name + " twice") << part + part;
        }
    }
}

void tst_Utf8Decoder::decodesAsQt()
{
    QFETCH(QByteArray, input);
    compareWithQt(input);
}

// The filler must not be empty, as its size is both a divisor and the loop step in the test.
// Pieces are often malformed bytes shaped like their neighbours.
void tst_Utf8Decoder::decodesEveryPlacement_data()
{
    QTest::addColumn<QByteArray>("filler");
    QTest::addColumn<QByteArray>("piece");
    QTest::newRow("a two-byte letter among ascii") << QByteArray("a") << utf8(U"é");
    QTest::newRow("a three-byte letter among ascii") << QByteArray("a") << utf8(U"न");
    QTest::newRow("a four-byte letter among ascii") << QByteArray("a") << utf8(U"😀");
    QTest::newRow("an invalid byte among ascii") << QByteArray("a") << QByteArray("\xff");
    QTest::newRow("a cut sequence among ascii") << QByteArray("a") << QByteArray("\xe4\xb8");
    QTest::newRow("ascii among two-byte letters") << utf8(U"ж") << QByteArray(" ");
    QTest::newRow("a three-byte letter among two-byte letters") << utf8(U"ж") << utf8(U"न");
    // Has the lead and continuation shape of a real two-byte letter but works out to 0x41, so only
    // a check on the lead's value can reject it.
    QTest::newRow("an overlong among two-byte letters") << utf8(U"ж") << QByteArray("\xc1\x81");
    QTest::newRow("ascii among three-byte letters") << utf8(U"中") << QByteArray(" ");
    QTest::newRow("a two-byte letter among three-byte letters") << utf8(U"中") << utf8(U"é");
    QTest::newRow("a surrogate among three-byte letters")
        << utf8(U"中") << QByteArray("\xed\xa0\x80");
    QTest::newRow("an overlong among three-byte letters")
        << utf8(U"中") << QByteArray("\xe0\x80\x80");
    QTest::newRow("a continuation among three-byte letters") << utf8(U"中") << QByteArray("\x80");
    QTest::newRow("a cut sequence among three-byte letters") << utf8(U"中") << QByteArray("\xe4");
    const QByteArray mixed = utf8(U"aé中 ");
    QTest::newRow("a four-byte letter among mixed letters") << mixed << utf8(U"😀");
    QTest::newRow("a lead past four bytes among mixed letters")
        << mixed << QByteArray("\xf5\x80\x80");
    QTest::newRow("an overlong among mixed letters") << mixed << QByteArray("\xe0\x80\x80");
    QTest::newRow("a two-byte overlong among mixed letters") << mixed << QByteArray("\xc1\x81");
    QTest::newRow("a surrogate among mixed letters") << mixed << QByteArray("\xed\xa0\x80");
    QTest::newRow("a continuation among mixed letters") << mixed << QByteArray("\x80");
    QTest::newRow("a cut sequence among mixed letters") << mixed << QByteArray("\xe4\xb8");
}

// The piece at every place of texts of many lengths, so that it meets each position within the
// vectors and the ends of the text.
void tst_Utf8Decoder::decodesEveryPlacement()
{
    QFETCH(QByteArray, filler);
    QFETCH(QByteArray, piece);
    for (int count = 0; count < 24; ++count) {
        // For a one-byte filler this is 16 * count + count, giving lengths 0, 17, 34 and so on up
        // to 391. The odd step makes the length take every remainder modulo 16. A count of 0
        // leaves the piece on its own.
        const QByteArray text = filler.repeated(count * 48 / int(filler.size()) / 3 + count);
        // Stepping by the filler's size puts the piece between whole repeats and never inside a
        // letter; the <= adds the place after the last one.
        for (qsizetype at = 0; at <= text.size(); at += filler.size()) {
            QByteArray input = text;
            input.insert(at, piece);
            compareWithQt(input);
            // QCOMPARE returns only from compareWithQt, so without this test the loops would run
            // on and report failures for further placements.
            if (QTest::currentTestFailed()) {
                qWarning() << "at" << at << "of" << input.toHex();
                return;
            }
        }
    }
}

QTEST_APPLESS_MAIN(tst_Utf8Decoder)
#include "tst_Utf8Decoder.moc"

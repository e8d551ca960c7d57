// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/StringEncodings.h"

#include "VQTestMain.h"

namespace CF = platform::CFEncoding;
namespace NS = platform::NSEncoding;

using OptionalBytes = std::optional<QByteArray>;
// Lets a column hold an optional, so a row can tell "cannot be converted" (nullopt) from
// "converted to no bytes", as the row "empty" needs.
Q_DECLARE_METATYPE(OptionalBytes)

class TestStringEncodings : public QObject
{
    Q_OBJECT

private slots:
    // translation() checks each row in both directions, so a row fits here only if its two numbers
    // lead back to each other.
    void translation_data()
    {
        QTest::addColumn<quint32>("ns");
        QTest::addColumn<quint32>("cf");
        QTest::newRow("ASCII") << quint32(NS::ASCII) << quint32(CF::ASCII);
        // The number is spelled out here, which ties the result to the value itself and not to the
        // constant's name.
        QTest::newRow("UTF-8") << quint32(NS::UTF8) << quint32(0x08000100);
        QTest::newRow("ISO Latin 1") << quint32(NS::ISOLatin1) << quint32(CF::ISOLatin1);
        QTest::newRow("Windows Latin 1")
            << quint32(NS::WindowsCP1252) << quint32(CF::WindowsLatin1);
        QTest::newRow("Mac Roman") << quint32(NS::MacOSRoman) << quint32(CF::MacRoman);
        QTest::newRow("Unicode") << quint32(NS::Unicode) << quint32(CF::UTF16);
        // The partner is DOSJapanese and not ShiftJIS, a separate constant that convert_data()
        // uses. The way back from DOSJapanese must lead to NS::ShiftJIS.
        QTest::newRow("Shift JIS") << quint32(NS::ShiftJIS) << quint32(CF::DOSJapanese);
        QTest::newRow("Japanese EUC") << quint32(NS::JapaneseEUC) << quint32(CF::EUC_JP);
        QTest::newRow("UTF-16 BE by the high bit")
            << quint32(NS::UTF16BigEndian) << quint32(CF::UTF16BE);
        QTest::newRow("UTF-32 LE by the high bit")
            << quint32(NS::UTF32LittleEndian) << quint32(CF::UTF32LE);
        // An encoding without an NS number of its own is its CF number with the top bit set:
        // 0x80000A02 without 0x80000000 is 0x0A02.
        QTest::newRow("KOI8-R by the high bit") << quint32(0x80000A02) << quint32(CF::KOI8_R);
    }

    void translation()
    {
        QFETCH(quint32, ns);
        QFETCH(quint32, cf);
        QCOMPARE(platform::cfEncodingFromNSEncoding(ns), cf);
        QCOMPARE(platform::nsEncodingFromCFEncoding(cf), ns);
    }

    // The two directions report failure differently: InvalidId on the CF side, 0 on the NS side.
    // 0xFFFFFFFF has the top bit set, so clearing that bit alone must not make it pass as known.
    void unknownNumbers()
    {
        QCOMPARE(platform::cfEncodingFromNSEncoding(0), quint32(CF::InvalidId));
        QCOMPARE(platform::cfEncodingFromNSEncoding(99), quint32(CF::InvalidId));
        QCOMPARE(platform::cfEncodingFromNSEncoding(0xFFFFFFFF), quint32(CF::InvalidId));
        QCOMPARE(platform::nsEncodingFromCFEncoding(CF::InvalidId), quint32(0));
        // A loss byte replaces single characters. It does not help when the encoding itself cannot
        // be converted to, so the result is still empty.
        QVERIFY(!platform::externalRepresentation(u"abc", CF::InvalidId, 1));
        QVERIFY(!platform::externalRepresentation(u"abc", CF::NextStepLatin, 1));
    }

    // Every encoding with a converter name opens and converts ASCII letters.
    void everyConverterWorks()
    {
        int named = 0;
        for (quint32 cf = 0; cf < 0x1000; ++cf) {
            if (platform::icuConverterName(cf)) {
                ++named;
                // Called without a loss byte, so a converter that cannot hold plain letters and
                // digits fails here.
                QVERIFY2(platform::externalRepresentation(u"Az09", cf).has_value(),
                         platform::icuConverterName(cf));
            }
        }
        // The scan ends below 0x1000, so encodings with larger numbers, such as UTF-8 at
        // 0x08000100, have to be listed.
        for (const quint32 cf : {quint32(CF::UTF8), quint32(CF::UTF32), quint32(CF::UTF16BE),
                                 quint32(CF::UTF16LE), quint32(CF::UTF32BE), quint32(CF::UTF32LE)})
            QVERIFY(platform::externalRepresentation(u"Az09", cf).has_value());
        // Guards against an empty pass: if the name lookup returned null for every number, the
        // loop would check nothing.
        QVERIFY(named > 50);
    }

    void convert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("cf");
        QTest::addColumn<OptionalBytes>("strict");
        QTest::addColumn<OptionalBytes>("lossy");
        // "strict" is the result without a loss byte, where one unfit character makes the whole
        // conversion fail. "lossy" is the result with loss byte 1, which shows up as \x01.
        auto row = [](const char* name, QStringView text, quint32 cf, OptionalBytes strict,
                      OptionalBytes lossy) {
            QTest::newRow(name) << text.toString() << cf << strict << lossy;
        };
        const QByteArray e = "caf\xC3\xA9";
        row("UTF-8", u"caf\u00e9", CF::UTF8, e, e);
        row("UTF-8 lone surrogate", u"a\xD800z", CF::UTF8, std::nullopt, QByteArray("a\x01z"));
        row("UTF-8 pair", u"\U0001F600", CF::UTF8, QByteArray("\xF0\x9F\x98\x80"),
            QByteArray("\xF0\x9F\x98\x80"));
        row("ASCII cannot hold e-acute", u"caf\u00e9", CF::ASCII, std::nullopt,
            QByteArray("caf\x01"));
        row("ISO Latin 1", u"caf\u00e9", CF::ISOLatin1, QByteArray("caf\xE9"),
            QByteArray("caf\xE9"));
        row("euro sign not in Latin 1", u"5\u20ac", CF::ISOLatin1, std::nullopt,
            QByteArray("5\x01"));
        row("euro sign in Windows Latin 1", u"5\u20ac", CF::WindowsLatin1, QByteArray("5\x80"),
            QByteArray("5\x80"));
        row("Mac Roman", u"\u00e9", CF::MacRoman, QByteArray("\x8E"), QByteArray("\x8E"));
        // The emoji takes two UTF-16 units but must give one loss byte. The literal is split
        // because "b" is a hex digit and would otherwise be read as part of the \x01 escape.
        row("one loss byte per character", u"a\U0001F600b", CF::ISOLatin1, std::nullopt,
            QByteArray("a\x01"
                       "b"));
        row("Shift JIS", u"\u65e5\u672c", CF::ShiftJIS, QByteArray("\x93\xFA\x96\x7B"),
            QByteArray("\x93\xFA\x96\x7B"));
        // The length is given because the bytes contain a NUL. Plain UTF-16 starts with the byte
        // order mark FE FF and is big-endian, while the LE and BE rows have no mark.
        row("UTF-16 with mark", u"A", CF::UTF16, QByteArray("\xFE\xFF\x00\x41", 4),
            QByteArray("\xFE\xFF\x00\x41", 4));
        row("UTF-16 LE", u"A", CF::UTF16LE, QByteArray("\x41\x00", 2), QByteArray("\x41\x00", 2));
        row("UTF-16 BE", u"A", CF::UTF16BE, QByteArray("\x00\x41", 2), QByteArray("\x00\x41", 2));
        row("UTF-32 with mark", u"A", CF::UTF32, QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8),
            QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8));
        // U+1F600 is 0x0001F600, stored lowest byte first as 00 F6 01 00. The surrogate pair has
        // to be joined before that.
        row("UTF-32 LE pair", u"\U0001F600", CF::UTF32LE, QByteArray("\x00\xF6\x01\x00", 4),
            QByteArray("\x00\xF6\x01\x00", 4));
        // The loss byte is written as a single byte, even where an ordinary character takes two.
        row("UTF-16 lone surrogate", u"\xDC00", CF::UTF16LE, std::nullopt, QByteArray("\x01"));
        row("empty", u"", CF::ASCII, QByteArray(""), QByteArray(""));
    }

    void convert()
    {
        QFETCH(QString, text);
        QFETCH(quint32, cf);
        QFETCH(OptionalBytes, strict);
        QFETCH(OptionalBytes, lossy);
        QCOMPARE(platform::externalRepresentation(text, cf), strict);
        QCOMPARE(platform::externalRepresentation(text, cf, 1), lossy);
    }

    // Each character takes two bytes in EUC-JP, so 100000 of them give 200000. At this length a
    // conversion that works in pieces must not drop any of them.
    void longText()
    {
        const QString text = QString(100000, QChar(0x65E5));
        const OptionalBytes bytes = platform::externalRepresentation(text, CF::EUC_JP);
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), 200000);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this file and not in a
// header.
VQ_TEST_MAIN_CORE(TestStringEncodings)
#include "tst_StringEncodings.moc"

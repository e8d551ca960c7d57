// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Utf8Encoder.h"

#include <QTest>

#include <vector>

using platform::Utf8Encoder;

// Compares the encoder's bytes with those of QString::toUtf8 for valid text, and expects -1 for
// text with an unpaired surrogate. Both tests size their buffer from the encoder's own
// MaxBytesPerUnit, so a row only has to bring its text.
class tst_Utf8Encoder : public QObject
{
    Q_OBJECT

private slots:
    void encodesAsToUtf8_data();
    void encodesAsToUtf8();
    void refusesLoneSurrogates_data();
    void refusesLoneSurrogates();
};

void tst_Utf8Encoder::encodesAsToUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii shorter than a block") << QStringLiteral("<p>x</p>");
    QTest::newRow("ascii over several blocks") << QStringLiteral("<html><body>News of the day, 17");
    QTest::newRow("two-byte letters") << QStringLiteral("caf\u00e9 na\u00efve \u00df");
    QTest::newRow("three-byte letters")
        << QStringLiteral("\u0928\u0908 \u0926\u093f\u0932 \u4e2d\u56fd");
    QTest::newRow("a pair at the end") << QStringLiteral("abc\U0001F600");
    QTest::newRow("pairs inside blocks") << QStringLiteral("0123\U0001F600456789\U00010348xyz");
    // The é is unit 8, the first after eight ASCII digits.
    QTest::newRow("a letter after a full block") << QStringLiteral("01234567\u00e9");
    // Counted in eights, the runs of 41, 23 and 17 leave 1, 7 and 1 units over.
    QTest::newRow("long ASCII runs ending inside a block")
        << QString(41, QLatin1Char('a')) + QStringLiteral("\u00e9") +
               QString(23, QLatin1Char('b')) + QStringLiteral("\U0001F600") +
               QString(17, QLatin1Char('c'));
    QTest::newRow("short ASCII runs between marks")
        << QStringLiteral("<img\u0301").repeated(7) + QStringLiteral("a\u0301bc\u00df\U0001F600d");
    // Neighbours around each change of length: 7F takes one byte and 80 two, 7FF two and 800
    // three. D7FF and E000 enclose the surrogates.
    QTest::newRow("the last units of each length")
        << QString::fromUtf16(u"\u007f\u0080\u07ff\u0800\ud7ff\ue000\uffff\U0010FFFF");
    // Every BMP unit that is no surrogate, and every pair, once.
    QString all;
    for (char32_t c = 1; c < 0x110000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all.append(QString::fromUcs4(&c, 1));
    QTest::newRow("every character") << all;
}

void tst_Utf8Encoder::encodesAsToUtf8()
{
    QFETCH(QString, text);
    // The extra byte keeps the vector non-empty for the empty text.
    std::vector<char> out(size_t(text.size() * Utf8Encoder::MaxBytesPerUnit + 1));
    const qsizetype written = Utf8Encoder::encode(text, out.data());
    QCOMPARE(QByteArray(out.data(), written), text.toUtf8());
}

void tst_Utf8Encoder::refusesLoneSurrogates_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a high surrogate at the end") << QString::fromUtf16(u"abc\xd83d");
    // The literal is split because a hex escape takes every hex digit that follows: joined, \xde00
    // would swallow "cdef".
    QTest::newRow("a low surrogate alone") << QString::fromUtf16(u"ab\xde00"
                                                                 u"cdefghijk");
    // The second and third units form a valid pair; the first is the lone one.
    QTest::newRow("two high surrogates") << QString::fromUtf16(u"\xd83d\xd83d\xde00");
}

void tst_Utf8Encoder::refusesLoneSurrogates()
{
    QFETCH(QString, text);
    std::vector<char> out(size_t(text.size() * Utf8Encoder::MaxBytesPerUnit + 1));
    QCOMPARE(Utf8Encoder::encode(text, out.data()), qsizetype(-1));
}

QTEST_APPLESS_MAIN(tst_Utf8Encoder)
#include "tst_Utf8Encoder.moc"

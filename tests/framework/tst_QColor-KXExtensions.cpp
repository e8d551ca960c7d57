// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QColor-KXExtensions.h"

#include "VQTestMain.h"

// Checks how hexadecimal text is read as an RGB colour: the leading hex digits form one number,
// and its low three bytes become red, green and blue. Text without usable digits gives opaque
// black, not an invalid colour.
class TestColorExtensions : public QObject
{
    Q_OBJECT

private slots:
    void colorFromHexRGB_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("six digits") << "3366CC" << 0x33 << 0x66 << 0xCC;
        QTest::newRow("lower case") << "3366cc" << 0x33 << 0x66 << 0xCC;
        QTest::newRow("0x prefix") << "0x3366CC" << 0x33 << 0x66 << 0xCC;
        QTest::newRow("0X prefix") << "0X3366CC" << 0x33 << 0x66 << 0xCC;
        QTest::newRow("leading white space") << " \t\n3366CC" << 0x33 << 0x66 << 0xCC;
        QTest::newRow("top byte dropped, not alpha") << "FF3366CC" << 0x33 << 0x66 << 0xCC;
        // The value is 0x000FFF, so red is 0x00, green 0x0F and blue 0xFF; CSS would read white.
        QTest::newRow("short form not expanded") << "fff" << 0 << 0x0F << 0xFF;
        // Reading stops at the first character that is no hex digit, which leaves 0x33 in the
        // lowest byte.
        QTest::newRow("digits then letters") << "33ZZ" << 0 << 0 << 0x33;
        QTest::newRow("number sign") << "#3366CC" << 0 << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("null") << QString() << 0 << 0 << 0;
        // The b is itself a hex digit, and the l ends the number, so the value is 0xB.
        QTest::newRow("no digits") << "blue" << 0 << 0 << 0xB;
        QTest::newRow("words") << "xyz" << 0 << 0 << 0;
        QTest::newRow("0x without digits") << "0xZ" << 0 << 0 << 0;
        // The value sticks at its maximum instead of wrapping; keeping the last eight digits would
        // give 0x56, 0x78 and 0x9A.
        QTest::newRow("more than eight digits saturate") << "123456789A" << 0xFF << 0xFF << 0xFF;
        QTest::newRow("leading zeros are not overflow") << "000000000033" << 0 << 0 << 0x33;
    }

    void colorFromHexRGB()
    {
        QFETCH(QString, text);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const QColor color = KXExtensions::colorFromHexRGB(text);
        QVERIFY(color.isValid());
        QCOMPARE(color.red(), red);
        QCOMPARE(color.green(), green);
        QCOMPARE(color.blue(), blue);
        QCOMPARE(color.alphaF(), 1.0f);
    }

    void componentsAreFractionsOf255()
    {
        const QColor color = KXExtensions::colorFromHexRGB(QStringLiteral("3366CC"));
        // 0x33 is 51, and 51 / 255 = 0.2; likewise 102 and 204 give 0.4 and 0.8.
        QCOMPARE(color.redF(), 0.2f);
        QCOMPARE(color.greenF(), 0.4f);
        QCOMPARE(color.blueF(), 0.8f);
    }
};

VQ_TEST_MAIN_CORE(TestColorExtensions)
#include "tst_QColor-KXExtensions.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/RectString.h"

#include "VQTestMain.h"

// Checks both directions between QRectF and its text form: the exact text written, and a reader
// that takes up to four numbers in the order x, y, width, height and fills missing ones with 0.
class TestRectString : public QObject
{
    Q_OBJECT

private slots:
    void writes_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole numbers") << QRectF(0, 0, 180, 400) << "{{0, 0}, {180, 400}}";
        QTest::newRow("fractions and negatives")
            << QRectF(0.5, -2, 10.25, 20) << "{{0.5, -2}, {10.25, 20}}";
        // Since -0.0 equals 0.0, only the text comparison can notice a stray minus sign.
        QTest::newRow("negative zero") << QRectF(-0.0, 0, 1, 1) << "{{0, 0}, {1, 1}}";
    }

    void writes()
    {
        QFETCH(QRectF, rect);
        QFETCH(QString, text);
        QCOMPARE(platform::stringFromRect(rect), text);
        QCOMPARE(platform::rectFromString(text), rect);
    }

    void readsLeniently_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("own form") << "{{10, 20}, {30, 40}}" << QRectF(10, 20, 30, 40);
        QTest::newRow("no blanks") << "{{10,20},{30,40}}" << QRectF(10, 20, 30, 40);
        QTest::newRow("exponent") << "{{1e2, 2.5E1}, {3, 4}}" << QRectF(100, 25, 3, 4);
        QTest::newRow("origin only") << "{{7, 8}}" << QRectF(7, 8, 0, 0);
        QTest::newRow("extra numbers ignored") << "{{1, 2}, {3, 4}, {5, 6}}" << QRectF(1, 2, 3, 4);
        QTest::newRow("empty") << "" << QRectF();
        QTest::newRow("null") << QString() << QRectF();
        QTest::newRow("words") << "left pane" << QRectF();
        QTest::newRow("lone signs and points") << "{{-, +}, {., e}}" << QRectF();
        // An overflowing number still holds its place, so 2 stays y.
        QTest::newRow("overflow reads 0") << "{{1e999, 2}, {3, 4}}" << QRectF(0, 2, 3, 4);
        // These words hold no place, so 3 and 4 move up to x and y and the size is 0.
        QTest::newRow("infinity words") << "{{inf, nan}, {3, 4}}" << QRectF(3, 4, 0, 0);
    }

    void readsLeniently()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, rect);
        QCOMPARE(platform::rectFromString(text), rect);
    }

    // Only the value is compared. A reader that rescanned the rest from every brace would need
    // about 20 billion steps here, against some 200000 for a single pass.
    void readsLongGarbageQuickly()
    {
        const QString text = QString(200000, QLatin1Char('{')) + QStringLiteral("1,2,3,4");
        QCOMPARE(platform::rectFromString(text), QRectF(1, 2, 3, 4));
    }
};

VQ_TEST_MAIN_CORE(TestRectString)
#include "tst_RectString.moc"

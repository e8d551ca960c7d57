// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QVariant-KXExtensions.h"
#include "QVariantList-KXExtensions.h"

#include "VQTestMain.h"

#include <QUrl>

// Feeds variant lists and single variants to the two text functions of KXExtensions and compares
// what they return with literal strings. Qt Test runs the slot ending in _data first and then its
// partner once for each row, so the columns named there must match the QFETCH names and types.
// Each row is independent, and no state passes between the slots.
class TestQVariantListKXExtensions : public QObject
{
    Q_OBJECT

private slots:
    void toCommaString_data()
    {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numbers") << QVariantList{1, 2, 3} << "1, 2, 3";
        QTest::newRow("one element") << QVariantList{"only"} << "only";
        QTest::newRow("empty") << QVariantList{} << "";
        // Elements of different types are each turned into text and then joined; true comes out as
        // 1, as in the bool row of description_data.
        QTest::newRow("mixed") << QVariantList{"a", 2.5, true, QUrl("http://h/")}
                               << "a, 2.5, 1, http://h/";
        QTest::newRow("empty strings kept") << QVariantList{"", ""} << ", ";
    }

    void toCommaString()
    {
        QFETCH(QVariantList, list);
        QFETCH(QString, expected);
        const QString text = KXExtensions::toCommaString(list);
        QCOMPARE(text, expected);
        // QCOMPARE counts a null and an empty QString as equal, so the empty list needs this
        // separate check.
        QVERIFY(!text.isNull());
    }

    void description_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("string") << QVariant("text") << "text";
        QTest::newRow("int") << QVariant(-42) << "-42";
        // The cast comes before the shift because shifting a 32-bit int by 40 is undefined.
        QTest::newRow("large integer") << QVariant(qint64(1) << 40) << "1099511627776";
        QTest::newRow("unsigned") << QVariant(4000000000u) << "4000000000";
        QTest::newRow("double") << QVariant(0.1) << "0.1";
        QTest::newRow("whole double") << QVariant(3.0) << "3";
        QTest::newRow("bool") << QVariant(false) << "0";
        QTest::newRow("invalid") << QVariant() << "";
    }

    void description()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(KXExtensions::description(value), expected);
    }
};

VQ_TEST_MAIN_CORE(TestQVariantListKXExtensions)
#include "tst_QVariantList-KXExtensions.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QStringList-KXExtensions.h"

#include "VQTestMain.h"

// Joins lists of three, one and no items with KXExtensions::toCommaString and compares the text;
// the data slot feeds its rows to the slot of the same name.
class TestQStringListKXExtensions : public QObject
{
    Q_OBJECT

private slots:
    void toCommaString_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << QStringList{"a", "b", "c"} << "a, b, c";
        QTest::newRow("one") << QStringList{"a"} << "a";
        QTest::newRow("empty") << QStringList{} << "";
    }

    void toCommaString()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, expected);
        const QString text = KXExtensions::toCommaString(list);
        QCOMPARE(text, expected);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        QVERIFY(!text.isNull());
    }
};

VQ_TEST_MAIN_CORE(TestQStringListKXExtensions)
#include "tst_QStringList-KXExtensions.moc"

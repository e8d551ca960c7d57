// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QComboBox-KXExtensions.h"

#include "VQTestMain.h"

#include <QComboBox>

// Checks that combo box items can be found and selected by an integer tag kept as the item's user
// data. The first match wins, and a tag that is not found leaves the selection alone or answers
// nullopt.
class TestComboBoxExtensions : public QObject
{
    Q_OBJECT

private slots:
    void selectItemWithTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("selected");
        QTest::newRow("first of two sharing a tag") << 30 << 1;
        QTest::newRow("unique tag") << 60 << 3;
        QTest::newRow("no such tag keeps the selection") << 7 << 2;
        // An item without data must not match tag 0, although an empty QVariant converts to the
        // integer 0.
        QTest::newRow("item without data has no tag") << 0 << 2;
    }

    void selectItemWithTag()
    {
        QFETCH(int, tag);
        QFETCH(int, selected);
        QComboBox popup;
        popup.addItem(QStringLiteral("untagged"));
        popup.addItem(QStringLiteral("30 a"), 30);
        popup.addItem(QStringLiteral("30 b"), 30);
        popup.addItem(QStringLiteral("60"), 60);
        // Starting at the second 30 tells a search from the top apart from one that keeps a
        // matching selection.
        popup.setCurrentIndex(2);
        KXExtensions::selectItemWithTag(&popup, tag);
        QCOMPARE(popup.currentIndex(), selected);
    }

    void itemWithTag()
    {
        QComboBox popup;
        popup.addItem(QStringLiteral("a"), 5);
        popup.addItem(QStringLiteral("b"), 6);
        QCOMPARE(KXExtensions::itemWithTag(&popup, 6), std::optional<int>(1));
        QCOMPARE(KXExtensions::itemWithTag(&popup, 9), std::nullopt);
        QCOMPARE(KXExtensions::itemWithTag(nullptr, 9), std::nullopt);
    }
};

VQ_TEST_MAIN_WIDGETS(TestComboBoxExtensions)
#include "tst_QComboBox-KXExtensions.moc"

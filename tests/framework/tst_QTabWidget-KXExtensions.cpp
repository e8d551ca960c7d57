// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QTabWidget-KXExtensions.h"

#include "VQTestMain.h"

#include <QTabWidget>

// Looks up tab pages by identifier: a page's "identifier" property decides when it is set,
// otherwise its object name does, and a value without a match gives a null pointer.
class TestTabWidgetExtensions : public QObject
{
    Q_OBJECT

private slots:
    void findsByIdentifierOrName()
    {
        QTabWidget tabs;
        auto* general = new QWidget;
        general->setObjectName(QStringLiteral("general"));
        auto* advanced = new QWidget;
        advanced->setObjectName(QStringLiteral("ignored"));
        // Once this property is set the object name no longer counts, so looking up "ignored"
        // below finds nothing.
        advanced->setProperty("identifier", 42);
        // addTab hands both pages to the tab widget, which deletes them.
        tabs.addTab(general, QStringLiteral("General"));
        tabs.addTab(advanced, QStringLiteral("Advanced"));

        QCOMPARE(KXExtensions::tabViewItemWithIdentifier(&tabs, QStringLiteral("general")),
                 general);
        QCOMPARE(KXExtensions::tabViewItemWithIdentifier(&tabs, 42), advanced);
        QCOMPARE(KXExtensions::tabViewItemWithIdentifier(&tabs, QStringLiteral("ignored")),
                 nullptr);
        QCOMPARE(KXExtensions::tabViewItemWithIdentifier(&tabs, QStringLiteral("missing")),
                 nullptr);
    }
};

VQ_TEST_MAIN_WIDGETS(TestTabWidgetExtensions)
#include "tst_QTabWidget-KXExtensions.moc"

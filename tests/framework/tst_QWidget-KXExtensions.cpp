// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QWidget-KXExtensions.h"

#include "VQTestMain.h"

#include <QPointer>
#include <QWidget>

using KXExtensions::setSubview;
using KXExtensions::subview;

// Checks reading and replacing the first child of a widget, with attention to geometry and
// ownership. A view handed to setSubview becomes a child of the holder and is deleted with it,
// while the view it displaces comes back in a unique_ptr without a parent. The holders live on the
// stack, so whatever is still attached goes when the test ends.
class TestWidgetExtensions : public QObject
{
    Q_OBJECT

private slots:
    void emptyViewTakesNewViewWithItsOwnFrame()
    {
        QWidget holder;
        QCOMPARE(subview(&holder), nullptr);
        auto* view = new QWidget;
        view->setGeometry(5, 6, 70, 80);
        QCOMPARE(setSubview(&holder, view).get(), nullptr);
        QCOMPARE(subview(&holder), view);
        QCOMPARE(view->geometry(), QRect(5, 6, 70, 80));
    }

    void replacesFirstInPlace()
    {
        QWidget holder;
        auto* a = new QWidget(&holder);
        a->setGeometry(10, 20, 30, 40);
        auto* b = new QWidget;
        b->setGeometry(0, 0, 5, 5);
        // The old view now belongs to this pointer; since its parent is cleared, the holder will
        // not delete it a second time.
        std::unique_ptr<QWidget> removed = setSubview(&holder, b);
        QCOMPARE(removed.get(), a);
        QCOMPARE(a->parentWidget(), nullptr);
        QCOMPARE(subview(&holder), b);
        // The new view takes over the frame of the one it replaces, so its own 0, 0, 5, 5 is lost.
        QCOMPARE(b->geometry(), QRect(10, 20, 30, 40));

        // Setting the view that is already first changes nothing.
        b->setGeometry(1, 2, 3, 4);
        QCOMPARE(setSubview(&holder, b).get(), nullptr);
        QCOMPARE(b->geometry(), QRect(1, 2, 3, 4));
        QCOMPARE(holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    }

    void replacesOnlyTheFirstAndAppends()
    {
        QWidget holder;
        auto* a = new QWidget(&holder);
        auto* second = new QWidget(&holder);
        auto* c = new QWidget;
        // QPointer turns null when its widget is destroyed, which makes the deletion visible
        // without touching freed memory.
        QPointer<QWidget> watchA(a);
        setSubview(&holder, c); // the result is dropped: a is deleted
        QVERIFY(watchA.isNull());
        QCOMPARE(subview(&holder), second);
        const auto children = holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The new view goes to the end of the child list, so the former second child is now first
        // and is what subview returns.
        QCOMPARE(children, (QList<QWidget*>{second, c}));
    }
};

VQ_TEST_MAIN_WIDGETS(TestWidgetExtensions)
#include "tst_QWidget-KXExtensions.moc"

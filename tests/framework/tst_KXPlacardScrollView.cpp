// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KXPlacardScrollView.h"

#include "VQTestMain.h"

#include <QScrollBar>

// Checks how a placard widget shares the horizontal scroll bar's row. Each tiling test shows the
// view with both bars forced on, measures the row before a placard is set, and expects the row to
// give up exactly the placard's width on the chosen side. The last test covers ownership: the view
// deletes a placard once another replaces it.
class TestPlacardScrollView : public QObject
{
    Q_OBJECT

private:
    static QWidget* row(KXPlacardScrollView& view)
    {
        // The scroll area puts the bar into a container widget and lays out that container, so it
        // is the parent's geometry that tells where the row is.
        return view.horizontalScrollBar()->parentWidget();
    }

    static void prepare(KXPlacardScrollView& view)
    {
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

private slots:
    void tilesBesideTheScroller_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("left") << 0;
        QTest::newRow("right") << 1;
        QTest::newRow("any other value is right") << -3;
    }

    void tilesBesideTheScroller()
    {
        QFETCH(int, side);
        KXPlacardScrollView view;
        prepare(view);
        const QRect s = row(view)->geometry();
        QVERIFY(s.width() > 100);

        auto* placard = new QWidget;
        placard->setGeometry(0, 0, 60, 10);
        view.setPlacard(placard);
        view.setSide(side);
        view.tile();

        const QRect bar = row(view)->geometry();
        QCOMPARE(bar.width(), s.width() - 60);
        QCOMPARE(placard->width(), 60);
        QCOMPARE(placard->height(), s.height() + 1);
        // Only the placard's width of 60 is its own; its height of 10 gives way to the row's
        // height plus one, and its top lines up with the top of the row.
        QCOMPARE(placard->y(), view.height() - s.height());
        if (side == 0) {
            QCOMPARE(placard->x(), s.x());
            QCOMPARE(bar.x(), s.x() + 60);
        } else {
            QCOMPARE(bar.x(), s.x());
            QCOMPARE(placard->x(), s.x() + s.width() - 60);
        }

        // Tiling again without a new layout keeps the same places.
        view.tile();
        QCOMPARE(row(view)->geometry(), bar);

        // A resize lays the row out again and the placard follows.
        view.resize(400, 200);
        // 100 more points for the view go to the row, less the 60 taken again by the placard. A
        // width of s.width() + 100 would mean the new layout had dropped it.
        QCOMPARE(row(view)->width(), s.width() + 100 - 60);
    }

    void noHorizontalScrollerLeavesThePlacard()
    {
        KXPlacardScrollView view;
        prepare(view);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* placard = new QWidget;
        placard->setGeometry(3, 4, 60, 10);
        view.setPlacard(placard);
        view.tile();
        QCOMPARE(placard->geometry(), QRect(3, 4, 60, 10));
    }

    void replacingThePlacardDeletesTheOldOne()
    {
        KXPlacardScrollView view;
        QPointer<QWidget> first = new QWidget;
        view.setPlacard(first);
        view.setPlacard(first); // the same view again is harmless
        QCOMPARE(view.placard(), first.data());
        auto* second = new QWidget;
        view.setPlacard(second);
        QCOMPARE(view.placard(), second);
        // Polled with the event loop running, so the deletion may come later than setPlacard; the
        // QPointer turns null when it happens.
        QTRY_VERIFY(first.isNull());
    }
};

VQ_TEST_MAIN_WIDGETS(TestPlacardScrollView)
#include "tst_KXPlacardScrollView.moc"

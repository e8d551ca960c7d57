// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The image view that keeps its image's and its own size even.

#include "KXCenteredImageView.h"

#include "VQTestMain.h"

// Checks the two rounding rules as plain functions first, then their effect on a live widget. An
// image size is rounded up to even and a frame down, each side by itself, so the image box can be
// centred without half pixels. The widget tests then read back grabbed pixels and the geometry the
// view takes when its parent is resized.
class TestKXCenteredImageView : public QObject
{
    Q_OBJECT

private slots:
    void evenImageSize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("odd width") << QSizeF(15, 20) << QSizeF(16, 20);
        // Only the whole part decides: 15 is odd, so 15.5 grows by one to 16.5 and keeps its
        // fraction, while 16.7 below stays as it is.
        QTest::newRow("fractions kept") << QSizeF(15.5, 21.25) << QSizeF(16.5, 22.25);
        QTest::newRow("even stays") << QSizeF(16.7, 8) << QSizeF(16.7, 8);
    }

    void evenImageSize()
    {
        QFETCH(QSizeF, size);
        QFETCH(QSizeF, expected);
        QCOMPARE(KXCenteredImageView::evenImageSize(size), expected);
    }

    void evenFrame_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("odd width") << QRectF(0, 0, 101, 200) << QRectF(0, 0, 100, 200);
        QTest::newRow("origin kept") << QRectF(10, 20, 51.5, 33) << QRectF(10, 20, 50.5, 32);
    }

    void evenFrame()
    {
        QFETCH(QRectF, frame);
        QFETCH(QRectF, expected);
        QCOMPARE(KXCenteredImageView::evenFrame(frame), expected);
    }

    void showsTheImageUnscaledAndCentred()
    {
        QImage image(15, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        KXCenteredImageView view;
        view.resize(40, 40);
        view.setImage(image);
        QCOMPARE(view.imageSize(), QSizeF(16, 20));
        QCOMPARE(view.sizeHint(), QSize(16, 20));
        const QImage shown = view.grab().toImage();
        // The 16 by 20 box sits at (12, 10); the 15 pixels of the image start at its left.
        QCOMPARE(shown.pixelColor(12, 10), QColor(Qt::red));
        // The last red pixel: 12 + 15 - 1 = 26 across and 10 + 20 - 1 = 29 down. Column 27 is
        // inside the box but is the padding that made 15 even.
        QCOMPARE(shown.pixelColor(26, 29), QColor(Qt::red));
        QVERIFY(shown.pixelColor(27, 20) != QColor(Qt::red));
        QVERIFY(shown.pixelColor(11, 20) != QColor(Qt::red));
        view.setImage(QImage());
        QVERIFY(view.image().isNull());
    }

    void followsItsParentsFrame()
    {
        QWidget grandparent;
        auto* parent = new QWidget(&grandparent);
        parent->setGeometry(10, 20, 51, 33);
        auto* view = new KXCenteredImageView(parent);
        grandparent.resize(300, 300);
        grandparent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grandparent));
        parent->resize(101, 200);
        // The view takes over its parent's frame, origin included, so it sits at (10, 20) in the
        // parent's own coordinates; only the odd width loses a point.
        QCOMPARE(view->geometry(), QRect(10, 20, 100, 200));
        parent->resize(64, 65);
        QCOMPARE(view->geometry(), QRect(10, 20, 64, 64));
    }
};

VQ_TEST_MAIN_WIDGETS(TestKXCenteredImageView)
#include "tst_KXCenteredImageView.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KXWhiteBox.h"

#include "VQTestMain.h"

#include <QImage>
#include <QPalette>

// Checks that KXWhiteBox paints a white ground of its own even when its palette's window colour is
// dark blue, by grabbing the box into an image and reading one pixel. A plain QGroupBox with the
// same palette serves as the control.
class TestWhiteBox : public QObject
{
    Q_OBJECT

private slots:
    void paintsWhiteUnderTheBox()
    {
        KXWhiteBox box(QStringLiteral("Title"));
        QPalette palette = box.palette();
        palette.setColor(QPalette::Window, Qt::darkBlue);
        box.setPalette(palette);
        box.setAutoFillBackground(false);
        box.resize(120, 80);
        const QImage image = box.grab().toImage();
        // Above the frame, right of the title, only the fill shows.
        QCOMPARE(image.pixelColor(image.width() - 3, 2), QColor(Qt::white));

        QGroupBox plain(QStringLiteral("Title"));
        plain.setPalette(palette);
        plain.resize(120, 80);
        const QImage plainImage = plain.grab().toImage();
        // The plain box must show the palette's blue at the same spot, which proves that the pixel
        // lies on the background.
        QCOMPARE(plainImage.pixelColor(plainImage.width() - 3, 2), QColor(Qt::darkBlue));
    }
};

VQ_TEST_MAIN_WIDGETS(TestWhiteBox)
#include "tst_KXWhiteBox.moc"

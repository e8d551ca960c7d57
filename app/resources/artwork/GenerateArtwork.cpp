// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws Vantquill's application icon and the three dock badge pieces. The PNGs it writes are
// committed; run it again only to change the artwork:
//
//   g++ -std=c++20 -fPIC GenerateArtwork.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/gen
//   QT_QPA_PLATFORM=offscreen /tmp/gen app/resources
//
// Everything is drawn at 1024 pixels and scaled down, so every size comes from one drawing.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

QImage drawIcon()
{
    const int s = 1024;
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Rounded tile in deep teal.
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0.0, QColor(0x2f, 0x9c, 0xa8));
    tile.setColorAt(1.0, QColor(0x14, 0x4f, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(56, 56, s - 112, s - 112), 180, 180);

    // A page with text lines.
    QPainterPath page;
    page.moveTo(250, 190);
    page.lineTo(640, 190);
    page.lineTo(780, 330);
    page.lineTo(780, 840);
    page.lineTo(250, 840);
    page.closeSubpath();
    p.setBrush(QColor(0xfb, 0xfa, 0xf4));
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(640, 190);
    fold.lineTo(640, 330);
    fold.lineTo(780, 330);
    fold.closeSubpath();
    p.setBrush(QColor(0xd9, 0xd6, 0xc8));
    p.drawPath(fold);
    p.setBrush(QColor(0x9a, 0xa9, 0xb0));
    for (int i = 0; i < 7; ++i) {
        const double y = 400 + i * 58;
        const double right = (i == 2 || i == 6) ? 560 : 700;
        p.drawRoundedRect(QRectF(320, y, right - 320, 22), 11, 11);
    }
    // The changed line, marked.
    p.setBrush(QColor(0xf2, 0x5c, 0x45));
    p.drawRoundedRect(QRectF(320, 400 + 3 * 58, 380, 22), 11, 11);

    // A quill across the page.
    p.save();
    p.translate(600, 560);
    p.rotate(-40);
    QPainterPath feather;
    feather.moveTo(0, 330);
    feather.cubicTo(-120, 120, -110, -200, 0, -420);
    feather.cubicTo(110, -200, 120, 120, 0, 330);
    QLinearGradient vane(-110, 0, 110, 0);
    vane.setColorAt(0.0, QColor(0xf7, 0xc9, 0x48));
    vane.setColorAt(1.0, QColor(0xe0, 0x8e, 0x1b));
    p.setBrush(vane);
    p.setPen(QPen(QColor(0x8a, 0x55, 0x0e), 10));
    p.drawPath(feather);
    p.setPen(QPen(QColor(0x6b, 0x40, 0x08), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 420), QPointF(0, -380));
    p.restore();
    return image;
}

// One badge piece: a pill of height h with a white rim, cut to [x0, x0 + w) of its width.
QImage drawBadgePiece(int w, int h, int pillWidth, int x0)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-x0, 0);
    const QRectF outer(0.5, 0.5, pillWidth - 1.0, h - 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(outer, h / 2.0, h / 2.0);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0.0, QColor(0xff, 0x8a, 0x78));
    fill.setColorAt(1.0, QColor(0xf0, 0x4a, 0x38));
    p.setBrush(fill);
    p.drawRoundedRect(outer.adjusted(2, 2, -2, -2), h / 2.0 - 2, h / 2.0 - 2);
    return image;
}

bool save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = true;
    const QImage icon = drawIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= save(icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                   QStringLiteral("%1/icons/hicolor/%2x%2/apps/vantquill.png").arg(root).arg(size));
    // The pieces of one pill 60 wide: caps 14 wide, a straight centre slice 4 wide.
    const int h = 28;
    const int pill = 60;
    ok &= save(drawBadgePiece(14, h, pill, 0),
               root + QStringLiteral("/images/VQDockStatusItemLeft.png"));
    ok &= save(drawBadgePiece(4, h, pill, 28),
               root + QStringLiteral("/images/VQDockStatusItemCenter.png"));
    ok &= save(drawBadgePiece(14, h, pill, pill - 14),
               root + QStringLiteral("/images/VQDockStatusItemRight.png"));
    return ok ? 0 : 1;
}

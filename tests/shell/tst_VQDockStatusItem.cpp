// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The badge drawn over the application icon, checked on the composed image's pixels. The
// test registers plain-coloured pieces under the badge's image names before the class is
// first used, so every edge of the badge can be told from the icon behind it.

#include "shell/VQDockStatusItem.h"

#include "platform/NamedImages.h"

#include "VQTestMain.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>
#include <memory>

namespace {

// The icon measures 128 by 128, and the caps and the centre piece share one height of 20, so the
// badge takes up rows 108 to 127. The caps are wider than the centre piece, 20 against 6, which
// lets the tests tell cap edges from centre edges by position as well as colour.
constexpr int W = 128;
constexpr int H = 128;
constexpr int capW = 20;
constexpr int centerW = 6;
constexpr int centerH = 20;

// The format matters as well as the colour: QImage treats images of different formats as unequal,
// and one test compares a composed icon directly with the result of this helper.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

enum class Tone
{
    Icon,
    Left,
    Center,
    Right,
    Marker,
    Dark,
    Other
};

// The plain colours must match exactly, alpha included, so a pixel blended at a fractional edge
// falls through to Other or Dark. Black text half covering a red pixel gives about (128, 0, 0),
// which is Other, because Dark needs all three channels below 80.
Tone toneAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    if (c == Qt::white)
        return Tone::Icon;
    if (c == Qt::red)
        return Tone::Left;
    if (c == Qt::green)
        return Tone::Center;
    if (c == Qt::blue)
        return Tone::Right;
    if (c == Qt::yellow)
        return Tone::Marker;
    if (c.red() < 80 && c.green() < 80 && c.blue() < 80)
        return Tone::Dark;
    return Tone::Other;
}

// Repeats the font arithmetic expected of the badge: bold, with a pixel size of floor(20 * 0.625)
// = 12. The result is the advance width in fractions of a pixel, measured against a copy of the
// composed image, so the expected edges may fall between pixels.
double textWidth(const QString& text, const QImage& device)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(int(std::floor(centerH * 0.625)));
    QImage probe = device;
    return QFontMetricsF(font, &probe).horizontalAdvance(text);
}

} // namespace

// Each test builds items, shows them and reads the result back through the class-wide
// lastComposedIcon() and redisplayCount(). Because the counter runs on from test to test, tests
// compare it with a value taken just before the step. Items are local to their test and go away
// with it, which takes their badges off the icon again before the next test.
class TestVQDockStatusItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::setNamedImage(QStringLiteral("VQDockStatusItemLeft"),
                                filled(capW, centerH, Qt::red));
        platform::setNamedImage(QStringLiteral("VQDockStatusItemCenter"),
                                filled(centerW, centerH, Qt::green));
        platform::setNamedImage(QStringLiteral("VQDockStatusItemRight"),
                                filled(capW, centerH, Qt::blue));
        platform::setNamedImage(VQDockStatusItem::applicationIconName(), filled(W, H, Qt::white));
        // The presenter is set once for the whole class and stays in place for all tests. It keeps
        // the last image and count handed over, so a test can check what was presented as well as
        // what was composed.
        VQDockStatusItem::setPresenter([this](const QImage& icon, std::optional<int> count) {
            m_presented = icon;
            m_presentedCount = count;
        });
    }

    void newItemIsHiddenAndDrawsNothing()
    {
        VQDockStatusItem item;
        QVERIFY(item.isHidden());
        QCOMPARE(item.count(), VQDockStatusItem::NoCount);
        const int before = VQDockStatusItem::redisplayCount();
        item.setCount(5);
        QCOMPARE(VQDockStatusItem::redisplayCount(), before); // hidden: nothing recomposed
        item.hide();
        QCOMPARE(VQDockStatusItem::redisplayCount(), before);
    }

    // With neither count nor icon, the two caps alone make up the badge, over columns 88 to 127.
    // The probes sit on both sides of each edge: 87 is icon, 88 and 107 are left cap, 108 is right
    // cap, and row 107 is icon again above row 108.
    void emptyBadgeIsAsWideAsItsCaps()
    {
        VQDockStatusItem item;
        item.show();
        const QImage icon = VQDockStatusItem::lastComposedIcon();
        QCOMPARE(icon.size(), QSize(W, H));
        QVERIFY(!m_presentedCount.has_value());
        // Two caps, 40 wide, on the bottom edge; no centre piece.
        QCOMPARE(toneAt(icon, W - 2 * capW - 1, H - 10), Tone::Icon);
        QCOMPARE(toneAt(icon, W - 2 * capW, H - 10), Tone::Left);
        QCOMPARE(toneAt(icon, W - capW - 1, H - 10), Tone::Left);
        QCOMPARE(toneAt(icon, W - capW, H - 10), Tone::Right);
        QCOMPARE(toneAt(icon, W - 1, H - 1), Tone::Right);
        QCOMPARE(toneAt(icon, W - 1, H - centerH), Tone::Right);
        QCOMPARE(toneAt(icon, W - 1, H - centerH - 1), Tone::Icon);
        for (int x = 0; x < W; ++x)
            QVERIFY(toneAt(icon, x, H - 10) != Tone::Center);

        // Count 0 shows the same empty badge; the largest value means "no count".
        item.setCount(0);
        QCOMPARE(VQDockStatusItem::lastComposedIcon(), icon);
        const int before = VQDockStatusItem::redisplayCount();
        // Going from 0 to NoCount changes the stored count but not the picture. It still costs one
        // recomposition, because the item compares counts, not pixels.
        item.setCount(VQDockStatusItem::NoCount);
        QCOMPARE(VQDockStatusItem::redisplayCount(), before + 1);
        QCOMPARE(VQDockStatusItem::lastComposedIcon(), icon);
        item.setNoCount();
        QCOMPARE(VQDockStatusItem::redisplayCount(), before + 1); // unchanged: nothing
    }

    // The rows cover both sides of the width rule: a badge held at its minimum of 40 by the caps,
    // and badges that need a centre piece. The last value is one below the largest int, so the
    // conversion to int in the test keeps it intact.
    void wideCountStretchesTheCentre_data()
    {
        QTest::addColumn<quint32>("count");
        QTest::newRow("one digit fits the caps") << 7u;
        QTest::newRow("eight digits") << 12345678u;
        QTest::newRow("largest signed count minus one") << 2147483646u;
    }

    void wideCountStretchesTheCentre()
    {
        QFETCH(quint32, count);
        VQDockStatusItem item;
        item.show();
        item.setCount(count);
        QCOMPARE(m_presentedCount, std::optional<int>(int(count)));
        const QImage icon = VQDockStatusItem::lastComposedIcon();
        const QString text = QString::number(count);
        const double textW = textWidth(text, icon);
        // The text gets 24 of padding, and the caps set the minimum. A text 60.5 wide gives a
        // badge of 84.5 and x0 = 43.5, so column 43 is only partly covered. The probes therefore
        // keep clear of it: 45 must be left cap and 42 must be icon.
        const double badgeW = std::max(textW + 24.0, double(2 * capW));
        const double x0 = W - badgeW;

        // Left cap from x0, centre up to the right cap, right cap in the last 20 points.
        QCOMPARE(toneAt(icon, int(std::ceil(x0)) + 1, H - 1), Tone::Left);
        // A badge nearly as wide as the icon leaves no column to its left to probe, and
        // pixelColor() needs a valid position.
        if (std::floor(x0) - 1 >= 0)
            QCOMPARE(toneAt(icon, int(std::floor(x0)) - 1, H - 1), Tone::Icon);
        QCOMPARE(toneAt(icon, W - capW, H - 1), Tone::Right);
        // True once the text is wider than 16, as 16 + 24 equals the two caps. Without a centre
        // piece the column before the right cap, 107, still belongs to the left cap.
        const bool hasCentre = badgeW > 2 * capW;
        if (hasCentre) {
            QCOMPARE(toneAt(icon, int(std::ceil(x0)) + capW + 1, H - 1), Tone::Center);
            QCOMPARE(toneAt(icon, W - capW - 1, H - 1), Tone::Center);
        } else {
            QCOMPARE(toneAt(icon, W - capW - 1, H - 1), Tone::Left);
        }
        // Nothing of the badge above the band of height centerH.
        for (int x = 0; x < W; ++x)
            QCOMPARE(toneAt(icon, x, H - centerH - 1), Tone::Icon);

        // The number is dark, centred in the badge and vertically on the band.
        const double contentX = x0 + std::ceil((badgeW - textW) * 0.5);
        // Both start outside the image on the wrong side, so a scan that meets no dark pixel
        // leaves darkRight at -1 and fails the first check below.
        int darkLeft = W;
        int darkRight = -1;
        for (int y = H - centerH; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (toneAt(icon, x, y) == Tone::Dark) {
                    darkLeft = std::min(darkLeft, x);
                    darkRight = std::max(darkRight, x);
                }
        QVERIFY2(darkRight >= 0, "the number is drawn");
        // One pixel of slack on either side allows for rounding and smoothed glyph edges. With the
        // text 60.5 wide, contentX is 43.5 + 12 = 55.5, so dark pixels may lie between columns 54
        // and 117.
        QVERIFY(darkLeft >= std::floor(contentX) - 1);
        QVERIFY(darkRight <= std::ceil(contentX + textW) + 1);
        // The dark span is shorter than the advance width, since side bearings are blank and
        // smoothed edges are too light to count as Dark. Sixty per cent still rules out a number
        // that is cut off.
        QVERIFY(darkRight - darkLeft + 1 >= textW * 0.6);
    }

    void iconIsCentredLeftOfTheNumber()
    {
        VQDockStatusItem item(filled(10, 10, Qt::yellow));
        item.show();
        const QImage icon = VQDockStatusItem::lastComposedIcon();
        // 10 + 24 is less than the caps: badge 40 wide, icon at x0 + ceil(30 / 2) = x0 + 15,
        // its bottom at H - floor(10 / 2).
        const int x0 = W - 2 * capW;
        // The icon covers columns 103 to 112 and rows 113 to 122. The first two probes are its
        // opposite corners and the other four lie just outside it. It straddles the seam between
        // the caps at column 108, so its left neighbour is Left and its right neighbour is Right.
        QCOMPARE(toneAt(icon, x0 + 15, H - 15), Tone::Marker);
        QCOMPARE(toneAt(icon, x0 + 24, H - 6), Tone::Marker);
        QCOMPARE(toneAt(icon, x0 + 14, H - 10), Tone::Left);
        QCOMPARE(toneAt(icon, x0 + 25, H - 10), Tone::Right);
        QCOMPARE(toneAt(icon, x0 + 20, H - 5), Tone::Right);
        QCOMPARE(toneAt(icon, x0 + 16, H - 17), Tone::Left);
    }

    void iconTooWideIsLeftOut()
    {
        // The icon is 108 wide, and with 24 of padding that makes 132, more than the 128 available
        // even before the number is added.
        VQDockStatusItem item(filled(W - 20, 8, Qt::yellow));
        item.show();
        item.setCount(7);
        const QImage icon = VQDockStatusItem::lastComposedIcon();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                QVERIFY(toneAt(icon, x, y) != Tone::Marker);
        // The number alone is drawn.
        bool dark = false;
        // Searching the last 40 columns is enough, because a single digit fits a badge of minimum
        // width.
        for (int x = W - 2 * capW; x < W && !dark; ++x)
            for (int y = H - centerH; y < H && !dark; ++y)
                dark = toneAt(icon, x, y) == Tone::Dark;
        QVERIFY(dark);
    }

    // Stacking follows construction order, not the order of showing: second is shown earlier yet
    // ends up underneath. The unique_ptr lets the first item be destroyed while the second is
    // still alive, which plain locals would not allow. Column 103, row 118 lies inside the second
    // item's icon and also inside the first item's left cap.
    void firstConstructedIsOnTopAndDestructionRemovesTheBadge()
    {
        auto first = std::make_unique<VQDockStatusItem>();
        VQDockStatusItem second(filled(10, 10, Qt::yellow));
        second.show();
        QCOMPARE(toneAt(VQDockStatusItem::lastComposedIcon(), W - 25, H - 10), Tone::Marker);
        first->show();
        // The first item's empty badge covers the second's icon.
        QCOMPARE(toneAt(VQDockStatusItem::lastComposedIcon(), W - 25, H - 10), Tone::Left);
        const int before = VQDockStatusItem::redisplayCount();
        first.reset();
        QCOMPARE(VQDockStatusItem::redisplayCount(), before + 1);
        QCOMPARE(toneAt(VQDockStatusItem::lastComposedIcon(), W - 25, H - 10), Tone::Marker);
        second.hide();
        QCOMPARE(VQDockStatusItem::lastComposedIcon(), filled(W, H, Qt::white));
        QCOMPARE(m_presented, VQDockStatusItem::lastComposedIcon());
    }

    // Counterpart of the reset above: a visible item costs one recomposition when it goes, a
    // hidden one costs none, even with a count set.
    void destroyingAHiddenItemRecomposesNothing()
    {
        const int before = VQDockStatusItem::redisplayCount();
        {
            VQDockStatusItem item;
            item.setCount(3);
        }
        QCOMPARE(VQDockStatusItem::redisplayCount(), before);
    }

private:
    // Written by the presenter during a redisplay, so it holds the latest image from any test
    // until the next one replaces it.
    QImage m_presented;
    // Empty when the presented badge carries no count, which is different from a count of 0.
    std::optional<int> m_presentedCount;
};

VQ_TEST_MAIN_WIDGETS(TestVQDockStatusItem)
#include "tst_VQDockStatusItem.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQDockStatusItem.h"

#include "QImage-KXExtensions.h"
#include "platform/Bundle.h"
#include "platform/NamedImages.h"
#include "platform/SystemLog.h"
#include "shell/VQLauncherEntry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// The class-wide state: the background images (loaded once, on first use) and the registry
// of live items in order of construction. Not owned by any item.
struct ClassState
{
    // Each stays empty when its image was not found, which drawDockStatusItemOnApplicationIcon()
    // tests before it draws a badge.
    std::optional<QImage> leftBackgroundImage;
    std::optional<QImage> centerBackgroundImage;
    std::optional<QImage> rightBackgroundImage;
    // Plain pointers that own nothing: the constructor adds an item and the destructor takes it
    // out, so no entry outlives its item.
    QList<VQDockStatusItem*> dockStatusItems;
    VQDockStatusItem::Presenter presenter;
    QImage lastComposed;
    int redisplays = 0;
};

ClassState& classState()
{
    // Built on the first call and never again, so an image that was not found then stays missing
    // for the rest of the run. The bundle has to be registered before the three lookups that
    // search it.
    static ClassState state = [] {
        // The application's images lie in its own resources.
        platform::Bundle::registerBundleForClass<VQDockStatusItem>(
            platform::Bundle(QStringLiteral(":/vantquill/images")));
        ClassState s;
        s.leftBackgroundImage = KXExtensions::imageNamedInBundleForClass<VQDockStatusItem>(
            QStringLiteral("VQDockStatusItemLeft"));
        s.centerBackgroundImage = KXExtensions::imageNamedInBundleForClass<VQDockStatusItem>(
            QStringLiteral("VQDockStatusItemCenter"));
        s.rightBackgroundImage = KXExtensions::imageNamedInBundleForClass<VQDockStatusItem>(
            QStringLiteral("VQDockStatusItemRight"));
        return s;
    }();
    return state;
}

QSizeF pointSize(const QImage& image)
{
    // Pixels divided by the device pixel ratio: 256 x 256 pixels at ratio 2 measure 128 x 128
    // here. The badge layout is reckoned in this unit throughout.
    return image.deviceIndependentSize();
}

// Draws the image upright and unscaled with its lower-left corner at (x, y) of the top-down
// canvas, covering x to x + width and y - height to y.
void compositeAt(QPainter& painter, const QImage& image, double x, double y)
{
    // drawImage() wants the upper-left corner, so the height comes off: an image 40 high with its
    // foot at y = 128 starts at 88.
    painter.drawImage(QPointF(x, y - pointSize(image).height()), image);
}

QImage plainApplicationIcon()
{
    // An image already in the table wins and is returned in whatever format it has; the resource
    // file is read only when the name is not there.
    if (std::optional<QImage> icon = platform::namedImage(VQDockStatusItem::applicationIconName()))
        return *icon;
    QImage loaded(QStringLiteral(":/vantquill/icons/hicolor/128x128/apps/vantquill.png"));
    if (loaded.isNull())
        loaded = QImage(128, 128, QImage::Format_ARGB32_Premultiplied);
    if (loaded.format() != QImage::Format_ARGB32_Premultiplied)
        loaded = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Stored under the name looked up above, so that later recompositions find the icon there.
    platform::setNamedImage(VQDockStatusItem::applicationIconName(), loaded);
    return loaded;
}

void presentOnDesktop(const QImage& icon, std::optional<int> count)
{
    // Pixmaps and window icons need a QGuiApplication. Under a plain QCoreApplication, or none,
    // this step is skipped and only the launcher entry is updated.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    VQLauncherEntry::update(count.value_or(0), count.has_value());
}

} // namespace

VQDockStatusItem::VQDockStatusItem()
{
    registerItem(this);
}

VQDockStatusItem::VQDockStatusItem(const QImage& icon) : VQDockStatusItem()
{
    m_icon = icon;
}

VQDockStatusItem::~VQDockStatusItem()
{
    m_icon = QImage();
    // The item must leave the registry before redisplay(), which would otherwise draw it once
    // more.
    unregisterItem(this);
    if (!m_isHidden)
        redisplay();
}

void VQDockStatusItem::setCount(std::uint32_t count)
{
    // An unchanged count costs no recomposition; setNoCount() on a new item therefore does
    // nothing.
    if (count == m_count)
        return;
    // A hidden item keeps the new count too, and show() then draws it.
    m_count = count;
    if (!m_isHidden)
        redisplay();
}

void VQDockStatusItem::hide()
{
    if (m_isHidden)
        return;
    // The flag changes before redisplay(), because drawing reads it.
    m_isHidden = true;
    redisplay();
}

void VQDockStatusItem::show()
{
    if (!m_isHidden)
        return;
    m_isHidden = false;
    redisplay();
}

void VQDockStatusItem::setPresenter(Presenter presenter)
{
    // Nothing is presented here: the new presenter gets its first icon at the next recomposition.
    // An empty function brings back presentOnDesktop().
    classState().presenter = std::move(presenter);
}

QImage VQDockStatusItem::lastComposedIcon()
{
    // A null image until the first recomposition.
    return classState().lastComposed;
}

int VQDockStatusItem::redisplayCount()
{
    return classState().redisplays;
}

QString VQDockStatusItem::applicationIconName()
{
    return QStringLiteral("NSApplicationIcon");
}

void VQDockStatusItem::registerItem(VQDockStatusItem* item)
{
    classState().dockStatusItems.append(item);
}

void VQDockStatusItem::unregisterItem(VQDockStatusItem* item)
{
    QList<VQDockStatusItem*>& items = classState().dockStatusItems;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items.at(i) == item) {
            items.removeAt(i);
            return;
        }
    }
}

void VQDockStatusItem::redisplay()
{
    ClassState& state = classState();
    // Each recomposition starts from the plain icon and not from the last result, so hidden or
    // removed badges leave no trace.
    const QImage applicationIcon = plainApplicationIcon();

    QImage canvas(applicationIcon.size(), QImage::Format_ARGB32_Premultiplied);
    // With the icon's ratio set, the painter works in points: a canvas of 256 pixels at ratio 2 is
    // 128 wide to the drawing code.
    canvas.setDevicePixelRatio(applicationIcon.devicePixelRatio());
    canvas.fill(Qt::transparent);
    std::optional<int> launcherCount;
    {
        // The inner block ends the painter before the canvas is copied and handed on.
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QRectF(QPointF(0, 0), pointSize(applicationIcon)), applicationIcon);
        // Items registered earlier are drawn later, on top.
        for (qsizetype i = state.dockStatusItems.size() - 1; i >= 0; --i)
            state.dockStatusItems.at(i)->drawDockStatusItemOnApplicationIcon(applicationIcon,
                                                                             painter);
    }
    // Runs forwards, so the earliest registered item with a count wins. With a hidden 5, a visible
    // NoCount and a visible 7 the launcher gets 7; when none qualifies the optional stays empty.
    for (const VQDockStatusItem* item : std::as_const(state.dockStatusItems)) {
        if (!item->m_isHidden && item->m_count != 0 && item->m_count != NoCount) {
            launcherCount = int(item->m_count);
            break;
        }
    }

    // Stored before the presenter runs, so a presenter that asks for lastComposedIcon() sees this
    // image.
    state.lastComposed = canvas;
    ++state.redisplays;
    if (state.presenter)
        state.presenter(canvas, launcherCount);
    else
        presentOnDesktop(canvas, launcherCount);
}

void VQDockStatusItem::drawDockStatusItemOnApplicationIcon(const QImage& applicationIcon,
                                                           QPainter& painter) const
{
    if (m_isHidden)
        return;
    const ClassState& state = classState();
    // The badge needs all three pieces; without one it is left out whole, with a log line for each
    // visible item at each recomposition. The launcher count is still sent.
    if (!state.leftBackgroundImage || !state.centerBackgroundImage || !state.rightBackgroundImage) {
        platform::systemLog(QStringLiteral("VQDockStatusItem: Required background image is nil!"));
        return;
    }
    const QImage& left = *state.leftBackgroundImage;
    const QImage& center = *state.centerBackgroundImage;
    const QImage& right = *state.rightBackgroundImage;

    const QSizeF iconSize = pointSize(applicationIcon);
    const double W = iconSize.width();
    const double H = iconSize.height();
    const double leftW = pointSize(left).width();
    const double centerW = pointSize(center).width();
    const double centerH = pointSize(center).height();
    const double rightW = pointSize(right).width();

    QString text;
    QFont font = QGuiApplication::font();
    // The pixel size follows the badge height: a centre piece 24 high gives floor(15.0) = 15. It
    // is held at 1 or more because QFont does not accept a pixel size of 0.
    font.setBold(true);
    // Sizes are in points of the icon, one point per device-independent pixel.
    font.setPixelSize(std::max(1, int(std::floor(centerH * 0.625))));
    double textW = 0.0;
    double textH = 0.0;
    double ascent = 0.0;
    // For 0 and NoCount the text stays empty and its sizes zero, so the badge shrinks to the small
    // image or to the bare caps.
    if (m_count != 0 && m_count != NoCount) {
        text = QString::number(qint32(m_count));
        const QFontMetricsF metrics(font, painter.device());
        textW = metrics.horizontalAdvance(text);
        textH = metrics.height();
        ascent = metrics.ascent();
    }

    double iconW = 0.0;
    double iconH = 0.0;
    if (!m_icon.isNull()) {
        iconW = pointSize(m_icon).width();
        iconH = pointSize(m_icon).height();
    }

    // Text 20 and image 16 wide make 20 + 16 + 24 = 60. On an icon only 48 wide that is too much,
    // so the image is dropped and 44 remains; the zero width also keeps it from being drawn below.
    double contentW = textW + iconW + 24.0;
    if (contentW > W) {
        iconW = iconH = 0.0;
        contentW = textW + 24.0;
    }
    // Never narrower than the two caps, which would otherwise overlap.
    const double badgeW = std::max(contentW, leftW + rightW);

    // The badge sits in the lower right corner: 60 wide on a 128 icon, it starts at 68.
    const double x0 = W - badgeW;
    compositeAt(painter, left, x0, H);

    // The gap between the caps is tiled. With caps of 10 in a badge of 60 it is 40 wide, and a
    // centre piece of 15 fills it as 15, 15 and 10.
    double remaining = badgeW - (leftW + rightW);
    double x = x0 + leftW;
    // A centre image without width would never fill the gap.
    while (remaining > 0.0 && centerW > 0.0) {
        const double piece = centerW < remaining ? centerW : remaining;
        const double dpr = center.devicePixelRatio();
        // The source rectangle counts image pixels and the target points, hence the ratio. The
        // last piece is cropped, not squeezed.
        painter.drawImage(QRectF(x, H - centerH, piece, centerH), center,
                          QRectF(0, 0, piece * dpr, centerH * dpr));
        remaining -= centerW;
        x += centerW;
    }

    compositeAt(painter, right, W - pointSize(right).width(), H);

    // Centres image and number as one group: 68 + ceil((60 - 36) / 2) = 80.
    const double contentX = x0 + std::ceil((badgeW - (textW + iconW)) * 0.5);
    if (iconW > 0.0)
        compositeAt(painter, m_icon, contentX, H - std::floor((centerH - iconH) * 0.5));
    if (!text.isEmpty()) {
        // drawText() places the baseline, so the top of the line is found first and the ascent
        // added. Text 18 high in a badge 24 high on a 128 icon has its top at 128 - 18 - 3 = 107.
        const double top = H - textH - std::floor((centerH - textH) * 0.5);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(contentX + iconW, top + ascent), text);
    }
}

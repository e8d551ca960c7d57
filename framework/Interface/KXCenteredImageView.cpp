// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "KXCenteredImageView.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

// Shows an image unscaled and centred, with the image box and the frame taken from the parent both
// adjusted to even whole parts. setImage() stores the image with its adjusted size, which
// sizeHint() and paintEvent() then read. followParent() installs the view as an event filter on
// its parent, and the filter passes parent resizes to resizeWithOldSuperviewSize().
class KXCenteredImageView::Private
{
public:
    QImage image;
    QSizeF imageSize;
    // The parent whose resizes this view follows.
    QWidget* followed = nullptr;
};

namespace {

bool wholePartIsOdd(double value)
{
    // The fraction is dropped first, so 15.5 counts as odd and 16.9 as even. Comparing with 0
    // rather than 1 also catches negative values, where -3 % 2 is -1.
    return static_cast<long long>(std::trunc(value)) % 2 != 0;
}

} // namespace

KXCenteredImageView::KXCenteredImageView(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    // The base constructor sets the parent before this class's event() can see anything, so the
    // first parent is picked up here.
    followParent();
}

KXCenteredImageView::~KXCenteredImageView() = default;

QImage KXCenteredImageView::image() const
{
    return d->image;
}

QSizeF KXCenteredImageView::imageSize() const
{
    return d->imageSize;
}

void KXCenteredImageView::setImage(const QImage& image)
{
    d->image = image;
    if (image.isNull()) {
        d->imageSize = QSizeF();
    } else {
        // Works in points, not pixels: 30 pixels at ratio 2 are 15 points, which become 16.
        d->imageSize = evenImageSize(image.deviceIndependentSize());
    }
    updateGeometry();
    update();
}

void KXCenteredImageView::resizeWithOldSuperviewSize(const QSize&)
{
    const QWidget* superview = parentWidget();
    if (!superview)
        return;
    setGeometry(evenFrame(QRectF(superview->geometry())).toRect());
}

QSizeF KXCenteredImageView::evenImageSize(const QSizeF& size)
{
    QSizeF even = size;
    if (wholePartIsOdd(even.width()))
        even.setWidth(even.width() + 1.0);
    if (wholePartIsOdd(even.height()))
        even.setHeight(even.height() + 1.0);
    return even;
}

QRectF KXCenteredImageView::evenFrame(const QRectF& frame)
{
    QRectF even = frame;
    if (wholePartIsOdd(even.width()))
        even.setWidth(even.width() - 1.0);
    if (wholePartIsOdd(even.height()))
        even.setHeight(even.height() - 1.0);
    return even;
}

QSize KXCenteredImageView::sizeHint() const
{
    if (d->image.isNull())
        return QWidget::sizeHint();
    return d->imageSize.toSize();
}

void KXCenteredImageView::paintEvent(QPaintEvent*)
{
    if (d->image.isNull())
        return;
    // The adjusted box is centred; the pixels keep their natural size at its top-left corner.
    const QPointF origin((width() - d->imageSize.width()) / 2.0,
                         (height() - d->imageSize.height()) / 2.0);
    QPainter painter(this);
    // Rounds down to whole points: a 16.5 wide box in a 100 wide view starts at 41.75 and is drawn
    // at 41.
    painter.drawImage(QPointF(std::floor(origin.x()), std::floor(origin.y())), d->image);
}

bool KXCenteredImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d->followed && event->type() == QEvent::Resize)
        resizeWithOldSuperviewSize(static_cast<QResizeEvent*>(event)->oldSize());
    return QWidget::eventFilter(watched, event);
}

bool KXCenteredImageView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        followParent();
    return QWidget::event(event);
}

void KXCenteredImageView::followParent()
{
    if (d->followed == parentWidget())
        return;
    if (d->followed)
        d->followed->removeEventFilter(this);
    d->followed = parentWidget();
    if (d->followed)
        d->followed->installEventFilter(this);
}

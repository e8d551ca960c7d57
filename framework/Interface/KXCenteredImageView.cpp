#include "KXCenteredImageView.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

bool wholePartIsOdd(double value)
{
    return static_cast<long long>(std::trunc(value)) % 2 != 0;
}

} // namespace

KXCenteredImageView::KXCenteredImageView(QWidget* parent) : QWidget(parent)
{
    followParent();
}

void KXCenteredImageView::setImage(const QImage& image)
{
    m_image = image;
    if (image.isNull()) {
        m_imageSize = QSizeF();
    } else {
        m_imageSize = evenImageSize(image.deviceIndependentSize());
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
    if (m_image.isNull())
        return QWidget::sizeHint();
    return m_imageSize.toSize();
}

void KXCenteredImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    // The adjusted box is centred; the pixels keep their natural size at its top-left corner.
    const QPointF origin((width() - m_imageSize.width()) / 2.0,
                         (height() - m_imageSize.height()) / 2.0);
    QPainter painter(this);
    painter.drawImage(QPointF(std::floor(origin.x()), std::floor(origin.y())), m_image);
}

bool KXCenteredImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_followed && event->type() == QEvent::Resize)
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
    if (m_followed == parentWidget())
        return;
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = parentWidget();
    if (m_followed)
        m_followed->installEventFilter(this);
}

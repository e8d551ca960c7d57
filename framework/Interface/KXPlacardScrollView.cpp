#include "KXPlacardScrollView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

KXPlacardScrollView::KXPlacardScrollView(QWidget* parent) : QScrollArea(parent) {}

KXPlacardScrollView::~KXPlacardScrollView() = default;

QWidget* KXPlacardScrollView::placard() const
{
    return m_placard.data();
}

void KXPlacardScrollView::setPlacard(QWidget* view)
{
    if (view == m_placard)
        return;
    QWidget* old = m_placard.data();
    m_placard = view;
    if (old) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    if (view) {
        view->setParent(this);
        view->show();
    }
}

void KXPlacardScrollView::setSide(int side)
{
    m_side = side;
}

void KXPlacardScrollView::tile()
{
    // The base class lays out its parts on a layout request; placePlacard() follows in event().
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}

bool KXPlacardScrollView::event(QEvent* event)
{
    const bool result = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::Show:
        if (!m_tiling) {
            m_tiling = true;
            placePlacard();
            m_tiling = false;
        }
        break;
    default:
        break;
    }
    return result;
}

void KXPlacardScrollView::placePlacard()
{
    QWidget* placard = m_placard.data();
    QScrollBar* bar = horizontalScrollBar();
    // The scroll bar lives in a row container that the base class positions.
    QWidget* row = bar ? bar->parentWidget() : nullptr;
    if (!placard || !row || row == this || horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        row->isHidden())
        return;

    QRect s = row->geometry();
    if (s == m_shortenedScroller && m_fullScroller.isValid())
        s = m_fullScroller;
    const QRect p = placard->geometry();

    QRect shortened(s.x(), s.y(), s.width() - p.width(), s.height());
    int placardX = 0;
    if (m_side == 0) {
        placardX = s.x();
        shortened.moveLeft(s.x() + p.width());
    } else {
        placardX = s.x() + s.width() - p.width();
    }
    const int placardHeight = s.height() + 1;
    const int placardY = height() - (s.height() + 1) + 1;

    m_fullScroller = s;
    m_shortenedScroller = shortened;
    row->setGeometry(shortened);
    placard->setGeometry(placardX, placardY, p.width(), placardHeight);
    placard->raise();
}

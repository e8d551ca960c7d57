// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "KXPlacardScrollView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScrollBar>

class KXPlacardScrollView::Private
{
public:
    QPointer<QWidget> placard;
    int side = 0;
    // What this view last gave the scroll bar row, so a repeated tile without a new layout
    // by the base class starts from the full row again.
    QRect fullScroller;
    QRect shortenedScroller;
    bool tiling = false;
};

KXPlacardScrollView::KXPlacardScrollView(QWidget* parent)
    : QScrollArea(parent), d(std::make_unique<Private>())
{}

KXPlacardScrollView::~KXPlacardScrollView() = default;

QWidget* KXPlacardScrollView::placard() const
{
    return d->placard.data();
}

void KXPlacardScrollView::setPlacard(QWidget* view)
{
    if (view == d->placard)
        return;
    QWidget* old = d->placard.data();
    d->placard = view;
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
    d->side = side;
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
        if (!d->tiling) {
            d->tiling = true;
            placePlacard();
            d->tiling = false;
        }
        break;
    default:
        break;
    }
    return result;
}

void KXPlacardScrollView::placePlacard()
{
    QWidget* placard = d->placard.data();
    QScrollBar* bar = horizontalScrollBar();
    // The scroll bar lives in a row container that the base class positions.
    QWidget* row = bar ? bar->parentWidget() : nullptr;
    if (!placard || !row || row == this || horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        row->isHidden())
        return;

    QRect s = row->geometry();
    if (s == d->shortenedScroller && d->fullScroller.isValid())
        s = d->fullScroller;
    const QRect p = placard->geometry();

    QRect shortened(s.x(), s.y(), s.width() - p.width(), s.height());
    int placardX = 0;
    if (d->side == 0) {
        placardX = s.x();
        shortened.moveLeft(s.x() + p.width());
    } else {
        placardX = s.x() + s.width() - p.width();
    }
    const int placardHeight = s.height() + 1;
    const int placardY = height() - (s.height() + 1) + 1;

    d->fullScroller = s;
    d->shortenedScroller = shortened;
    row->setGeometry(shortened);
    placard->setGeometry(placardX, placardY, p.width(), placardHeight);
    placard->raise();
}

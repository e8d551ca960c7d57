// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "KXStripedTableView.h"

#include "platform/PreferencesStore.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

class KXStripedTableView::Private
{
public:
    // The grid style a client asked for, kept for the vertical lines.
    Qt::PenStyle gridLineStyle = Qt::SolidLine;
};

KXStripedTableView::KXStripedTableView(QWidget* parent)
    : QTableView(parent), d(std::make_unique<Private>())
{
    // The base class's grid would add horizontal lines; this view draws its own.
    setGridStyle(Qt::NoPen);
}

KXStripedTableView::~KXStripedTableView() = default;

QColor KXStripedTableView::stripeColor()
{
    return QColor::fromRgbF(0.929f, 0.953f, 0.996f, 1.0f);
}

QColor KXStripedTableView::rowColor()
{
    return QColor(Qt::white);
}

QColor KXStripedTableView::gridColor()
{
    return QColor(Qt::lightGray);
}

bool KXStripedTableView::stripesEnabled()
{
    return platform::PreferencesStore::integerForKey(QStringLiteral("stripedRows")) == 1;
}

qreal KXStripedTableView::gridLineX(qreal columnRightEdge)
{
    return std::trunc(columnRightEdge) - 0.5;
}

void KXStripedTableView::paintEvent(QPaintEvent* event)
{
    if (gridStyle() != Qt::NoPen) {
        // A client asked for a grid style: keep it for the vertical lines, and keep the base
        // class from drawing its own lines with it.
        d->gridLineStyle = gridStyle();
        setGridStyle(Qt::NoPen);
    }
    const QRect clip = event->rect();
    {
        QPainter painter(viewport());
        highlightSelectionInClipRect(painter, clip);
    }
    QTableView::paintEvent(event);
    if (showGrid()) {
        QPainter painter(viewport());
        drawGridInClipRect(painter, clip);
    }
}

void KXStripedTableView::highlightSelectionInClipRect(QPainter& painter, const QRect& clip)
{
    if (!stripesEnabled())
        return;
    const qint64 pitch = verticalHeader()->defaultSectionSize();
    if (pitch <= 0)
        return;
    const QRect visible = viewport()->rect();
    const qint64 offset = verticalOffset();
    const qint64 clipTop = clip.top() + offset; // in content coordinates
    const qint64 clipBottom = clipTop + clip.height();
    qint64 top = clipTop >= 0 ? clipTop / pitch * pitch : -((-clipTop + pitch - 1) / pitch) * pitch;
    for (; top < clipBottom; top += pitch) {
        const qint64 index = (top + pitch / 2) / pitch;
        const QRect stripe(visible.x(), int(top - offset), visible.width(), int(pitch));
        painter.fillRect(stripe & clip, index % 2 == 0 ? stripeColor() : rowColor());
    }
}

void KXStripedTableView::drawGridInClipRect(QPainter& painter, const QRect& clip)
{
    const QHeaderView* header = horizontalHeader();
    if (header->count() == 0 || d->gridLineStyle == Qt::NoPen)
        return;
    int first = header->visualIndexAt(clip.left());
    int last = header->visualIndexAt(clip.right());
    if (first < 0)
        first = 0;
    if (last < 0)
        last = header->count() - 1;
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(gridColor(), 1, d->gridLineStyle);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (int visual = first; visual <= last; ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const qreal x = gridLineX(columnViewportPosition(column) + columnWidth(column));
        // The line centred on x covers the pixel column floor(x); an aliased one-pixel pen
        // at a whole number covers the pixel column to its right.
        const int pixel = int(std::floor(x));
        painter.drawLine(QPoint(pixel, clip.top()), QPoint(pixel, clip.bottom()));
    }
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QColor>
#include <QTableView>

#include <memory>

class QPainter;

/// A table view that paints alternate rows pale blue when "stripedRows" in the standard settings
/// (QSettings-KXExtensions.h) is exactly 1, and draws vertical grid lines only. Stripes go by
/// position at the default row height, so they continue through the empty area below the last row;
/// cells and the selection are drawn over them. The grid is shown while showGrid() is true (as
/// QTableView's own grid would be); the base class's horizontal and vertical lines are never drawn.
class KX_EXPORT KXStripedTableView : public QTableView
{
    Q_OBJECT
public:
    explicit KXStripedTableView(QWidget* parent = nullptr);
    ~KXStripedTableView() override;

    /// The colour of the rows at even positions (0, 2, ...): RGB 0.929, 0.953, 0.996.
    static QColor stripeColor();
    /// The colour of the rows at odd positions: white.
    static QColor rowColor();
    /// The colour of the grid lines: light grey.
    static QColor gridColor();
    /// True when "stripedRows" in the standard settings holds 1.
    static bool stripesEnabled();
    /// Where the grid line of a column whose right edge is at x is centred: the whole part of
    /// x minus 0.5 (a right edge at 100.4 gives 99.5), so the line covers the column's last
    /// pixel.
    static qreal gridLineX(qreal columnRightEdge);

protected:
    void paintEvent(QPaintEvent* event) override;

    /// Paints the stripes into the part clip (viewport coordinates) of the viewport when they
    /// are enabled; the base class then draws cells and the selection over them.
    virtual void highlightSelectionInClipRect(QPainter& painter, const QRect& clip);
    /// Draws one light grey vertical line at the right edge of every column in clip.
    virtual void drawGridInClipRect(QPainter& painter, const QRect& clip);

private:
    class Private;
    std::unique_ptr<Private> d;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QTableView-KXExtensions.h"

#include "platform/NamedImages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace KXExtensions {

namespace {

// Works on a QTableView through its model, selection model and headers, and keeps no state of its
// own. The two scrolling functions work out a target in content pixels from the vertical header
// and pass it to scrollContentTo, which translates it for the scroll mode in use. The column
// functions use logical column numbers and read identifiers and minimum widths from the model's
// horizontal header data, so a column can be found or removed again only if the model stored its
// identifier.
std::optional<QImage> styleSortArrow(QStyleOptionHeader::SortIndicator indicator)
{
    // The cast also fails for a plain QCoreApplication or QGuiApplication, which have no widget
    // style.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return std::nullopt;
    QStyle* style = QApplication::style();
    if (!style)
        return std::nullopt;
    // The lower bound keeps the image from being empty when a style reports a mark size of 0.
    const int side = std::max(style->pixelMetric(QStyle::PM_HeaderMarkSize), 8);
    const qreal ratio = application->devicePixelRatio();
    // The image is allocated in device pixels but painted in logical ones: side 16 at ratio 2
    // gives 32 x 32 pixels, while option.rect stays 16 x 16.
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, side, side);
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    option.sortIndicator = indicator;
    {
        // The inner scope ends the painter before the pixels are read below.
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter);
    }
    // The image started fully transparent, so one pixel with non-zero alpha proves that the style
    // drew something. The loops run over device pixels.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return image;
        }
    }
    return std::nullopt;
}

std::optional<QImage> sortIndicator(const QString& name,
                                    QStyleOptionHeader::SortIndicator indicator)
{
    // A registered but null image counts as missing and falls through to the style's arrow.
    if (std::optional<QImage> image = platform::namedImage(name); image && !image->isNull())
        return image;
    return styleSortArrow(indicator);
}

// The content y of the row's top edge; rows outside the model count at the default pitch.
int rowTop(const QTableView* table, int row)
{
    const QHeaderView* header = table->verticalHeader();
    if (row >= 0 && row < header->count())
        return header->sectionPosition(row);
    // With a pitch of 20, row 12 of a 10-row model gives 240 and row -1 gives -20; scrollRowToTop
    // clamps such values.
    return row * header->defaultSectionSize();
}

// Scrolls so that content y is at the top of the viewport, in either scroll mode.
void scrollContentTo(QTableView* table, int y)
{
    QScrollBar* bar = table->verticalScrollBar();
    if (table->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        bar->setValue(y);
        return;
    }
    const QHeaderView* header = table->verticalHeader();
    // In per-item mode the bar counts rows, not pixels. visualIndexAt expects a position relative
    // to the viewport and adds the offset itself, so the offset is subtracted first.
    const int visual = header->visualIndexAt(y - header->offset());
    // No row lies at a y past the last row; the view then goes to its end.
    bar->setValue(visual < 0 ? bar->maximum() : visual);
}

// Walks back in visual order because columns can be moved or hidden, but answers the logical index
// that the header's size functions and the model expect; -1 means that no column is visible.
int lastVisualColumn(const QTableView* table)
{
    const QHeaderView* header = table->horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

} // namespace

QList<int> selectedRows(const QTableView* table)
{
    QList<int> rows;
    const QItemSelectionModel* selection = table->selectionModel();
    if (!selection)
        return rows;
    const QModelIndex root = table->rootIndex();
    for (const QItemSelectionRange& range : selection->selection()) {
        // Ranges under another parent have row numbers that mean nothing for the rows shown.
        if (range.parent() != root)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // A row can occur in several ranges, for instance when separate cells of it are selected:
    // ranges 1-3 and 2-4 yield 1, 2, 3, 2, 3, 4 and end as 1, 2, 3, 4. std::unique drops only
    // adjacent duplicates, hence the sort.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// QHeaderView shows Qt::AscendingOrder with the SortDown arrow; the images match the header.
std::optional<QImage> ascendingSortIndicator()
{
    return sortIndicator(QStringLiteral("NSAscendingSortIndicator"), QStyleOptionHeader::SortDown);
}

std::optional<QImage> descendingSortIndicator()
{
    return sortIndicator(QStringLiteral("NSDescendingSortIndicator"), QStyleOptionHeader::SortUp);
}

std::optional<QFont> font(const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    if (!model || model->columnCount(table->rootIndex()) == 0)
        return std::nullopt;
    return table->font();
}

void setFont(QTableView* table, const QFont& font)
{
    // The headers inherit the table's font unless theirs is set explicitly.
    for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
        if (!header->testAttribute(Qt::WA_SetFont)) {
            QFont own = header->font();
            // Marking every property as set explicitly stops the table's font from flowing into
            // the header, so this must happen before table->setFont.
            own.setResolveMask(QFont::AllPropertiesResolved);
            header->setFont(own);
        }
    }
    table->setFont(font);
    const int rowHeight = QFontMetrics(font).lineSpacing() + 1;
    QHeaderView* rows = table->verticalHeader();
    // The minimum is the smallest row height the header allows, so it has to drop before a smaller
    // default is set. It is never raised here.
    if (rows->minimumSectionSize() > rowHeight)
        rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    table->viewport()->update();
}

void scrollToSelectedRows(QTableView* table)
{
    const QList<int> rows = selectedRows(table);
    if (rows.isEmpty())
        return;
    const QHeaderView* header = table->verticalHeader();
    // If every selected row is hidden, these start values survive, top stays above bottom and the
    // function returns without scrolling.
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (int row : rows) {
        if (header->isSectionHidden(row))
            continue;
        // Takes extremes over positions instead of the first and last row number, since rows can
        // be moved in the header.
        top = std::min(top, header->sectionPosition(row));
        bottom = std::max(bottom, header->sectionPosition(row) + header->sectionSize(row));
    }
    if (top >= bottom)
        return;
    const int visibleTop = header->offset();
    const int visibleHeight = table->viewport()->height();
    // With offset 100 and height 200, a selection at 320-340 scrolls to min(320, 140) = 140, which
    // puts its end at the lower edge. One at 120-400 is too tall and scrolls to min(120, 200) =
    // 120, showing its start.
    if (top < visibleTop)
        scrollContentTo(table, top);
    else if (bottom > visibleTop + visibleHeight)
        scrollContentTo(table, std::min(top, bottom - visibleHeight));
}

void scrollRowToTop(QTableView* table, int row)
{
    const QHeaderView* header = table->verticalHeader();
    const qreal visibleTop = header->offset();
    const qreal visibleHeight = table->viewport()->height();
    const qreal pitch = header->defaultSectionSize();
    qreal y = rowTop(table, row);
    // With offset 100 and height 300, a row whose top lies from 100 to 190 stays where it is.
    if (visibleTop <= y && y <= visibleTop + 0.3 * visibleHeight)
        return;
    if (pitch > 0) {
        // Height 300 with pitch 20 shows 15 rows, so y moves up by 40; with pitch 30 it shows 10
        // rows and y moves up by 30.
        const qreal visibleRows = visibleHeight / pitch;
        if (visibleRows > 12)
            y -= 2 * pitch;
        else if (visibleRows > 5)
            y -= pitch;
    }
    // Zero when all the rows fit in the viewport, which makes the clamping below choose 0.
    const qreal largestOffset = std::max<qreal>(header->length() - visibleHeight, 0);
    // A target less than one pitch before the end snaps to the end: with largestOffset 700 and
    // pitch 20, y = 690 becomes 700.
    if (y < 0)
        y = 0;
    else if (y + pitch > largestOffset)
        y = largestOffset;
    scrollContentTo(table, int(y));
}

int addTableColumnWithTitle(QTableView* table, const QString& title, const QVariant& identifier,
                            int width)
{
    QAbstractItemModel* model = table->model();
    if (!model)
        return -1;
    QHeaderView* header = table->horizontalHeader();
    // Must be read before the insertion, after which the new column would be the last one.
    const int previous = lastVisualColumn(table);
    const int previousWidth = previous >= 0 ? header->sectionSize(previous) : 0;
    const QModelIndex root = table->rootIndex();
    const int column = model->columnCount(root);
    if (!model->insertColumn(column, root))
        return -1;
    model->setHeaderData(column, Qt::Horizontal, title, Qt::DisplayRole);
    model->setHeaderData(column, Qt::Horizontal, identifier, columnIdentifierRole);
    header->resizeSection(column, std::max(width, 0));
    width = header->sectionSize(column); // the header may hold it to its minimum
    // With a minimum of 50, a previous width of 200 and a new width of 60, the previous column
    // shrinks to 140 and the total is unchanged. From 100 it would fall to 40, so it keeps its
    // width and the columns take up 60 more.
    if (previous >= 0 && previousWidth - width >= columnMinimumWidth(table, previous))
        header->resizeSection(previous, previousWidth - width);
    else
        table->updateGeometry(); // the content already spans every column; layouts see it now
    return column;
}

int columnMinimumWidth(const QTableView* table, int column)
{
    const QHeaderView* header = table->horizontalHeader();
    if (const QAbstractItemModel* model = table->model()) {
        bool ok = false;
        const int own =
            model->headerData(column, Qt::Horizontal, columnMinimumWidthRole).toInt(&ok);
        // A missing or non-numeric value leaves ok false. A stored width can raise the header's
        // minimum but not undercut it: 10 against a header minimum of 30 gives 30.
        if (ok)
            return std::max(own, header->minimumSectionSize());
    }
    return header->minimumSectionSize();
}

int tableColumnWithIdentifier(const QTableView* table, const QVariant& identifier)
{
    const QAbstractItemModel* model = table->model();
    if (!model)
        return -1;
    const int columns = model->columnCount(table->rootIndex());
    for (int column = 0; column < columns; ++column) {
        const QVariant own = model->headerData(column, Qt::Horizontal, columnIdentifierRole);
        // Without the validity check, an invalid identifier would match the first column that has
        // none.
        if (own.isValid() && own == identifier)
            return column;
    }
    return -1;
}

void removeTableColumnWithIdentifier(QTableView* table, const QVariant& identifier)
{
    const int column = tableColumnWithIdentifier(table, identifier);
    // A column found implies that the table has a model, so no further null check is needed. Of
    // several columns with the same identifier only the first goes.
    if (column >= 0)
        table->model()->removeColumn(column, table->rootIndex());
}

} // namespace KXExtensions

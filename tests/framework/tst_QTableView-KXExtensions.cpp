// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QTableView-KXExtensions.h"

#include "platform/NamedImages.h"

#include "VQTestMain.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// A table of rows x 2 empty cells, 18 points per row, no frame or headers, so that the
// viewport is exactly the given height and content y equals row x 18.
struct Table
{
    // Declared before the view, so the view is destroyed first, while its model still exists.
    QStandardItemModel model;
    QTableView view;

    // The default height of 360 shows exactly 20 rows of 18.
    explicit Table(int rows, int viewportHeight = 360) : model(rows, 2)
    {
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        // A horizontal scroll bar would take height from the viewport and shift the expected
        // offsets.
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // In this mode the scroll bar counts pixels, so its value is the content y at the top of
        // the viewport.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        // Lets successive selectRow calls add up instead of each replacing the row before.
        view.setSelectionMode(QAbstractItemView::MultiSelection);
        // The minimum is lowered first so that a larger one from the style cannot stand in the way
        // of rows of 18.
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(18);
        view.resize(300, viewportHeight);
        // Showing the view lays it out, which gives the scroll bar the range the tests rely on.
        view.show();
    }

    // Content y of the viewport's top edge, valid as long as the view scrolls per pixel; per item
    // the same value would be a row number.
    int offset() const { return view.verticalScrollBar()->value(); }
};

} // namespace

// Slots ending in _data fill a table for the slot of the same name, which runs once per row and
// fetches the columns by their names. Apart from the cases that need a bare view or a special
// model, the tests build a fresh Table, so no selection or scroll position carries over.
class TestTableViewExtensions : public QObject
{
    Q_OBJECT

private slots:
    void selectedRows_data()
    {
        QTest::addColumn<QList<int>>("select");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("nothing") << QList<int>{} << QList<int>{};
        // The result is in ascending order, whatever the order of selection.
        QTest::newRow("picked out of order") << QList<int>{7, 2, 4} << QList<int>{2, 4, 7};
        QTest::newRow("one run") << QList<int>{3, 4, 5} << QList<int>{3, 4, 5};
    }

    void selectedRows()
    {
        QFETCH(QList<int>, select);
        QFETCH(QList<int>, rows);
        Table table(10);
        for (int row : select)
            table.view.selectRow(row);
        QCOMPARE(KXExtensions::selectedRows(&table.view), rows);
    }

    // Selects through the selection model, which bypasses the view's SelectRows behaviour. Row 6
    // has both cells selected but is reported once; row 1 counts although only one of its two
    // cells is selected.
    void selectedRowsOfSingleCells()
    {
        Table table(10);
        auto* selection = table.view.selectionModel();
        selection->select(table.model.index(6, 0), QItemSelectionModel::Select);
        selection->select(table.model.index(6, 1), QItemSelectionModel::Select);
        selection->select(table.model.index(1, 1), QItemSelectionModel::Select);
        QCOMPARE(KXExtensions::selectedRows(&table.view), (QList<int>{1, 6}));
    }

    // A view without a model has no selection model either, and the result must be an empty list.
    void selectedRowsWithoutModel()
    {
        QTableView view;
        QVERIFY(KXExtensions::selectedRows(&view).isEmpty());
    }

    // The font is reported only once there is a column. A model with three rows but no columns
    // gives nullopt, just like no model at all.
    void fontNeedsAColumn()
    {
        QTableView view;
        QCOMPARE(KXExtensions::font(&view), std::nullopt);
        QStandardItemModel empty(3, 0);
        view.setModel(&empty);
        QCOMPARE(KXExtensions::font(&view), std::nullopt);
        QStandardItemModel model(3, 2);
        view.setModel(&model);
        QCOMPARE(KXExtensions::font(&view), view.font());
    }

    void setFontSetsRowHeight_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("columns");
        QTest::newRow("small") << 7 << 2;
        QTest::newRow("large") << 30 << 2;
        QTest::newRow("no columns") << 20 << 0;
    }

    // A row is as high as the font's line spacing plus one, even when the model has no columns.
    void setFontSetsRowHeight()
    {
        QFETCH(int, pointSize);
        QFETCH(int, columns);
        QStandardItemModel model(4, columns);
        QTableView view;
        view.setModel(&model);
        // Taken before the change, because a font set on the view could otherwise spread to its
        // header; the header must keep its own.
        const QFont headerFont = view.horizontalHeader()->font();
        QFont font = view.font();
        font.setPointSize(pointSize);
        KXExtensions::setFont(&view, font);
        const int expected = QFontMetrics(font).lineSpacing() + 1;
        QCOMPARE(view.verticalHeader()->defaultSectionSize(), expected);
        // The last existing row is checked as well, since a new default size alone would not prove
        // that present rows follow it.
        QCOMPARE(view.rowHeight(3), expected);
        QCOMPARE(view.font(), font);
        QCOMPARE(view.horizontalHeader()->font(), headerFont);
        // Without columns font() returns nullopt, so there is nothing to compare.
        if (columns > 0)
            QCOMPARE(KXExtensions::font(&view), font);
    }

    void scrollRowToTop_data()
    {
        QTest::addColumn<int>("viewportHeight");
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        // 100 rows of 18 points: the table is 1800 high.
        QTest::newRow("already in the upper 30 per cent") << 360 << 0 << 3 << 0;
        // Row 40 starts at 40 x 18 = 720; two rows of context above it give 720 - 36 = 684.
        QTest::newRow("20 visible rows: two rows above") << 360 << 0 << 40 << 684;
        // Row 98 would ask for 1764 - 36 = 1728, but the largest offset is 1800 - 360 = 1440.
        QTest::newRow("past the largest offset") << 360 << 0 << 98 << 1440;
        // A viewport of 144 shows 8 rows and leaves room for one row of context: 720 - 18 = 702.
        QTest::newRow("8 visible rows: one row above") << 144 << 0 << 40 << 702;
        QTest::newRow("5 visible rows: none above") << 90 << 0 << 40 << 720;
        // Row 1 starts at 18, and 18 - 36 is negative, so the offset stops at 0.
        QTest::newRow("first rows scroll to the top") << 360 << 900 << 1 << 0;
        QTest::newRow("row above the visible area") << 360 << 900 << 30 << 504;
        // Row 41 starts at 738, only 18 below the top edge at 720. That is within 30 per cent of
        // 360, which is 108, so nothing moves.
        QTest::newRow("near the top while scrolled") << 360 << 720 << 41 << 720;
        // Row 50 starts at 900, 180 below the top edge and so past the limit of 108; it scrolls to
        // 900 - 36 = 864.
        QTest::newRow("lower part while scrolled") << 360 << 720 << 50 << 864;
        // Rows outside the model do not fail: they end at the nearest end of the table, here 0 and
        // in the next case 1440.
        QTest::newRow("negative row") << 360 << 900 << -5 << 0;
        QTest::newRow("row past the end") << 360 << 0 << 500 << 1440;
    }

    void scrollRowToTop()
    {
        QFETCH(int, viewportHeight);
        QFETCH(int, startOffset);
        QFETCH(int, row);
        QFETCH(int, offset);
        Table table(100, viewportHeight);
        // The expected offsets hold only for this exact viewport height, so it is checked before
        // anything scrolls.
        QCOMPARE(table.view.viewport()->height(), viewportHeight);
        table.view.verticalScrollBar()->setValue(startOffset);
        // setValue clamps to the scroll bar's range; this makes sure the start position was really
        // reached.
        QCOMPARE(table.offset(), startOffset);
        KXExtensions::scrollRowToTop(&table.view, row);
        QCOMPARE(table.offset(), offset);
        // The header's offset shows that the rows themselves moved along with the scroll bar.
        QCOMPARE(table.view.verticalHeader()->offset(), offset);
    }

    // Same target as row 40 in the pixel cases, but here the scroll bar counts rows while the
    // header's offset stays in pixels.
    void scrollRowToTopPerItem()
    {
        Table table(100);
        table.view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        KXExtensions::scrollRowToTop(&table.view, 40);
        QCOMPARE(table.view.verticalScrollBar()->value(), 38); // row 38 at the top: y = 684
        QCOMPARE(table.view.verticalHeader()->offset(), 684);
    }

    void scrollToSelectedRows_data()
    {
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<QList<int>>("select");
        QTest::addColumn<int>("offset");
        QTest::newRow("nothing selected") << 300 << QList<int>{} << 300;
        // Rows 2 to 5 cover y 36 to 108, inside the visible 0 to 360.
        QTest::newRow("already visible") << 0 << QList<int>{2, 5} << 0;
        // Row 52 ends at 53 x 18 = 954, and 954 - 360 = 594 puts that edge at the bottom of the
        // view; row 50 at 900 is then visible too.
        QTest::newRow("below: bottom edge comes into view") << 0 << QList<int>{50, 52} << 594;
        QTest::newRow("above: top edge comes into view") << 900 << QList<int>{10} << 180;
        // Rows 30 to 90 span 540 to 1638, more than 360, so the top of row 30 wins.
        QTest::newRow("taller than the view: top first") << 0 << QList<int>{30, 90} << 540;
    }

    void scrollToSelectedRows()
    {
        QFETCH(int, startOffset);
        QFETCH(QList<int>, select);
        QFETCH(int, offset);
        Table table(100);
        table.view.verticalScrollBar()->setValue(startOffset);
        for (int row : select)
            table.view.selectionModel()->select(
                table.model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        KXExtensions::scrollToSelectedRows(&table.view);
        QCOMPARE(table.offset(), offset);
    }

    void addColumn_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("lastWidth");
        // The last column is 200 wide: 200 - 80 = 120 stays above the minimum of 100.
        QTest::newRow("last column gives up the width") << 100 << 120;
        // 200 - 80 = 120 would fall below 150, so the column keeps all of its 200 rather than
        // shrinking as far as 150.
        QTest::newRow("last column at its minimum keeps its width") << 150 << 200;
    }

    void addColumn()
    {
        QFETCH(int, minimum);
        QFETCH(int, lastWidth);
        QStandardItemModel model(3, 2);
        QTableView view;
        view.setModel(&model);
        // With a larger header minimum the new column could not be 80 wide and the expected widths
        // would not hold.
        QVERIFY(view.horizontalHeader()->minimumSectionSize() <= 80);
        // The minimum width of a column is kept in the model's header data under this role.
        model.setHeaderData(1, Qt::Horizontal, minimum, KXExtensions::columnMinimumWidthRole);
        QCOMPARE(KXExtensions::columnMinimumWidth(&view, 1), minimum);
        view.horizontalHeader()->resizeSection(1, 200);
        const int column = KXExtensions::addTableColumnWithTitle(&view, QStringLiteral("Size"),
                                                                 QStringLiteral("size"), 80);
        QCOMPARE(column, 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(view.columnWidth(1), lastWidth);
        QCOMPARE(view.columnWidth(2), 80);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
        QCOMPARE(KXExtensions::tableColumnWithIdentifier(&view, QStringLiteral("size")), 2);
    }

    // Without a minimum in the header data, the header's own minimum of 130 applies. It raises the
    // requested 60 to 130, and 200 - 130 = 70 is too narrow for the last column, which stays at
    // 200. Taking off only 60 would have left an acceptable 140, so the raised width is the one
    // that counts.
    void addColumnWithTheHeaderMinimum()
    {
        QStandardItemModel model(3, 2);
        QTableView view;
        view.setModel(&model);
        view.horizontalHeader()->setMinimumSectionSize(130);
        view.horizontalHeader()->resizeSection(1, 200);
        QCOMPARE(KXExtensions::columnMinimumWidth(&view, 1), 130);
        KXExtensions::addTableColumnWithTitle(&view, QStringLiteral("B"), 2, 60);
        QCOMPARE(view.columnWidth(1), 200);
        QCOMPARE(view.columnWidth(2), 130);
    }

    // The first column has no neighbour to take width from and gets index 0; without a model
    // nothing can be added and the result is -1.
    void addColumnToEmptyTable()
    {
        QStandardItemModel model(3, 0);
        QTableView view;
        view.setModel(&model);
        QCOMPARE(KXExtensions::addTableColumnWithTitle(&view, QStringLiteral("A"), 7, 80), 0);
        QCOMPARE(view.columnWidth(0), 80);
        QCOMPARE(KXExtensions::tableColumnWithIdentifier(&view, 7), 0);

        QTableView withoutModel;
        QCOMPARE(KXExtensions::addTableColumnWithTitle(&withoutModel, QStringLiteral("A"), 7, 80),
                 -1);
    }

    void removeColumn()
    {
        QStandardItemModel model(3, 1);
        QTableView view;
        view.setModel(&model);
        KXExtensions::addTableColumnWithTitle(&view, QStringLiteral("A"), QStringLiteral("a"), 50);
        KXExtensions::addTableColumnWithTitle(&view, QStringLiteral("B"), QStringLiteral("b"), 50);
        // An unknown identifier leaves the columns as they are.
        KXExtensions::removeTableColumnWithIdentifier(&view, QStringLiteral("unknown"));
        QCOMPARE(model.columnCount(), 3);
        KXExtensions::removeTableColumnWithIdentifier(&view, QStringLiteral("a"));
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(KXExtensions::tableColumnWithIdentifier(&view, QStringLiteral("a")), -1);
        // Removing "a" at index 1 moves "b" from 2 to 1, so an index found earlier must not be
        // reused after a removal.
        QCOMPARE(KXExtensions::tableColumnWithIdentifier(&view, QStringLiteral("b")), 1);
    }

    void sortIndicators()
    {
        const std::optional<QImage> ascending = KXExtensions::ascendingSortIndicator();
        const std::optional<QImage> descending = KXExtensions::descendingSortIndicator();
        QVERIFY(ascending && !ascending->isNull());
        QVERIFY(descending && !descending->isNull());
        QVERIFY(*ascending != *descending);
    }

    // An image registered under the name takes precedence over the default indicator. Named images
    // outlive this slot, so the entry is removed again, after which the lookup no longer returns
    // it.
    void registeredSortIndicatorComesFirst()
    {
        QImage own(5, 5, QImage::Format_ARGB32);
        own.fill(Qt::red);
        platform::setNamedImage(QStringLiteral("NSAscendingSortIndicator"), own);
        QCOMPARE(KXExtensions::ascendingSortIndicator(), own);
        platform::removeNamedImage(QStringLiteral("NSAscendingSortIndicator"));
        QVERIFY(KXExtensions::ascendingSortIndicator() != own);
    }
};

VQ_TEST_MAIN_WIDGETS(TestTableViewExtensions)
#include "tst_QTableView-KXExtensions.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KXStripedTableView.h"

#include "platform/PreferencesStore.h"

#include "VQTestMain.h"

#include <QHeaderView>
#include <QStandardItemModel>

using platform::PreferencesStore;

namespace {

// Stripes are drawn only if the number 1 is stored here; 0, 2, text and a missing key all leave
// the plain background.
const QString stripedKey = QStringLiteral("stripedRows");

// Three rows of empty cells, 20 points each, in a 200-point-high viewport: rows 3 to 9 are the
// empty area below the last row. Columns 100 and 60 wide, no headers, no frame.
struct Striped
{
    // Declared before the view so that it is destroyed after it: setModel does not take ownership,
    // and the view goes on using the model until it is gone itself.
    QStandardItemModel model{3, 2};
    KXStripedTableView view;

    Striped()
    {
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The style's own minimum row height may be above 20 points, and the pixel positions in
        // the tests depend on rows of exactly 20.
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(20);
        view.horizontalHeader()->resizeSection(0, 100);
        view.horizontalHeader()->resizeSection(1, 60);
        view.resize(300, 200);
    }

    // Renders the viewport into an image without showing the window. The tests use viewport points
    // as pixel positions, which holds at a device pixel ratio of 1.
    QImage grab() { return view.viewport()->grab().toImage(); }
};

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

// Checks the table's painting by reading single pixels of a grabbed viewport: stripes, selection
// and vertical grid lines, also below the last row. The tests that store a value for the stripes
// do so before they build the table, and init clears it between them.
class TestStripedTableView : public QObject
{
    Q_OBJECT

private slots:
    void init() { PreferencesStore::removeKey(stripedKey); }

    void stripeColour()
    {
        const QColor stripe = KXStripedTableView::stripeColor();
        QCOMPARE(stripe.redF(), 0.929f);
        QCOMPARE(stripe.greenF(), 0.953f);
        QCOMPARE(stripe.blueF(), 0.996f);
        QCOMPARE(stripe.alphaF(), 1.0f);
    }

    void stripesByPosition()
    {
        PreferencesStore::setInteger(1, stripedKey);
        Striped table;
        const QImage image = table.grab();
        // rgb() cuts the colour to 8 bits per channel, as in the grabbed image; QColor compares
        // finer channels and would call the two unequal.
        const QColor stripe = QColor(KXStripedTableView::stripeColor().rgb());
        // Rows 0-2 hold cells; rows 3-9 are the empty area below them.
        for (int row = 0; row < 10; ++row) {
            // The position decides, not the cell: row 4 (y 80 to 99) is striped like row 0
            // although the model ends at row 2.
            const QColor expected = row % 2 == 0 ? stripe : QColor(Qt::white);
            // First, middle and last pixel line of the row, for row 3 y = 60, 70 and 79, so a
            // stripe that is off by one shows up.
            for (int y : {row * 20, row * 20 + 10, row * 20 + 19}) {
                // One point in each column and one to the right of both, where there are no cells
                // at all. They keep clear of the grid lines at 99 and 159, since a QTableView
                // shows its grid by default.
                for (int x : {5, 130, 250}) {
                    QCOMPARE(pixel(image, x, y), expected);
                }
            }
        }
    }

    void stripesOnlyForOne_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("2") << QVariant(2);
        QTest::newRow("missing") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("yes"));
    }

    void stripesOnlyForOne()
    {
        QFETCH(QVariant, value);
        if (value.isValid())
            PreferencesStore::setValue(value, stripedKey);
        Striped table;
        const QImage image = table.grab();
        const QColor base = table.view.viewport()->palette().color(QPalette::Base);
        for (int row = 0; row < 10; ++row)
            QCOMPARE(pixel(image, 130, row * 20 + 10), base);
    }

    void selectionOverStripes()
    {
        PreferencesStore::setInteger(1, stripedKey);
        Striped table;
        table.view.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.view.selectRow(2);
        const QImage image = table.grab();
        // Row 2 covers y 40 to 59 and would be striped, so the highlight has to be painted over
        // the stripe.
        const QColor highlight = pixel(image, 50, 50);
        const QPalette palette = table.view.palette();
        // The window is never shown, so either colour group may be used for the highlight.
        QVERIFY(highlight == palette.color(QPalette::Active, QPalette::Highlight) ||
                highlight == palette.color(QPalette::Inactive, QPalette::Highlight));
        // The rows around it keep their stripes.
        QCOMPARE(pixel(image, 50, 30), QColor(Qt::white));
        QCOMPARE(pixel(image, 50, 70), QColor(Qt::white));
        QCOMPARE(pixel(image, 50, 90), QColor(KXStripedTableView::stripeColor().rgb()));
    }

    void gridLineX_data()
    {
        QTest::addColumn<qreal>("rightEdge");
        QTest::addColumn<qreal>("x");
        // The edge is cut to a whole number and half a point taken off: 100.4 gives 100 and then
        // 99.5, the middle of pixel column 99. A line one point wide drawn there fills that column
        // alone.
        QTest::newRow("fraction dropped") << 100.4 << 99.5;
        QTest::newRow("whole edge") << 100.0 << 99.5;
        QTest::newRow("just below a whole number") << 250.99 << 249.5;
        QTest::newRow("first pixel") << 0.9 << -0.5;
    }

    void gridLineX()
    {
        QFETCH(qreal, rightEdge);
        QFETCH(qreal, x);
        QCOMPARE(KXStripedTableView::gridLineX(rightEdge), x);
    }

    void verticalGridLinesOnly_data()
    {
        QTest::addColumn<bool>("striped");
        QTest::addColumn<bool>("clientSetsGridStyle");
        QTest::newRow("plain") << false << false;
        QTest::newRow("striped") << true << false;
        // A grid style set by the client must not bring the horizontal lines back.
        QTest::newRow("client grid style") << true << true;
    }

    void verticalGridLinesOnly()
    {
        QFETCH(bool, striped);
        QFETCH(bool, clientSetsGridStyle);
        PreferencesStore::setInteger(striped ? 1 : 0, stripedKey);
        Striped table;
        table.view.setShowGrid(true);
        if (clientSetsGridStyle)
            table.view.setGridStyle(Qt::SolidLine);
        const QImage image = table.grab();
        const QColor grey(Qt::lightGray);
        // Columns end at 100 and 160: the lines cover pixel columns 99 and 159, top to bottom,
        // below the last row too.
        for (int y : {0, 19, 20, 55, 150, 199}) {
            QCOMPARE(pixel(image, 99, y), grey);
            QCOMPARE(pixel(image, 159, y), grey);
            // Both neighbours stay free, so the line is exactly one pixel wide.
            QVERIFY(pixel(image, 98, y) != grey);
            QVERIFY(pixel(image, 100, y) != grey);
        }
        // No horizontal lines at the row boundaries.
        for (int y : {19, 20, 39, 40, 59, 60})
            QVERIFY(pixel(image, 50, y) != grey);
    }

    void noGridWhenHidden()
    {
        Striped table;
        table.view.setShowGrid(false);
        const QImage image = table.grab();
        QVERIFY(pixel(image, 99, 10) != QColor(Qt::lightGray));
    }
};

VQ_TEST_MAIN_WIDGETS(TestStripedTableView)
#include "tst_KXStripedTableView.moc"

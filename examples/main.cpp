// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

// KXFramework example: a striped table beside a centred image in a placard scroll view, both
// in a split view that remembers its panes between runs, plus a few text and date helpers.
// Run with --exit-at-once to build and show the window, check it and quit.

#include <KXCenteredImageView.h>
#include <KXPlacardScrollView.h>
#include <KXSplitView.h>
#include <KXStripedTableView.h>
#include <QColor-KXExtensions.h>
#include <QDateTime-KXExtensions.h>
#include <QString-KXExtensions.h>
#include <QTableView-KXExtensions.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QSettings>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Builds one window out of the framework's widgets and helpers and can check itself. main() names
// the application before anything reads settings, fills the two panes of the split view, and only
// then lets it restore its saved frames. fillTable() extends a one-column model through the table
// helpers and writes the cells at the column indexes they return. The check box stores its state
// and repaints the table. With the exit flag, events are processed once and the exit code tells
// whether the parts are in place.
constexpr unsigned caseInsensitive = 1;
const QString stripedRowsKey = QStringLiteral("stripedRows");

// The gradient runs diagonally, from the top left corner to the bottom right.
QImage swatch(const QColor& from, const QColor& to)
{
    QImage image(161, 121, QImage::Format_ARGB32_Premultiplied); // odd sizes: shown even
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Words, whether they contain "an" in any case, and when they last changed.
void fillTable(KXStripedTableView* table, QStandardItemModel* model)
{
    const QStringList words = {QStringLiteral("Banana"), QStringLiteral("Cherry"),
                               QStringLiteral("MANGO"),  QStringLiteral("Plum"),
                               QStringLiteral("Orange"), QStringLiteral("Fig")};
    // The column has to exist first: the model refuses header data for a section it does not have.
    model->setColumnCount(1);
    model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Word"));
    // Attached before the next steps, which reach the model's columns through the table and its
    // header.
    table->setModel(model);
    table->horizontalHeader()->resizeSection(0, 220);
    const int contains = KXExtensions::addTableColumnWithTitle(table, QStringLiteral("“an”"),
                                                               QStringLiteral("contains"), 60);
    const int changed = KXExtensions::addTableColumnWithTitle(table, QStringLiteral("Changed"),
                                                              QStringLiteral("changed"), 110);
    const QDateTime now = QDateTime::currentDateTime();
    for (int row = 0; row < words.size(); ++row) {
        const QString& word = words[row];
        model->insertRow(row);
        model->setItem(row, 0, new QStandardItem(word));
        // The pattern is in capitals, so the flag is what lets it match "Banana" and "Orange" as
        // well as "MANGO".
        const bool hasAn =
            KXExtensions::containsString(word, QStringLiteral("AN"), caseInsensitive);
        model->setItem(row, contains, new QStandardItem(hasAn ? QStringLiteral("yes") : QString()));
        // Each row lies a day before the previous one: row 0 is tomorrow, row 1 today, row 2
        // yesterday, and rows 3 to 5 show a written date.
        model->setItem(
            row, changed,
            new QStandardItem(KXExtensions::relativeShortDateDescription(now.addDays(1 - row))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The framework keeps its settings (striped rows, the split view's frames) in the
    // program's own QSettings(): ~/.config/KXFramework Example/Example.conf here.
    QCoreApplication::setOrganizationName(QStringLiteral("KXFramework Example"));
    // Both names decide which file a plain QSettings() opens, so they are set before any widget
    // can read a setting.
    QCoreApplication::setApplicationName(QStringLiteral("Example"));
    const bool exitAtOnce = application.arguments().contains(QStringLiteral("--exit-at-once"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KXFramework example"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);

    auto* split = new KXSplitView(Qt::Horizontal);
    // A view does not own its model. As a child of the split view, the model is deleted along with
    // the panes.
    auto* model = new QStandardItemModel(split);
    auto* table = new KXStripedTableView;
    fillTable(table, model);
    split->addWidget(table);

    auto* scroll = new KXPlacardScrollView;
    scroll->setFrameShape(QFrame::NoFrame);
    auto* image = new KXCenteredImageView;
    // The two colours are written without and with the 0x prefix.
    image->setImage(swatch(KXExtensions::colorFromHexRGB(QStringLiteral("3366CC")),
                           KXExtensions::colorFromHexRGB(QStringLiteral("0xFFCC33"))));
    scroll->setWidget(image);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* placard = new QLabel(QStringLiteral(" #3366CC "));
    // No layout manages the label, so it needs an explicit size.
    placard->resize(placard->sizeHint());
    scroll->setPlacard(placard);
    split->addWidget(scroll);
    // Set once the panes are in: the frames saved by the last run come back.
    split->setPositionAutosaveName(QStringLiteral("KXFrameworkExample/Panes"));
    // The stretch factor gives the split view the extra height when the window grows.
    layout->addWidget(split, 1);

    auto* striped = new QCheckBox(QStringLiteral("Striped rows"));
    // Set before the signal is connected, so showing the stored state does not write it back.
    striped->setChecked(KXStripedTableView::stripesEnabled());
    // The table is the context object: the connection ends with it, and the lambda cannot run with
    // a dangling pointer.
    QObject::connect(striped, &QCheckBox::toggled, table, [table](bool on) {
        QSettings().setValue(stripedRowsKey, on ? 1 : 0);
        // Changing the setting alone repaints nothing; the rows are drawn on the viewport, so that
        // is what gets updated.
        table->viewport()->update();
    });
    layout->addWidget(striped);
    // Both values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a percent sign followed by a digit in the date format could be taken for a
    // marker.
    layout->addWidget(
        new QLabel(QStringLiteral("Short date and time format: %1; digits of \"v1.2-rc3\": %2")
                       .arg(KXExtensions::shortDateTimeFormatString(),
                            KXExtensions::digitsOnly(QStringLiteral("v1.2-rc3")))));

    window.setCentralWidget(central);
    window.resize(720, 420);
    window.show();

    if (exitAtOnce) {
        // Lets the pending show and layout events run before the checks.
        QCoreApplication::processEvents();
        // Three columns are the word column plus the two from fillTable(), which puts "changed" at
        // index 2.
        const bool ok =
            split->count() == 2 && model->columnCount() == 3 &&
            KXExtensions::tableColumnWithIdentifier(table, QStringLiteral("changed")) == 2 &&
            KXExtensions::font(table).has_value() && !image->imageSize().isEmpty();
        std::printf("KXFramework example: %d rows, %d panes, frames %s\n", model->rowCount(),
                    split->count(),
                    qPrintable(split->subviewFrameArray().join(QStringLiteral("; "))));
        return ok ? 0 : 1;
    }
    return application.exec();
}

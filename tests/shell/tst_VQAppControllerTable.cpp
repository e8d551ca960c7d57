// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ControllerFixture.h"

#include "shell/VQDisplayText.h"
#include "shell/VQEditWatcherController.h"
#include "shell/VQWatcherTableModel.h"

#include "VQTestMain.h"
#include "engine/VQPreferences.h"

#include <QApplication>
#include <QColor>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vqtest;

namespace {

// Makes one watcher per character, titled with it, so that a test can state a whole list and its
// expected order as one short string: "abc" gives rows a, b and c. An empty string gives an empty
// list.
QList<VQWatcherPtr> letters(const QString& names)
{
    QList<VQWatcherPtr> result;
    for (QChar name : names)
        result.append(watcher(QString(name)));
    return result;
}

// A FIFO that no one should open. A reader would block until a writer comes, so a thread
// keeps opening the writing end without blocking: that succeeds only while someone reads,
// which it records and so also sets the reader free.
class WatchedFifo
{
public:
    // The path is kept as encoded bytes because mkfifo() and open() take those. The thread starts
    // in the body, after all members have their first values, so it never sees an unset flag.
    explicit WatchedFifo(const QString& path) : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once while no one has it
                // open for reading. A descriptor is therefore proof of a reader. Without the flag
                // this thread would itself block, and the destructor's join would never return.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                // A reader that blocks in open() stays there until a writer comes, so polling
                // every 5 ms still catches it and delays it only briefly.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~WatchedFifo()
    {
        // The flag must be set before the join, or the loop would never end. The join is needed
        // too: destroying a std::thread that is still joinable terminates the program.
        m_stop = true;
        m_thread.join();
    }
    bool made() const { return m_made; }
    bool wasOpened() const { return m_opened.load(); }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_opened{false};
    std::thread m_thread;
};

// The tooltip label Qt shows, if any.
QLabel* shownToolTip()
{
    // Qt creates this label itself and offers no accessor for it, so it is found by its object
    // name among the top-level widgets. A label that exists but is hidden does not count.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

} // namespace

// Each test builds its controller with f.make() from a list of watchers, then works on the model
// or the view and compares cells, titles and the stored list. Drag and drop goes through
// dragRows() and dropBefore(), which make the same model calls a view would, without mouse
// movement.
class TestAppControllerTable : public QObject
{
    Q_OBJECT

private:
    ControllerFixture f;

    // Wraps the model's MIME data for whole rows. All three columns are passed, as a view does for
    // a selected row, so the model has to reduce three indexes to one row. mimeData() hands its
    // object to the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> dragRows(const QList<int>& rows)
    {
        QModelIndexList indexes;
        for (int row : rows)
            for (int column = 0; column < 3; ++column)
                indexes.append(f.model()->index(row, column));
        return std::unique_ptr<QMimeData>(f.model()->mimeData(indexes));
    }

    // Drops between rows, before row (Qt's form of a drop-above position).
    bool dropBefore(const QMimeData* data, int row)
    {
        // A view asks this before it drops, so a refusal here ends the attempt. The invalid parent
        // together with a row number means a gap between rows, not a drop onto an item.
        if (!f.model()->canDropMimeData(data, Qt::CopyAction, row, 0, {}))
            return false;
        return f.model()->dropMimeData(data, Qt::CopyAction, row, 0, {});
    }

private slots:
    // Runs after each data row as well as each plain test, so no controller, selection or list
    // carries over to the next f.make().
    void cleanup() { f.controller.reset(); }

    void cellsAndHighlight()
    {
        auto updated = watcher(QStringLiteral("a"), VQWatcher::StatusUpdated);
        // The time is fixed in UTC while the cell is expected in local time and the locale's short
        // format. The expected text below is converted the same way, so the test holds in any time
        // zone.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC);
        updated->setLastUpdate(when);
        auto untitled = std::make_shared<VQWatcher>(QStringLiteral("http://b.test/"));
        // A title of one space differs from no title: row 2 must show the space, while rows 1 and
        // 3, which have no title, fall back to their address.
        auto blankTitle =
            std::make_shared<VQWatcher>(QStringLiteral("http://c.test/"), QStringLiteral(" "));
        auto absentTitle = std::make_shared<VQWatcher>(VQWatcher::blank());
        absentTitle->setUrl(QStringLiteral("http://d.test/"));
        QVERIFY(f.make({updated, untitled, blankTitle, absentTitle}));

        QCOMPARE(f.model()->rowCount(), 4);
        QCOMPARE(f.model()->headerData(0, Qt::Horizontal, Qt::UserRole).toString(),
                 QStringLiteral("ID"));
        // An updated watcher has its row number set between two bullets, so the mark does not
        // depend on colour alone. Row 1 below shows the bare "2".
        QCOMPARE(f.cell(0, 0).toString(), QStringLiteral("\u20221\u2022"));
        QCOMPARE(f.cell(0, 0, Qt::BackgroundRole).value<QColor>(),
                 QColor::fromRgbF(0.9f, 0.1f, 0.1f, 1.0f));
        QCOMPARE(f.cell(0, 1).toString(), QStringLiteral("a"));
        QCOMPARE(f.cell(0, 2).toString(),
                 QLocale().toString(when.toLocalTime(), QLocale::ShortFormat));
        // Only the ID cell is coloured.
        QVERIFY(!f.cell(0, 1, Qt::BackgroundRole).isValid());
        QVERIFY(!f.cell(0, 2, Qt::BackgroundRole).isValid());

        QCOMPARE(f.cell(1, 0).toString(), QStringLiteral("2"));
        QVERIFY(!f.cell(1, 0, Qt::BackgroundRole).isValid());
        QCOMPARE(f.cell(1, 1).toString(), QStringLiteral("http://b.test/"));
        QCOMPARE(f.cell(1, 2).toString(), QString());
        QCOMPARE(f.cell(2, 1).toString(), QStringLiteral(" "));
        QCOMPARE(f.cell(3, 1).toString(), QStringLiteral("http://d.test/"));

        // The highlight is exactly status -1.
        f.at(1)->setStatus(3);
        QCOMPARE(f.cell(1, 0).toString(), QStringLiteral("2"));
    }

    // Titles come from pages, drops and other programs: the cell, its tooltip and the status
    // line show them as the characters they are, bounded, and painting them stays quick.
    void hostileTitlesShowLiterally_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("image of a private file") << QStringLiteral("<img src=\"/etc/passwd\">");
        QTest::newRow("bold") << QStringLiteral("<b>bold</b> & more");
        // The word FIFO is only a placeholder: the test replaces it with the path of a real FIFO
        // in its temporary directory. Rows without the word are left as they are.
        QTest::newRow("image on a FIFO") << QStringLiteral("<img src=\"FIFO\">");
        QString tables;
        for (int i = 0; i < 100; ++i)
            tables += QStringLiteral("<table><tr><td>");
        // The tables are opened but never closed, so a rich text layout would have to nest them
        // 100 deep.
        QTest::newRow("100 nested tables") << tables + QStringLiteral("x");
        QTest::newRow("10 MB") << QStringLiteral("<b>") +
                                      QString(10 * 1024 * 1024, QLatin1Char('w'));
    }

    void hostileTitlesShowLiterally()
    {
        QFETCH(QString, title);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Declared after dir and so destroyed before it: the thread has stopped by the time the
        // directory is removed.
        WatchedFifo fifo(dir.filePath(QStringLiteral("image.png")));
        QVERIFY(fifo.made());
        title.replace(QLatin1String("FIFO"), dir.filePath(QStringLiteral("image.png")));
        const QString shown = VQDisplayText::elided(title);
        QVERIFY(shown.size() <= VQDisplayText::LineLength);

        // Nothing listens on port 1 of the loopback: the check fails at once.
        auto hostile = std::make_shared<VQWatcher>(QStringLiteral("http://127.0.0.1:1/"), title);
        QVERIFY(f.make({hostile}));
        QCOMPARE(f.cell(0, 1).toString(), shown);
        // Read before any check has run, to be compared later with the tooltip after the check.
        const QString tip = f.cell(0, 1, Qt::ToolTipRole).toString();
        QTextDocument tipText;
        // Reading the tooltip as HTML and taking its plain text undoes the escaping. A title with
        // markup must come back as its own characters; had it been interpreted, the tags would be
        // missing here.
        tipText.setHtml(tip);
        // The title is the tooltip's first line; the last check's time and outcome follow.
        const QString tipTitle = tipText.toPlainText().section(QLatin1Char('\n'), 0, 0);
        // A long title is cut in the tooltip and may end in a mark that is not part of it.
        // chopped(1) drops that last character, and what is left must be the beginning of the real
        // title.
        QVERIFY2(title.startsWith(tipTitle.chopped(1)) || tipTitle == title,
                 qPrintable(tipText.toPlainText().left(200)));

        // The status line during a real check.
        QLabel* status = f.controller->statusTextField();
        QString checking;
        // The label is read inside the slot because the text lasts only until the next status.
        // Reading status->text() and not the signal's argument also shows that the label is
        // already up to date when the signal arrives.
        connect(f.controller.get(), &VQAppController::statusTextChanged, status,
                [&](const QString& text) {
                    if (!text.startsWith(QLatin1String("Checking")))
                        return;
                    checking = status->text();
                    // A failure here leaves only the lambda, but Qt Test still records it against
                    // the running test.
                    QCOMPARE(status->textFormat(), Qt::PlainText);
                    // Grabbing paints the window while the title is in the status line, which is
                    // when a label that took it for rich text would load the image.
                    f.controller->window()->grab();
                });
        f.controller->checkNowAction();
        f.controller->waitForCheckCycleThread();
        // The shortened title grows again by the "Checking " prefix, so the whole line is expected
        // to be shortened a second time.
        QCOMPARE(checking, VQDisplayText::elided(QStringLiteral("Checking ") + shown));

        // The tooltip of the row, as the view shows it.
        QTableView* table = f.controller->watcherTableView();
        const QPoint at = table->visualRect(f.model()->index(0, 1)).center();
        // A help event needs the position both in the viewport's coordinates and on the screen.
        // sendEvent() delivers it before it returns, so the tooltip can be looked up right after.
        QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &help);
        QLabel* tipLabel = shownToolTip();
        QVERIFY(tipLabel);
        // The check has run meanwhile: the tooltip's second line now tells how it went.
        QCOMPARE(tipLabel->text(), f.cell(0, 1, Qt::ToolTipRole).toString());
        // The part before the first <br> is the title. It must be the same as before the check,
        // although the line after it has changed.
        QVERIFY(tipLabel->text().startsWith(tip.section(QLatin1String("<br>"), 0, 0)));
        // Painting the tooltip label is the last chance for its text to load something, so it
        // comes before the FIFO is examined.
        tipLabel->grab();
        QToolTip::hideText();

        f.controller->window()->grab();
        QVERIFY(!fifo.wasOpened());
    }

    void reloadReportsOnlyTheDifference_data()
    {
        // The list "abcdef" with row d selected becomes the list given: a letter not in it is a
        // new watcher, an upper-case one the same watcher with its title changed.
        QTest::addColumn<QString>("after");
        // The two columns give the first and last row that dataChanged must cover, counted in the
        // new list; -1 means that no such signal may come.
        QTest::addColumn<int>("firstChanged");
        QTest::addColumn<int>("lastChanged");
        QTest::newRow("nothing changed") << "abcdef" << -1 << -1;
        QTest::newRow("a title changed") << "aBcdef" << 1 << 1;
        // Row 0 is inserted, which is not a data change. The six old rows now stand at 1 to 6 and
        // each shows a new number, so those are reported.
        QTest::newRow("added at the top") << "xabcdef" << 1 << 6;
        QTest::newRow("added at the end") << "abcdefx" << -1 << -1;
        // With c gone, d, e and f move from rows 3 to 5 up to 2 to 4 and change their numbers; a
        // and b keep theirs.
        QTest::newRow("removed above") << "abdef" << 2 << 4;
        QTest::newRow("two removed apart") << "bcdf" << 0 << 3;
        // a goes from row 0 to 3 and b, c and d each move up by one, so rows 0 to 3 change. e and
        // f stay at 4 and 5.
        QTest::newRow("moved down") << "bcdaef" << 0 << 3;
        QTest::newRow("moved up") << "eabcdf" << 0 << 4;
        QTest::newRow("reversed") << "fedcba" << 0 << 5;
    }

    void reloadReportsOnlyTheDifference()
    {
        QFETCH(QString, after);
        QFETCH(int, firstChanged);
        QFETCH(int, lastChanged);
        const QList<VQWatcherPtr> before = letters(QStringLiteral("abcdef"));
        QVERIFY(f.make(before));
        f.select(3);
        // The spies are made after the first list is loaded and row 3 is selected, so they see the
        // reload alone.
        QSignalSpy reset(f.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(f.model(), &QAbstractItemModel::dataChanged);

        QList<VQWatcherPtr> list;
        for (QChar name : after) {
            VQWatcherPtr kept;
            // Matching in lower case finds the old watcher for "B" as well as for "b". The same
            // object goes into the new list with its title changed in place, so comparing pointers
            // would not be enough for the model to notice it.
            for (const VQWatcherPtr& w : before)
                if (w->title() == QString(name.toLower()))
                    kept = w;
            if (kept && name.isUpper())
                kept->setTitle(QString(name));
            list.append(kept ? kept : watcher(QString(name)));
        }
        f.setList(list);

        // A reset would give the right cells too, but it makes a view drop its selection and
        // current row, so it is ruled out separately.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(f.model()->rowCount(), after.size());
        for (int row = 0; row < after.size(); ++row) {
            QCOMPARE(f.cell(row, 0).toString(), QString::number(row + 1));
            QCOMPARE(f.cell(row, 1).toString(), QString(after.at(row)));
        }
        // The selection stays with its watcher.
        QCOMPARE(f.controller->selectedRow(), int(after.indexOf(QLatin1Char('d'))));
        int first = -1;
        int last = -1;
        // The model may report its changes in one signal or several; only the smallest range
        // covering them is compared. first starts at -1, so the first signal sets it before
        // std::min is used.
        for (const QList<QVariant>& signal : changed) {
            const int top = signal.at(0).toModelIndex().row();
            const int bottom = signal.at(1).toModelIndex().row();
            first = first < 0 ? top : std::min(first, top);
            last = std::max(last, bottom);
        }
        QCOMPARE(first, firstChanged);
        QCOMPARE(last, lastChanged);
    }

    void doubleClick_data()
    {
        QTest::addColumn<int>("preference");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("edits");
        QTest::newRow("0 opens the page") << 0 << true << true << false;
        QTest::newRow("1 edits the watcher") << 1 << true << false << true;
        QTest::newRow("other values do nothing") << 2 << true << false << false;
        QTest::newRow("no selection does nothing") << 0 << false << false << false;
    }

    void doubleClick()
    {
        QFETCH(int, preference);
        QFETCH(bool, selected);
        QFETCH(bool, opens);
        QFETCH(bool, edits);
        UrlRecorder browser;
        // The row to be selected is marked as updated, so opening its page can be told from its
        // status turning to seen, and the other cases from its staying updated.
        QVERIFY(f.make({watcher(QStringLiteral("a")),
                        watcher(QStringLiteral("b"), VQWatcher::StatusUpdated)}));
        VQPreferences::setDoubleClickOnTablePref(preference);
        if (selected)
            f.select(1);
        f.controller->doubleClickOnTable();

        QCOMPARE(browser.opened.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(browser.opened.first(), QUrl(QStringLiteral("http://b.test/")));
            QCOMPARE(f.at(1)->status(), VQWatcher::StatusSeen);
        } else {
            QCOMPARE(f.at(1)->status(), VQWatcher::StatusUpdated);
        }
        auto* sheet = VQEditWatcherController::sharedInstance();
        // The sheet may not have a window yet, which counts as not shown.
        const bool sheetShown = sheet->window() && sheet->window()->isVisible();
        QCOMPARE(sheetShown, edits);
        if (edits) {
            QCOMPARE(sheet->watcher(), f.at(1));
            // The sheet is a shared object that lives on after this controller, so it is closed
            // here before the next data row looks at its visibility.
            sheet->cancelAction();
        }
    }

    void doubleClickOnARowOfTheRealTable()
    {
        UrlRecorder browser;
        QVERIFY(f.make(letters(QStringLiteral("abc"))));
        VQPreferences::setDoubleClickOnTablePref(0);
        QTableView* table = f.controller->watcherTableView();
        const QRect rect = table->visualRect(f.model()->index(2, 1));
        // Sends a single click and then a double click to the viewport, as a user's mouse would.
        // The comparison is with a list of one address, so the extra clicks must not open the page
        // a second time.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://c.test/"))});
    }

    void dragFormats()
    {
        QVERIFY(f.make(letters(QStringLiteral("abcdefgh"))));
        const auto one = dragRows({3});
        // The three indexes of row 3 must give "3", not one number for each column.
        QCOMPARE(one->data(VQWatcherTableModel::RowListType), QByteArray("3"));
        QCOMPARE(one->text(), QStringLiteral("http://d.test/\n"));

        std::unique_ptr<QMimeData> three(f.controller->tableViewWriteRows({1, 4, 7}));
        // The type name is written out here, so a change of the constant's value would be noticed.
        // Several rows are joined with hyphens.
        QCOMPARE(three->data(QStringLiteral("MainTableRowPBoardType")), QByteArray("1-4-7"));
        QCOMPARE(three->text(), QStringLiteral("http://b.test/\nhttp://e.test/\nhttp://h.test/\n"));
        QVERIFY(three->formats().contains(QStringLiteral("text/plain")));
        // With a move action, Qt's views remove the dragged rows from the model themselves after a
        // drop. Offering only a copy leaves the reordering to dropMimeData().
        QCOMPARE(f.model()->supportedDragActions(), Qt::CopyAction);
    }

    void dropsBetweenRowsOnly()
    {
        QVERIFY(f.make(letters(QStringLiteral("abc"))));
        QMimeData text;
        text.setText(QStringLiteral("http://n.test/\n"));
        QAbstractItemModel* model = f.model();
        // Onto a row: refused.
        QVERIFY(!model->canDropMimeData(&text, Qt::CopyAction, -1, -1, model->index(1, 0)));
        QVERIFY(!model->dropMimeData(&text, Qt::CopyAction, -1, -1, model->index(1, 0)));
        // Between rows, and below the last row: accepted.
        QVERIFY(model->canDropMimeData(&text, Qt::CopyAction, 1, 0, {}));
        QVERIFY(model->canDropMimeData(&text, Qt::CopyAction, 3, 0, {}));
        // Row and column -1 with no parent is Qt's form for the empty space below the rows. Such a
        // drop is appended, as the last lines of this test show.
        QVERIFY(model->canDropMimeData(&text, Qt::CopyAction, -1, -1, {}));
        // Without text there is nothing to take.
        QMimeData image;
        image.setData(QStringLiteral("image/png"), "x");
        QVERIFY(!model->canDropMimeData(&image, Qt::CopyAction, 1, 0, {}));
        QCOMPARE(f.titles(), (QStringList{"a", "b", "c"}));

        QVERIFY(model->dropMimeData(&text, Qt::CopyAction, -1, -1, {}));
        QCOMPARE(f.titles().last(), QStringLiteral("http://n.test/"));
    }

    void moveRows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("result");
        // "to" is a gap counted before the row is taken out. Moving a from 0 to gap 3 first leaves
        // "bcd", so the insertion is at 3 - 1 = 2 and gives "bcad".
        QTest::newRow("row 0 between rows 2 and 3") << "abcd" << 0 << 3 << "bcad";
        QTest::newRow("row 0 at 0 stays") << "abcd" << 0 << 0 << "abcd";
        // Gap 1 lies just below row 0, so the row is already there. The drop is still accepted,
        // but the order stays the same.
        QTest::newRow("row 0 at 1 stays") << "abcd" << 0 << 1 << "abcd";
        QTest::newRow("down: 2 to 5") << "abcdef" << 2 << 5 << "abdecf";
        // Moving up needs no correction, because the removed row lies below the gap: e is inserted
        // at 1 exactly.
        QTest::newRow("up: 4 to 1") << "abcdef" << 4 << 1 << "aebcdf";
        QTest::newRow("to the end: 0 to 6") << "abcdef" << 0 << 6 << "bcdefa";
        QTest::newRow("same place: 3 to 3") << "abcdef" << 3 << 3 << "abcdef";
    }

    void moveRows()
    {
        QFETCH(QString, list);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, result);
        QVERIFY(f.make(letters(list)));
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        const auto data = dragRows({from});
        QVERIFY(dropBefore(data.get(), to));
        QCOMPARE(f.titles().join(QString()), result);
        // Only a changed order is expected to reach the stored list. QTRY_COMPARE keeps the event
        // loop running until the save is reported, and the stored titles are read after that.
        if (result != list) {
            QTRY_COMPARE(saved.size(), 1);
            QCOMPARE(ControllerFixture::storedTitles().join(QString()), result);
        }
    }

    void onlyTheFirstDraggedRowMoves()
    {
        QVERIFY(f.make(letters(QStringLiteral("abcdef"))));
        std::unique_ptr<QMimeData> data(f.controller->tableViewWriteRows({0, 1}));
        // The data names rows 0 and 1, yet only a moves. Taking it out gives "bcdef", and gap 4
        // becomes index 3, hence "bcdaef".
        QVERIFY(dropBefore(data.get(), 4));
        QCOMPARE(f.titles().join(QString()), QStringLiteral("bcdaef"));
    }

    void rowListFromElsewhereIsText()
    {
        // Another process may offer the row type too; its rows are not ours to move.
        QVERIFY(f.make(letters(QStringLiteral("abc"))));
        QMimeData foreign;
        foreign.setData(VQWatcherTableModel::RowListType, "0");
        foreign.setText(QStringLiteral("http://x.test/\n"));
        // The data was not made by this model, so its row "0" is ignored: a stays at the top and
        // the text is added as a new watcher at gap 2.
        QVERIFY(dropBefore(&foreign, 2));
        QCOMPARE(f.titles(), (QStringList{"a", "b", "http://x.test/", "c"}));
    }

    void droppedTextBecomesWatchers()
    {
        QVERIFY(f.make(letters(QStringLiteral("abcdef"))));
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        const QString first = QStringLiteral("http://one.test/page");
        const QString second = QStringLiteral("https://two.test/");
        const QString third = QStringLiteral("http://three.test/ ");
        QMimeData text;
        text.setText(first + QStringLiteral("\nread this: http://four.test/\n") + second + "\n" +
                     third + QStringLiteral("\nfile:///etc/passwd#http://\nhttp:///no-host"));
        QVERIFY(dropBefore(&text, 4));
        const QString fourth = QStringLiteral("read this: http://four.test/");
        // Each line is inserted at the same gap, 4, and pushes the earlier ones down, so the last
        // accepted line ends on top. The title is the whole line, with its trailing space, while
        // the address is only the part from "http" on, without that space.
        QCOMPARE(f.titles(),
                 (QStringList{"a", "b", "c", "d", third, second, fourth, first, "e", "f"}));
        QCOMPARE(f.at(4)->url(), QStringLiteral("http://three.test/"));
        QCOMPARE(f.at(5)->url(), second);
        QCOMPARE(f.at(6)->url(), QStringLiteral("http://four.test/"));
        QCOMPARE(f.at(7)->url(), first);
        QCOMPARE(f.at(7)->status(), VQWatcher::StatusSeen);
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("2 lines not added: its http or https address is not a valid web "
                                "address"));
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(ControllerFixture::storedTitles(), f.titles());
    }
};

VQ_TEST_MAIN_WIDGETS(TestAppControllerTable)
#include "moc_ControllerFixture.cpp"
#include "tst_VQAppControllerTable.moc"

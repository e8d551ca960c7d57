// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The filter field above the watcher table and View > Select Failed Checks, on the offscreen
// platform with the real main window.

#include "ControllerFixture.h"

#include "VQTestMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

using namespace vqtest;

namespace {

VQWatcherPtr page(const char* title, const char* address)
{
    return std::make_shared<VQWatcher>(QString::fromUtf8(address), QString::fromUtf8(title));
}

VQWatcherPtr failed(VQWatcherPtr watcher)
{
    VQCheckOutcome outcome;
    outcome.checkedAt = QDateTime::currentDateTimeUtc();
    outcome.result = VQCheckOutcome::Result::Failed;
    outcome.failure.kind = platform::FetchFailure::Kind::HttpStatus;
    outcome.failure.httpStatus = 404;
    watcher->setLastCheck(outcome);
    return watcher;
}

QList<VQWatcherPtr> sampleList()
{
    return {page("Alpha News", "http://alpha.test/"), page("Beta", "https://beta.example/news"),
            page("", "http://gamma.test/"), page("Delta Shop", "http://delta.test/")};
}

} // namespace

class TestVQAppControllerFilter : public QObject
{
    Q_OBJECT

private:
    ControllerFixture f;

    QLineEdit* field() const
    {
        return f.controller->window()->findChild<QLineEdit*>(QStringLiteral("filterField"));
    }
    QTableView* table() const { return f.controller->watcherTableView(); }
    QList<int> shownRows() const
    {
        QList<int> rows;
        for (int row = 0; row < f.model()->rowCount(); ++row)
            if (!table()->isRowHidden(row))
                rows.append(row);
        return rows;
    }
    QAction* viewAction(const char* name) const
    {
        auto* view =
            f.controller->window()->menuBar()->findChild<QMenu*>(QStringLiteral("viewMenu"));
        if (!view)
            return nullptr;
        for (QAction* item : view->actions())
            if (item->objectName() == QLatin1String(name))
                return item;
        return nullptr;
    }

private slots:
    void cleanup() { f.controller.reset(); }

    void fieldSitsAboveTheTable()
    {
        QVERIFY(f.make(sampleList()));
        QVERIFY(field());
        QCOMPARE(field()->placeholderText(), QStringLiteral("Filter by title or address"));
        QVERIFY(field()->isVisible());
        QVERIFY(field()->mapTo(f.controller->window(), QPoint(0, field()->height())).y() <=
                table()->mapTo(f.controller->window(), QPoint(0, 0)).y());
        QCOMPARE(shownRows(), (QList<int>{0, 1, 2, 3}));
    }

    void narrowsTheRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("by title") << "Delta" << QList<int>{3};
        QTest::newRow("by address") << "gamma.test" << QList<int>{2};
        QTest::newRow("title or address") << "news" << QList<int>{0, 1};
        QTest::newRow("ignoring case") << "ALPHA" << QList<int>{0};
        QTest::newRow("blanks around ignored") << "  beta " << QList<int>{1};
        QTest::newRow("only blanks: every row") << "   " << QList<int>{0, 1, 2, 3};
        QTest::newRow("nothing matches") << "zeta" << QList<int>{};
    }

    void narrowsTheRows()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, shown);
        QVERIFY(f.make(sampleList()));
        field()->setText(text);
        QCOMPARE(shownRows(), shown);
        // The rows keep their numbers: row i is still watcher i.
        for (int row : shown)
            QCOMPARE(f.cell(row, 0).toString(), QString::number(row + 1));
        field()->clear();
        QCOMPARE(shownRows(), (QList<int>{0, 1, 2, 3}));
    }

    void reloadsKeepTheFilter()
    {
        QVERIFY(f.make(sampleList()));
        field()->setText(QStringLiteral("shop"));
        QList<VQWatcherPtr> more = sampleList();
        more.prepend(page("Another Shop", "http://shop.test/"));
        more.append(page("Epsilon", "http://epsilon.test/"));
        f.setList(more);
        QCOMPARE(shownRows(), (QList<int>{0, 4}));
        // A title edited to match shows up with the next reload.
        const VQWatcherPtr last = f.at(5);
        {
            const std::lock_guard guard(f.controller->watchersWorker()->lock());
            last->setTitle(QStringLiteral("Epsilon shop"));
        }
        f.controller->reloadData();
        QCOMPARE(shownRows(), (QList<int>{0, 4, 5}));
    }

    void hiddenRowsAreNotSelected()
    {
        QVERIFY(f.make(sampleList()));
        table()->selectAll();
        QCOMPARE(f.controller->selectedRows(), (QList<int>{0, 1, 2, 3}));
        field()->setText(QStringLiteral("news"));
        QCOMPARE(f.controller->selectedRows(), (QList<int>{0, 1}));
        QCOMPARE(f.controller->selectedWatchers().size(), 2);
        field()->clear();
        // What the filter took out of the selection stays out.
        QCOMPARE(f.controller->selectedRows(), (QList<int>{0, 1}));
    }

    void reorderingIsOffWhileFiltered()
    {
        QVERIFY(f.make(sampleList()));
        f.select(1);
        f.controller->validateUserInterfaceItems();
        QAction* up = f.controller->action(QStringLiteral("moveUpAction"));
        QVERIFY(up && up->isEnabled());
        QCOMPARE(table()->dragDropMode(), QAbstractItemView::DragDrop);

        field()->setText(QStringLiteral("a"));
        QCOMPARE(table()->dragDropMode(), QAbstractItemView::DragOnly);
        QVERIFY(!table()->viewport()->acceptDrops());
        QVERIFY(!up->isEnabled());
        // Even when asked directly, the list keeps its order.
        f.controller->moveUpAction();
        f.controller->moveDownAction();
        QCOMPARE(f.titles(), (QStringList{"Alpha News", "Beta", "", "Delta Shop"}));

        field()->clear();
        QCOMPARE(table()->dragDropMode(), QAbstractItemView::DragDrop);
        QVERIFY(table()->viewport()->acceptDrops());
        QVERIFY(up->isEnabled());
    }

    void findShortcutGoesToTheField()
    {
        QVERIFY(f.make(sampleList()));
        QAction* find = viewAction("filterAction");
        QVERIFY(find);
        QCOMPARE(find->shortcut(), QKeySequence(QKeySequence::Find));
        QCOMPARE(find->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        field()->setText(QStringLiteral("old"));
        f.controller->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.controller->window()));
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field()->hasFocus());
        QCOMPARE(field()->selectedText(), QStringLiteral("old"));
        // Escape clears the filter and goes back to the table.
        QTest::keyClick(field(), Qt::Key_Escape);
        QVERIFY(field()->text().isEmpty());
        QTRY_VERIFY(table()->hasFocus());
        QCOMPARE(shownRows(), (QList<int>{0, 1, 2, 3}));
    }

    void selectFailedChecks()
    {
        QList<VQWatcherPtr> list = sampleList();
        failed(list[1]);
        failed(list[3]);
        QVERIFY(f.make(list));
        QAction* select = viewAction("selectFailedChecksAction");
        QVERIFY(select);
        QCOMPARE(select->text(), QStringLiteral("&Select Failed Checks"));
        f.select(0);
        select->trigger();
        QCOMPARE(f.controller->selectedRows(), (QList<int>{1, 3}));

        // A filter that hides a failed row is cleared so that every failed row is selected.
        f.select(0);
        field()->setText(QStringLiteral("beta"));
        select->trigger();
        QVERIFY(field()->text().isEmpty());
        QCOMPARE(f.controller->selectedRows(), (QList<int>{1, 3}));
        // One that shows them all stays.
        field()->setText(QStringLiteral("a"));
        f.select(0);
        select->trigger();
        QCOMPARE(field()->text(), QStringLiteral("a"));
        QCOMPARE(f.controller->selectedRows(), (QList<int>{1, 3}));
    }

    void selectFailedChecksWithoutFailures()
    {
        QVERIFY(f.make(sampleList()));
        f.select(2);
        viewAction("selectFailedChecksAction")->trigger();
        QCOMPARE(f.controller->selectedRows(), (QList<int>{2}));
        QCOMPARE(f.controller->statusTextField()->text(), QStringLiteral("No check failed"));
    }
};

VQ_TEST_MAIN_WIDGETS(TestVQAppControllerFilter)
#include "moc_ControllerFixture.cpp"
#include "tst_VQAppControllerFilter.moc"

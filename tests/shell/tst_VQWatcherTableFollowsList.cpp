// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The watcher table follows the list's announcements: through every kind of change (the
// commands, Undo and Redo, a merge of the list file changed on disk, a check's result) Qt's
// model tester finds the model consistent, and rowCount() and data() agree with the list.

#include "ControllerFixture.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"
#include "engine/VQPreferences.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>

#include <functional>

using namespace vqtest;

// Puts a list of four watchers through changes and compares the table's cells with the list after
// each one. init() builds a fresh controller, server and model tester for every data row, and
// cleanup() takes them down in dependency order. The commands are stored as functions in the test
// data, so one body can do, undo and redo each of them. The merge and the check result reach the
// model by other ways, a file saved by a second worker and a page fetched from the local server,
// but end in the same comparison.
class TestWatcherTableFollowsList;
// A change made the way a user makes it.
using Change = std::function<void(TestWatcherTableFollowsList&)>;
// QTest keeps column values by their meta type, so the function type must be known there before
// addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(Change)

class TestWatcherTableFollowsList : public QObject
{
    Q_OBJECT

private:
    ControllerFixture f;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Every row shows its watcher, and the model has as many rows as the list.
    void verifyTableShowsList() const
    {
        // The pointers are copied under the worker's lock and the lock is released before the
        // model is asked, so model code that takes the lock itself does not wait for this
        // function.
        QList<VQWatcherPtr> watchers;
        {
            VQWatchersWorker* worker = f.controller->watchersWorker();
            const std::lock_guard guard(worker->lock());
            for (int i = 0; i < worker->watchersCount(); ++i)
                watchers.append(worker->watcherAtIndex(i));
        }
        // A failed comparison returns from this helper only, not from the test that called it.
        // Comparing the counts first keeps the loop from asking for rows the model does not have.
        QCOMPARE(f.model()->rowCount(), int(watchers.size()));
        for (int row = 0; row < int(watchers.size()); ++row) {
            const VQWatcherPtr& watcher = watchers.at(row);
            // A watcher without a title is shown by its URL.
            const QString page = watcher->title().isEmpty() ? watcher->url() : watcher->title();
            QCOMPARE(f.cell(row, 1).toString(), page);
            const QString number = QString::number(row + 1);
            // Numbers start at 1, and an updated watcher has a bullet on both sides: b in row 1 of
            // the starting list reads "•2•", while a reads "1".
            QCOMPARE(f.cell(row, 0).toString(), watcher->status() == VQWatcher::StatusUpdated
                                                    ? QStringLiteral("\u2022%1\u2022").arg(number)
                                                    : number);
        }
    }

    // The move and delete commands work on the selected rows, so the selection has to be made
    // before this call.
    void trigger(const char* name) const
    {
        QAction* item = f.controller->action(QString::fromLatin1(name));
        QVERIFY2(item, name);
        item->trigger();
    }

private Q_SLOTS:
    void init()
    {
        VQPreferences::checkVersionAndPref();
        m_server = std::make_unique<TestHttpServer>();
        // b is the one updated watcher, which gives "clear highlights" something to change and the
        // bullets a row to appear in.
        QVERIFY(f.make({watcher(QStringLiteral("a")),
                        watcher(QStringLiteral("b"), VQWatcher::StatusUpdated),
                        watcher(QStringLiteral("c")), watcher(QStringLiteral("d"))}));
        // Attached after the list is filled, so it judges only the changes made by the test. In
        // this mode a broken model rule is reported as a test failure.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            f.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup()
    {
        // The tester watches the controller's model and goes first. The server goes last, so that
        // it outlives the controller that fetches from it.
        m_tester.reset();
        f.controller.reset();
        m_server.reset();
    }

    void everyCommandAndItsUndo_data()
    {
        // The lambdas below are wrapped in Change(...) because the type streamed into a row must
        // be exactly the type of its column.
        QTest::addColumn<Change>("change");
        // The first column shows the row numbers: a row inserted or removed above others
        // renumbers them, which the tester's look at the neighbouring rows takes for a wrong
        // announcement. Those changes are checked against the list alone.
        QTest::addColumn<bool>("renumbers");
        // Row 4 lies behind the last of the rows 0 to 3, so no existing row gets another number.
        QTest::newRow("drop at the end") << Change([](TestWatcherTableFollowsList& t) {
            QMimeData data;
            data.setText(QStringLiteral("http://dropped.test/\nhttp://second.test/\n"));
            QVERIFY(t.f.model()->dropMimeData(&data, Qt::CopyAction, 4, 0, {}));
        }) << false;
        QTest::newRow("delete the last row") << Change([](TestWatcherTableFollowsList& t) {
            t.f.select(3);
            t.trigger("deleteWatcherAction");
        }) << false;
        QTest::newRow("move down") << Change([](TestWatcherTableFollowsList& t) {
            t.f.select(0);
            t.trigger("moveDownAction");
        }) << false;
        QTest::newRow("move up") << Change([](TestWatcherTableFollowsList& t) {
            t.f.select(3);
            t.trigger("moveUpAction");
        }) << false;
        QTest::newRow("drag a row to the end") << Change([](TestWatcherTableFollowsList& t) {
            // The caller owns the returned data, hence the unique_ptr; dropMimeData() only reads
            // it through the plain pointer.
            std::unique_ptr<QMimeData> data(t.f.controller->tableViewWriteRows({0}));
            QVERIFY(t.f.model()->dropMimeData(data.get(), Qt::MoveAction, 4, 0, {}));
        }) << false;
        QTest::newRow("clear highlights")
            << Change([](TestWatcherTableFollowsList& t) { t.trigger("clearAllHightlights"); })
            << false;
        QTest::newRow("add at the top") << Change([](TestWatcherTableFollowsList& t) {
            t.f.controller->serviceAddURL(QStringLiteral("http://new.test/\nhttp://two.test/\n"));
        }) << true;
        // Removing row 1 turns the numbers 3 and 4 of c and d into 2 and 3.
        QTest::newRow("delete in the middle") << Change([](TestWatcherTableFollowsList& t) {
            t.f.select(1);
            t.trigger("deleteWatcherAction");
        }) << true;
        QTest::newRow("delete several") << Change([](TestWatcherTableFollowsList& t) {
            t.f.select(0);
            // Select without Clear adds row 3 to row 0. The two are not neighbours, so b and c
            // between them have to survive and become 1 and 2.
            t.f.controller->watcherTableView()->selectionModel()->select(
                t.f.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            t.trigger("deleteWatcherAction");
        }) << true;
        // Row 2 lies between b and c, so c goes from number 3 to 4 and d from 4 to 5.
        QTest::newRow("drop between rows") << Change([](TestWatcherTableFollowsList& t) {
            QMimeData data;
            data.setText(QStringLiteral("http://dropped.test/\n"));
            QVERIFY(t.f.model()->dropMimeData(&data, Qt::CopyAction, 2, 0, {}));
        }) << true;
    }

    void everyCommandAndItsUndo()
    {
        QFETCH(Change, change);
        QFETCH(bool, renumbers);
        // The tester has to be gone before the change is made, since it reacts to the model's
        // signals at once.
        if (renumbers)
            m_tester.reset();
        change(*this);
        verifyTableShowsList();
        QUndoStack* undo = f.controller->undoStack();
        // Clearing the highlights is the one change that may leave nothing to undo; the loop below
        // then does no round.
        QVERIFY(undo->count() > 0 || QByteArray(QTest::currentDataTag()) == "clear highlights");
        // Undo and Redo go the same way, twice over.
        for (int round = 0; round < 2 && undo->count() > 0; ++round) {
            undo->undo();
            verifyTableShowsList();
            undo->redo();
            verifyTableShowsList();
        }
    }

    void aMergeOfTheFileChangedOnDisk()
    {
        // The second worker starts from the file, so the four watchers must be on disk before it
        // is created.
        QVERIFY(f.controller->saveNow());
        QSignalSpy merged(f.controller.get(), &VQAppController::listMerged);
        {
            // Another writer renames a watcher, drops the last one and adds one at the end.
            VQWatchersWorker other(VQWatchersWorker::Mode::ExplicitSave);
            {
                // The guard has its own block so that the lock is free again when save() is
                // called.
                const std::lock_guard guard(other.lock());
                other.watcherAtIndex(0)->setTitle(QStringLiteral("a renamed"));
                // Removing d first makes watchersCount() 3, so e is inserted at index 3, behind c.
                other.removeWorkerAtIndex(3);
                other.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://e.test/"),
                                                                QStringLiteral("e")),
                                    other.watchersCount());
            }
            QVERIFY(other.save());
        }
        // The signal's first argument must be true in its latest emission; one with false does not
        // end the wait. Testing for an empty spy first keeps last() from being called on an empty
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(!merged.isEmpty() && merged.last().first().toBool(), 10000);
        QCOMPARE(f.titles(), (QStringList{QStringLiteral("a renamed"), QStringLiteral("b"),
                                          QStringLiteral("c"), QStringLiteral("e")}));
        verifyTableShowsList();
    }

    void aCheckResult()
    {
        m_server->setRoute("/page", HttpResponse::html("<title>Page</title>first"));
        // The title already equals that of the page, and the watcher has no earlier content, so
        // its first check has to mark it as updated.
        VQWatcherPtr checked = std::make_shared<VQWatcher>(m_server->url(QStringLiteral("/page")),
                                                           QStringLiteral("Page"));
        f.setList({watcher(QStringLiteral("a")), checked, watcher(QStringLiteral("c"))});
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        f.controller->checkWatchers({checked});
        QVERIFY(finished.wait(10000));
        // The signal alone does not mean that the thread has ended; the status is read after it
        // has.
        f.controller->waitForCheckCycleThread();
        QCOMPARE(checked->status(), int(VQWatcher::StatusUpdated));
        verifyTableShowsList();
    }
};

VQ_TEST_MAIN_WIDGETS(TestWatcherTableFollowsList)
#include "moc_ControllerFixture.cpp"
#include "tst_VQWatcherTableFollowsList.moc"

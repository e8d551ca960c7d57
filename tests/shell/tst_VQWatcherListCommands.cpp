// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo of the list's changes, reached the way a user reaches them (menu commands,
// keys, drops, the sheet, the service), and the move commands and half-row drops.

#include "ControllerFixture.h"

#include "shell/VQEditWatcherController.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"
#include "engine/VQPreferences.h"

#include <QAction>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>

using namespace vqtest;

namespace {

// What the list holds, watcher by watcher: address, title and status.
QStringList state(const QList<VQWatcherPtr>& watchers)
{
    // The fields are read without locking here, so a caller must hold the worker's lock, as
    // listState() and storedState() do.
    QStringList result;
    for (const VQWatcherPtr& w : watchers)
        result.append(w->url() + QLatin1Char('|') + w->title() + QLatin1Char('|') +
                      QString::number(w->status()));
    return result;
}

} // namespace

// The tests compare snapshots of the list: one before a change, one after it, and the stored list
// read back beside them. Rows are made with one-letter titles, so an expected order reads as a
// short list of letters.
class TestWatcherListCommands : public QObject
{
    Q_OBJECT

private:
    ControllerFixture f;
    // Answers for the addresses that tests add, so that their checks get a known page without
    // leaving the machine.
    std::unique_ptr<TestHttpServer> m_server;

    QStringList listState() const
    {
        // The pointers are collected first. The lock is then held while the fields are read, since
        // a check may be changing them on another thread.
        QList<VQWatcherPtr> watchers;
        for (int i = 0; i < int(f.titles().size()); ++i)
            watchers.append(f.at(i));
        const std::lock_guard guard(f.controller->watchersWorker()->lock());
        return state(watchers);
    }

    // A second, read-only worker reads the stored list, independent of the one in the window. It
    // sees only what was saved, so callers run saveNow() first.
    static QStringList storedState()
    {
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QList<VQWatcherPtr> watchers;
        const std::lock_guard guard(reader.lock());
        for (int i = 0; i < reader.watchersCount(); ++i)
            watchers.append(reader.watcherAtIndex(i));
        return state(watchers);
    }

    QAction* menuItem(const char* name) const
    {
        return f.controller->action(QString::fromLatin1(name));
    }

    // Selects several rows that need not be neighbours. The old selection is cleared first, then
    // each row is added to it.
    void selectRows(const QList<int>& rows) const
    {
        QTableView* table = f.controller->watcherTableView();
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(
                f.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Lets the checks of added watchers end, so that their results are part of the state.
    void settle() const { f.controller->waitForCheckCycleThread(); }

    // The row's drag representation, as the table hands it out.
    std::unique_ptr<QMimeData> dragRow(int row) const
    {
        // The model gives the mime data to its caller, and the unique_ptr deletes it after the
        // drop.
        return std::unique_ptr<QMimeData>(f.model()->mimeData({f.model()->index(row, 0)}));
    }

    // A drop at a point of the table's viewport, as the view receives it.
    void dropAt(const QMimeData* data, const QPoint& point) const
    {
        // A scrolling view gets its drag events through the viewport, and the point is in the
        // viewport's coordinates. The events follow the order of a real drag: enter, move, drop.
        QWidget* viewport = f.controller->watcherTableView()->viewport();
        QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
    }

private slots:
    void init()
    {
        // The preferences are prepared before one of them is set, and all of this happens before a
        // test makes its controller.
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        m_server = std::make_unique<TestHttpServer>();
        // The page title matters: a watcher added by address alone is expected to end up as "New
        // page" in the lists below.
        m_server->setRoute("/new", HttpResponse::html("<title>New page</title>new"));
    }

    void cleanup()
    {
        // The sheet is a shared instance and outlives a test. If a check fails while it is open,
        // it must be closed before the controller goes.
        if (auto* sheet = VQEditWatcherController::sharedInstance(); sheet->window())
            sheet->cancelAction();
        // The controller goes before the server, so nothing it still runs loses the server midway.
        f.controller.reset();
        m_server.reset();
    }

    void undoAndRedoRestoreTheList_data()
    {
        // The first column picks a branch in the test below, the second gives the titles that the
        // branch must leave. Every row starts from a, b, c, d, e.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("titlesAfter");
        QTest::newRow("delete one") << "delete one" << QStringList{"a", "c", "d", "e"};
        QTest::newRow("delete several, one step") << "delete several" << QStringList{"a", "c", "e"};
        QTest::newRow("move down with Alt+Down")
            << "alt down" << QStringList{"b", "a", "c", "d", "e"};
        QTest::newRow("move up") << "move up" << QStringList{"a", "b", "c", "e", "d"};
        QTest::newRow("drag a row down") << "drag" << QStringList{"b", "c", "a", "d", "e"};
        QTest::newRow("edit through the sheet")
            << "edit" << QStringList{"a", "edited", "c", "d", "e"};
        // Two addresses dropped at row 2 land between "b" and "c".
        QTest::newRow("drop of addresses")
            << "drop text" << QStringList{"a", "b", "New page", "New page", "c", "d", "e"};
        // An address from the service goes to the top of the list, while one from the sheet, in
        // the next row, goes to the end.
        QTest::newRow("service addition")
            << "service" << QStringList{"New page", "a", "b", "c", "d", "e"};
        QTest::newRow("new watcher") << "new" << QStringList{"a", "b", "c", "d", "e", "New page"};
    }

    void undoAndRedoRestoreTheList()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, titlesAfter);
        // The statuses differ between watchers, so a snapshot also reveals a status that undo lost
        // or gave to the wrong row.
        QVERIFY(f.make({watcher(QStringLiteral("a"), VQWatcher::StatusUpdated),
                        watcher(QStringLiteral("b")),
                        watcher(QStringLiteral("c"), VQWatcher::StatusUpdated),
                        watcher(QStringLiteral("d")), watcher(QStringLiteral("e"))}));
        // Saving first makes the stored list equal to the one in the window, a known start for the
        // later comparisons.
        QVERIFY(f.controller->saveNow());
        const QStringList before = listState();
        QCOMPARE(storedState(), before);
        QUndoStack* undo = f.controller->undoStack();
        // Filling the list and saving it must not count as steps to undo.
        QVERIFY(!undo->canUndo());
        const QString address = m_server->url("/new");

        if (change == "delete one") {
            f.select(1);
            // The menu item is enabled only by validation after the selection, and a disabled
            // action ignores trigger().
            f.controller->validateUserInterfaceItems();
            menuItem("deleteWatcherAction")->trigger();
        } else if (change == "delete several") {
            selectRows({1, 3});
            f.controller->deleteWatcherAction();
        } else if (change == "alt down") {
            f.select(0);
            f.controller->validateUserInterfaceItems();
            // The key is sent to the table, where a user has the focus, so this covers the
            // shortcut as well as the command.
            QTest::keyClick(f.controller->watcherTableView(), Qt::Key_Down, Qt::AltModifier);
        } else if (change == "move up") {
            f.select(4);
            f.controller->validateUserInterfaceItems();
            menuItem("moveUpAction")->trigger();
        } else if (change == "drag") {
            const std::unique_ptr<QMimeData> data = dragRow(0);
            // The drop row counts positions with the dragged row still in place. Dropping "a"
            // before row 3, which is "d", gives b, c, a, d, e.
            QVERIFY(f.model()->dropMimeData(data.get(), Qt::CopyAction, 3, 0, {}));
        } else if (change == "edit") {
            f.select(1);
            f.controller->editWatcherAction();
            auto* sheet = VQEditWatcherController::sharedInstance();
            sheet->urlTextField()->setText(QStringLiteral("http://edited.test/"));
            sheet->titleTextField()->setText(QStringLiteral("edited"));
            // OK is called directly, with address and title both replaced, so undo has two fields
            // to bring back.
            sheet->okAction();
        } else if (change == "drop text") {
            QMimeData data;
            // The queries make two distinct addresses, one to a line. Both lead to the same page,
            // so both watchers get the same title.
            data.setText(address + QStringLiteral("?1\n") + address + QStringLiteral("?2\n"));
            QVERIFY(f.model()->dropMimeData(&data, Qt::CopyAction, 2, 0, {}));
        } else if (change == "service") {
            // The call returns how many watchers it added.
            QCOMPARE(f.controller->serviceAddURL(address), 1);
        } else if (change == "new") {
            f.controller->newWatcherAction();
            auto* sheet = VQEditWatcherController::sharedInstance();
            // No title is typed, so it has to come from the page once the check has run.
            sheet->urlTextField()->setText(address);
            sheet->okAction();
        }
        // An added watcher gets its title and status from a check. Without waiting, the snapshot
        // below could catch it half done and differ from a later one.
        settle();
        QCOMPARE(f.titles(), titlesAfter);
        const QStringList after = listState();
        // Deleting two rows or dropping two addresses is one step, and the results of the checks
        // add none.
        QCOMPARE(undo->count(), 1);

        // Undo gives back the list exactly, in the window and in the file.
        menuItem("undoAction")->trigger();
        // The snapshot holds address, title and status, so undo must restore more than the order
        // of the rows.
        QCOMPARE(listState(), before);
        // The undone list is saved explicitly, because storedState() reads only what has been
        // stored.
        QVERIFY(f.controller->saveNow());
        QCOMPARE(storedState(), before);

        // Redo makes the change again.
        menuItem("redoAction")->trigger();
        // There is no wait for a check here. Redo must itself bring back the title and status that
        // the first check had found.
        QCOMPARE(listState(), after);
        QVERIFY(f.controller->saveNow());
        QCOMPARE(storedState(), after);
    }

    // The Undo item changes its text and enabled state with the stack, so one pointer to it serves
    // the whole test.
    void editMenuNamesTheStep()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        QAction* undo = menuItem("undoAction");
        QVERIFY(undo);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        f.select(0);
        f.controller->deleteWatcherAction();
        QVERIFY(undo->isEnabled());
        // The ampersand marks the menu's access key. The rest names the step that would be taken
        // back.
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete Watcher"));
        // Ctrl+Z in the window takes it back.
        QTest::keyClick(f.controller->watcherTableView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.titles(), (QStringList{"a", "b"}));
    }

    // Like the edit and delete they take back, Undo and Redo wait for the check to end.
    void undoAndRedoWaitForTheCheck()
    {
        TestHttpServer server;
        HttpResponse stall;
        // A request that gets no answer keeps the check running until the test stops it, which
        // leaves time to try the commands.
        stall.neverAnswer = true;
        server.setRoute("/slow", stall);
        auto slow = std::make_shared<VQWatcher>(server.url(QStringLiteral("/slow")),
                                                QStringLiteral("slow"));
        QVERIFY(f.make({slow, watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        QAction* undo = menuItem("undoAction");
        QAction* redo = menuItem("redoAction");
        // "b" goes first, then "a". One undo brings "a" back, so the stack has a step on either
        // side and both commands start out enabled.
        f.select(2);
        f.controller->deleteWatcherAction();
        f.select(1);
        f.controller->deleteWatcherAction();
        undo->trigger();
        QCOMPARE(f.titles(), (QStringList{"slow", "a"}));
        QVERIFY(undo->isEnabled());
        QVERIFY(redo->isEnabled());

        f.controller->checkNowAction();
        // The check starts and the menu items follow in their own time, so these conditions are
        // waited for instead of tested once.
        QTRY_VERIFY(f.controller->currentlyChecking());
        QTRY_VERIFY(!undo->isEnabled());
        // No waiting here: Redo must already be off by the time Undo is.
        QVERIFY(!redo->isEnabled());
        // Neither the menu item nor its key takes a step meanwhile.
        undo->trigger();
        redo->trigger();
        QTest::keyClick(f.controller->watcherTableView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.titles(), (QStringList{"slow", "a"}));
        // The same step is still named, so the stack did not move, besides the list staying as it
        // was.
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete Watcher"));

        // Nothing will answer the request, so the check is ended by command, and the commands must
        // come back afterwards.
        f.controller->action(QStringLiteral("stopCheckingAction"))->trigger();
        QTRY_VERIFY(!f.controller->currentlyChecking());
        QTRY_VERIFY(undo->isEnabled());
        QVERIFY(redo->isEnabled());
        // Redo deletes "a" again and leaves "slow". The two undos then bring back "a" and "b", and
        // the stack is at its start with nothing left to undo.
        redo->trigger();
        QCOMPARE(f.titles(), QStringList{"slow"});
        undo->trigger();
        undo->trigger();
        QCOMPARE(f.titles(), (QStringList{"slow", "a", "b"}));
        QVERIFY(!undo->isEnabled());
    }

    void moveCommandsAtTheEdges_data()
    {
        // Each row gives the selected row, the direction, the titles expected afterwards and
        // whether the menu item is enabled. At an edge the titles stay as they were.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("first row up") << 0 << true << QStringList{"a", "b", "c"} << false;
        QTest::newRow("first row down") << 0 << false << QStringList{"b", "a", "c"} << true;
        QTest::newRow("last row down") << 2 << false << QStringList{"a", "b", "c"} << false;
        QTest::newRow("last row up") << 2 << true << QStringList{"a", "c", "b"} << true;
    }

    void moveCommandsAtTheEdges()
    {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QStringList, titles);
        QFETCH(bool, enabled);
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b")),
                        watcher(QStringLiteral("c"))}));
        f.select(row);
        f.controller->validateUserInterfaceItems();
        QAction* item = menuItem(up ? "moveUpAction" : "moveDownAction");
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(item->shortcut(),
                 QKeySequence(up ? Qt::ALT | Qt::Key_Up : Qt::ALT | Qt::Key_Down));
        // The command is called directly and not through the menu item, so at an edge it runs even
        // though the item is disabled. It must then leave the list alone and add no undo step.
        if (up)
            f.controller->moveUpAction();
        else
            f.controller->moveDownAction();
        QCOMPARE(f.titles(), titles);
        QCOMPARE(f.controller->undoStack()->count(), enabled ? 1 : 0);
        // The selection follows the moved watcher.
        QCOMPARE(f.titles().at(f.controller->selectedRow()), QStringLiteral("abc").mid(row, 1));
    }

    void halfRowDrop_data()
    {
        QTest::addColumn<bool>("upperHalf");
        QTest::addColumn<QStringList>("titles");
        // "a" is dragged from row 0 onto row 2, which is "c". The upper half puts it before "c",
        // the lower half after it.
        QTest::newRow("upper half: before the row") << true << QStringList{"b", "a", "c", "d"};
        QTest::newRow("lower half: after the row") << false << QStringList{"b", "c", "a", "d"};
    }

    void halfRowDrop()
    {
        QFETCH(bool, upperHalf);
        QFETCH(QStringList, titles);
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b")),
                        watcher(QStringLiteral("c")), watcher(QStringLiteral("d"))}));
        QTableView* table = f.controller->watcherTableView();
        const QRect rect = table->visualRect(f.model()->index(2, 1));
        // With 8 pixels or more, a third of the height is at least 2, enough to keep the point off
        // the border. In a row 30 pixels high the two points lie 10 pixels inside the top and
        // bottom edges.
        QVERIFY(rect.height() >= 8);
        // Well inside the half, away from the thin strip at the border.
        const QPoint point(rect.center().x(), upperHalf ? rect.top() + rect.height() / 3
                                                        : rect.bottom() - rect.height() / 3);
        const std::unique_ptr<QMimeData> data = dragRow(0);
        dropAt(data.get(), point);
        QCOMPARE(f.titles(), titles);
    }

    // A drag from another application (a text editor moving its selection) is taken as a
    // copy, so the editor keeps its text; one that offers no copy is refused.
    void externalDropsAreCopies_data()
    {
        // The flags travel through the table as plain numbers and are turned back into Qt flags in
        // the test.
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("taken");
        QTest::newRow("move proposed, copy offered")
            << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::ShiftModifier) << true;
        QTest::newRow("copy proposed")
            << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::ControlModifier) << true;
        QTest::newRow("only a move offered") << int(Qt::MoveAction) << int(Qt::NoModifier) << false;
    }

    void externalDropsAreCopies()
    {
        QFETCH(int, offered);
        QFETCH(int, modifiers);
        QFETCH(bool, taken);
        QVERIFY(f.make({watcher(QStringLiteral("a"))}));
        QTableView* table = f.controller->watcherTableView();
        QWidget* viewport = table->viewport();
        const QRect rect = table->visualRect(f.model()->index(0, 1));
        // The point is near the lower edge of the only row, so the drop falls on the list's last
        // row and not on the empty area below.
        const QPoint point(rect.center().x(), rect.bottom() - 1);
        QMimeData data;
        data.setText(m_server->url(QStringLiteral("/new")) + QLatin1Char('\n'));
        const auto actions = Qt::DropActions(offered);
        const auto keys = Qt::KeyboardModifiers(modifiers);

        // The event works out the proposed action from the offered actions and the keys: Shift
        // proposes a move, Ctrl a copy.
        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        QDragMoveEvent move(point, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &move);
        QCOMPARE(move.isAccepted(), taken);
        // The action is compared only for an accepted drag. With Shift held it must have been
        // changed from move to copy.
        if (taken)
            QCOMPARE(move.dropAction(), Qt::CopyAction);
        // The drop is a new event that starts from the proposed action again, so the choice of a
        // copy has to be made once more here.
        QDropEvent drop(point, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.isAccepted(), taken);
        if (taken)
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // A taken address starts a check against the local server, which has to end before the
        // count and the cleanup.
        settle();
        // One watcher was there at the start, and the text holds one address, so an accepted drop
        // makes two.
        QCOMPARE(f.titles().size(), taken ? 2 : 1);
    }
};

VQ_TEST_MAIN_WIDGETS(TestWatcherListCommands)
#include "moc_ControllerFixture.cpp"
#include "tst_VQWatcherListCommands.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application controller on the offscreen platform: start-up, status texts, the check
// cycle against the local HTTP server, the badge, attention requests and termination.

#include "shell/VQAppController.h"

#include "engine/VQFileManagement.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "platform/NamedImages.h"
#include "shell/VQDockStatusItem.h"
#include "shell/VQEditWatcherController.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using vqtest::HttpRequest;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Every page gets the title "t", which additionsWaitForTheRunningCycle later expects as a
// watcher's name. The text only changes the body, so two calls with the same text give identical
// bytes, and those bytes can be stored beforehand as "already seen" content.
QByteArray page(const QByteArray& text)
{
    return "<html><head><title>t</title></head><body><p>" + text + "</p></body></html>";
}

} // namespace

// Qt Test runs the private slots as tests, once per data row where a _data slot exists, with init
// and cleanup around each run. A test fills the server's routes, puts watchers in the list with
// setList, starts a cycle and then waits for the controller's signals. The preferences are static
// and outlive a controller, so a test that changes one not set by init has to put it back.
class TestVQAppController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_server = std::make_unique<TestHttpServer>();
        m_controller = std::make_unique<VQAppController>();
        // Without a handler of its own the test could not close the window and go on; here
        // termination only raises a counter. The lambda captures the fixture, which outlives the
        // controller.
        m_controller->setTerminationHandler([this] { ++m_terminations; });
        QVERIFY(m_controller->loadMainInterface());
        // The plain check compares the page as fetched.
        VQPreferences::setCheckingMechanismPref(2);
        // Other tests set these two to different values, for example 7 for the animation or 0 for
        // badging, so each run starts again from 1 and 1.
        VQPreferences::setIconAnimationPref(1);
        VQPreferences::setIconBadgingPref(1);
        // With no delay a scheduled save follows almost at once, so tests can wait for listSaved,
        // or for its absence, in milliseconds. saveIsDebounced sets its own delay.
        m_controller->setSaveDelay(0);
        // Reset last, so that nothing counted while the previous controller went down or this one
        // loaded reaches the test.
        m_terminations = 0;
    }

    void cleanup()
    {
        // The controller goes first, because a check still under way may be talking to the server.
        m_controller.reset();
        m_server.reset();
    }

    // Checks the state right after loadMainInterface, before any cycle: the text is the bare
    // "Idle" without a forecast, because the forecast appears only when the status text is next
    // updated.
    void startupShowsIdleAndStartsBothTimers()
    {
        QCOMPARE(m_controller->statusTextField()->text(), QStringLiteral("Idle"));
        QVERIFY(!m_controller->statusProgressIndicator()->isVisible());
        QVERIFY(m_controller->statusTimer()->isActive());
        QCOMPARE(m_controller->statusTimer()->interval(), 60000);
        QVERIFY(m_controller->checkingTimer()->isActive());
        // This relies on the frequency preference being 30 minutes when the controller loads,
        // which is why the tests that change it set it back to 30.
        QCOMPARE(m_controller->checkingTimer()->interval(), 30 * 60 * 1000);
        QVERIFY(!m_controller->currentlyChecking());
        QVERIFY(m_controller->dockStatusItem()->isHidden());

        // A new frequency restarts the period from now.
        VQPreferences::setCheckingFrequencyPref(60);
        m_controller->scheduleCheckingTimer();
        QCOMPARE(m_controller->checkingTimer()->interval(), 60 * 60 * 1000);
        // One minute of slack is allowed: of 3,600,000 ms more than 3,540,000 must remain. A timer
        // that had kept its old period could have at most 30 minutes left.
        QVERIFY(m_controller->checkingTimer()->remainingTime() > 59 * 60 * 1000);
        // init does not touch this preference; left at 60, it would make the next controller start
        // with an hour's period.
        VQPreferences::setCheckingFrequencyPref(30);
    }

    // The window, not only standard error, says that the list could not be read and where the
    // file went; the file is kept as it was.
    void anUnreadableListIsToldInTheWindow()
    {
        // The first controller has to be gone before its list file is overwritten, since a save by
        // it would replace the damaged content that the second one must find.
        m_controller.reset();
        const QString path =
            VQFileManagement::pathInApplicationFolderForFile(VQWatchersWorker::fileName());
        {
            // The inner block closes the file, so the text is flushed to disk before the new
            // controller reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a watcher list");
        }
        m_controller = std::make_unique<VQAppController>();
        // The handler set in init belonged to the controller just destroyed, so each new one needs
        // its own.
        m_controller->setTerminationHandler([] {});
        QVERIFY(m_controller->loadMainInterface());
        m_controller->window()->show();
        const QString movedTo = m_controller->watchersWorker()->unreadableMovedTo();
        QVERIFY(!movedTo.isEmpty());
        {
            // The moved file must hold the same bytes as were written above, so that a user can
            // still rescue a damaged list.
            QFile moved(movedTo);
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), QByteArray("not a watcher list"));
        }
        QVERIFY2(m_controller->statusTextField()->text().contains(movedTo),
                 qPrintable(m_controller->statusTextField()->text()));
        QMessageBox* box = nullptr;
        // The message may only appear once the event loop runs, so the search by object name is
        // repeated until it succeeds. The assignment inside the condition keeps the box for the
        // checks below.
        QTRY_VERIFY((box = m_controller->window()->findChild<QMessageBox*>(
                         QStringLiteral("unreadableListMessage"))) &&
                    box->isVisible());
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QVERIFY(box->informativeText().contains(path));
        QVERIFY(box->informativeText().contains(movedTo));
        // The window stays usable behind the message.
        QVERIFY(!box->isModal() || box->windowModality() != Qt::ApplicationModal);
        box->accept();
        // The application folder is shared by the tests, so the file set aside must not stay
        // behind.
        QFile::remove(movedTo);

        // A readable list says nothing of the kind.
        m_controller.reset();
        m_controller = std::make_unique<VQAppController>();
        m_controller->setTerminationHandler([] {});
        QVERIFY(m_controller->loadMainInterface());
        // Lets a message that is merely queued appear before its absence is checked; otherwise the
        // check could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!m_controller->window()->findChild<QMessageBox*>(
            QStringLiteral("unreadableListMessage")));
        QCOMPARE(m_controller->statusTextField()->text(), QStringLiteral("Idle"));
    }

    // Frequencies from a hand-edited or damaged store: no int wrap, no negative timer, no
    // timer firing without pause.
    void checkingPeriodIsClamped_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("periodMs");
        // A week is 604,800,000 ms, which still fits the int interval of a QTimer. The 64-bit type
        // keeps the expected values free of the overflow under test.
        const qint64 week = qint64(7) * 24 * 60 * 60 * 1000;
        // 106,157,275 minutes are 6,369,436,500,000 ms. That is 32 more than 1,483 times 2^32, so
        // 32-bit arithmetic would leave a timer firing every 32 ms.
        QTest::newRow("106,157,275 minutes (wrapped to 32 ms)") << 106157275 << week;
        // 35,792 minutes are 2,147,520,000 ms, just above the int maximum of 2,147,483,647, so a
        // 32-bit product would come out negative.
        QTest::newRow("35,792 minutes (wrapped below zero)") << 35792 << week;
        // 7 times 24 times 60 is 10,080: the upper bound itself, which passes through unchanged.
        QTest::newRow("a week") << 10080 << week;
        QTest::newRow("one day as offered") << 1440 << qint64(24) * 60 * 60 * 1000;
        // Zero and negative values are raised to the lower bound of one minute.
        QTest::newRow("zero") << 0 << qint64(60 * 1000);
        QTest::newRow("negative") << -5 << qint64(60 * 1000);
    }

    void checkingPeriodIsClamped()
    {
        QFETCH(int, minutes);
        QFETCH(qint64, periodMs);
        VQPreferences::setCheckingFrequencyPref(minutes);
        m_controller->scheduleCheckingTimer();
        // Put back before the first check, because a failing QCOMPARE leaves the function at once
        // and would pass the odd value on to later tests. The timer has already taken it up in
        // scheduleCheckingTimer.
        VQPreferences::setCheckingFrequencyPref(30);
        QCOMPARE(qint64(m_controller->checkingTimer()->interval()), periodMs);
        QVERIFY(m_controller->checkingTimer()->isActive());
        QVERIFY(m_controller->checkingTimer()->remainingTime() > periodMs - 60 * 1000);
        m_controller->updateStatusText();
        // The timer has been running for some milliseconds, so the whole seconds left are one
        // fewer than the period: 60,000 ms gives 59, and a week gives 604,799.
        QCOMPARE(m_controller->statusTextField()->text(),
                 VQAppController::statusTextForRemainingSeconds(periodMs / 1000 - 1));
    }

    // The tag is read from a dynamic property. A missing property reads as 0 through toInt, so the
    // rows with 0 also cover commands that carry no tag.
    void mainWindowHoldsTableAndTaggedCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tag");
        QTest::newRow("new") << QStringLiteral("newWatcherAction") << 0;
        QTest::newRow("edit") << QStringLiteral("editWatcherAction") << 6002;
        QTest::newRow("delete") << QStringLiteral("deleteWatcherAction") << 6004;
        QTest::newRow("open page") << QStringLiteral("launchURLAction") << 6003;
        QTest::newRow("open updated") << QStringLiteral("launchAllNewURLsAction") << 0;
        QTest::newRow("clear highlights") << QStringLiteral("clearAllHightlights") << 0;
        QTest::newRow("web site") << QStringLiteral("visitWebSiteAction") << 0;
        QTest::newRow("preferences") << QStringLiteral("displayPreferencesAction") << 0;
        QTest::newRow("check now") << QStringLiteral("checkNowAction") << 6010;
    }

    void mainWindowHoldsTableAndTaggedCommands()
    {
        QFETCH(QString, name);
        QFETCH(int, tag);
        QAction* item = m_controller->action(name);
        // Checked before the first use of the pointer; the message names the command that could
        // not be found.
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(item->property("tag").toInt(), tag);
        QVERIFY(m_controller->window()->menuBar() != nullptr);
        QVERIFY(!item->associatedObjects().isEmpty()); // it sits in a menu
        QAbstractItemModel* model = m_controller->watcherTableView()->model();
        QVERIFY(model);
        QCOMPARE(model->columnCount(), 3);
    }

    // The rows sit on both sides of each limit. Below 120 seconds the text says one minute, up to
    // 7,199 it counts whole minutes, and from 7,200 whole hours. Both round down: 1,799 / 60 gives
    // 29, and 10,799 / 3,600 gives 2.
    void statusTextByRemainingTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        const QString oneMinute = QStringLiteral("Idle. Next check in about one minute");
        QTest::newRow("0") << qint64(0) << oneMinute;
        QTest::newRow("119") << qint64(119) << oneMinute;
        QTest::newRow("120") << qint64(120)
                             << QStringLiteral("Idle. Next check in about 2 minutes");
        QTest::newRow("1799") << qint64(1799)
                              << QStringLiteral("Idle. Next check in about 29 minutes");
        QTest::newRow("7199") << qint64(7199)
                              << QStringLiteral("Idle. Next check in about 119 minutes");
        QTest::newRow("7200") << qint64(7200)
                              << QStringLiteral("Idle. Next check in about 2 hours");
        QTest::newRow("10799") << qint64(10799)
                               << QStringLiteral("Idle. Next check in about 2 hours");
        QTest::newRow("10800") << qint64(10800)
                               << QStringLiteral("Idle. Next check in about 3 hours");
    }

    void statusTextByRemainingTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The injected source stands in for the timer, so no test has to wait for hours. It
        // captures the number by value, because the controller keeps the function beyond the end
        // of this test.
        m_controller->setRemainingTimeSource([seconds] { return seconds; });
        m_controller->updateStatusText();
        QCOMPARE(m_controller->statusTextField()->text(), text);
    }

    void statusTimerReadsTheCheckingTimer()
    {
        // Without an injected source: just under 30 minutes remain right after start.
        m_controller->updateStatusText();
        // Slightly less than 1,800,000 ms remain, which is 1,799 whole seconds, and 1,799 / 60
        // rounds down to 29.
        QCOMPARE(m_controller->statusTextField()->text(),
                 QStringLiteral("Idle. Next check in about 29 minutes"));
    }

    void checkNowTwiceRunsOneCycle()
    {
        // The 200 ms answer keeps the first cycle open, so the second request is certain to meet a
        // running one.
        m_server->setRoute("/slow", slow(page("slow"), 200));
        setList({watcher("/slow", "Slow")});
        QSignalSpy started(m_controller.get(), &VQAppController::checkCycleStarted);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->checkNowAction();
        m_controller->checkNowAction();
        // The state must already be set when checkNowAction returns; that is what lets the second
        // call see the running cycle.
        QVERIFY(m_controller->currentlyChecking());
        QVERIFY(finished.wait(10000));
        // Gives a second cycle, had one been queued behind the first, time to start and be counted
        // below.
        QTest::qWait(50);
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(!m_controller->currentlyChecking());

        // Once the cycle has ended, the next request runs a new one.
        m_controller->checkNowAction();
        QVERIFY(finished.wait(10000));
        QCOMPARE(started.size(), 2);
    }

    // Follows one full cycle through its outputs: status texts, badge, attention requests, icon,
    // table labels and the saved list.
    void cycleWithTwoChangesBadgesAndRequestsAttention()
    {
        m_server->setRoute("/a", HttpResponse::html(page("a")));
        m_server->setRoute("/b", HttpResponse::html(page("b")));
        m_server->setRoute("/c", HttpResponse::html(page("c")));
        VQWatcherPtr unchanged = watcher("/b", "Bee");
        // Holding the same content as the server will send makes this the one unchanged watcher.
        // The other two have no stored content, and their first fetch counts as a change, hence
        // the 2 below.
        unchanged->setLastContent(QString::fromUtf8(page("b")));
        // The third watcher has no title, so its status text is "Checking " with nothing after it.
        setList({watcher("/a", "Ay"), unchanged, watcher("/c", QString())});

        QStringList texts;
        QList<int> requestsAtText;
        // Notes the server's request count along with each text. Counts of 0, 1 and 2 for the
        // three "Checking" texts show that each one came before its own request.
        connect(m_controller.get(), &VQAppController::statusTextChanged, this,
                [&](const QString& text) {
                    texts << text;
                    requestsAtText << m_server->requestCount();
                });
        QSignalSpy badge(m_controller.get(), &VQAppController::dockStatusUpdated);
        QSignalSpy attention(m_controller.get(), &VQAppController::attentionRequested);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        QSignalSpy saved(m_controller.get(), &VQAppController::listSaved);

        m_controller->checkNowAction();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 2);

        // Each "Checking" text is up before its fetch starts; the end shows " ", then "Idle"
        // with the two pages whose first content was found counted as new.
        QCOMPARE(texts, QStringList({QStringLiteral("Checking Ay"), QStringLiteral("Checking Bee"),
                                     QStringLiteral("Checking "), QStringLiteral(" "),
                                     QStringLiteral("Idle. 2 new page(s).")}));
        QCOMPARE(requestsAtText.mid(0, 3), QList<int>({0, 1, 2}));
        QCOMPARE(m_controller->statusTextField()->text(), QStringLiteral("Idle. 2 new page(s)."));
        QVERIFY(!m_controller->statusProgressIndicator()->isVisible());

        // The badge is refreshed at each change found, first to 1 and then to 2, and not once at
        // the end of the cycle.
        QCOMPARE(badge.size(), 2);
        QCOMPARE(badge.at(0).first().toInt(), 1);
        QCOMPARE(badge.at(1).first().toInt(), 2);
        QCOMPARE(attention.size(), 2);
        // The signal carries the animation preference, which init set to 1; it is not a count of
        // pages.
        QCOMPARE(attention.at(0).first().toInt(), 1);
        QVERIFY(!m_controller->dockStatusItem()->isHidden());
        QCOMPARE(m_controller->dockStatusItem()->count(), 2u);

        // The badge artwork is drawn into the bottom-right corner of the application icon.
        const QImage composed = VQDockStatusItem::lastComposedIcon();
        QVERIFY(!composed.isNull());
        // The plain icon may be missing, so the optional is tested before it is read. It serves as
        // the reference for the comparisons below.
        const std::optional<QImage> plain =
            platform::namedImage(VQDockStatusItem::applicationIconName());
        QVERIFY(plain);
        const QImage plainIcon = *plain;
        QCOMPARE(composed.size(), plainIcon.size());
        QVERIFY(composed != plainIcon);
        // Samples a point 8 pixels from the right edge and 14 from the bottom, which must be
        // clearly red. The point at 8, 8 in the opposite corner must still match the plain icon,
        // so the badge has not covered the whole image.
        const QColor corner = composed.pixelColor(composed.width() - 8, composed.height() - 14);
        QVERIFY2(corner.red() > 180 && corner.green() < 160, qPrintable(corner.name()));
        QCOMPARE(composed.pixelColor(8, 8), plainIcon.pixelColor(8, 8));

        // Column 0 shows the row number counted from 1, and an updated row has it between two
        // bullets. Row 1 is the unchanged watcher and shows the bare number.
        QCOMPARE(rowText(0, 0), QStringLiteral("\u20221\u2022"));
        QCOMPARE(rowText(1, 0), QStringLiteral("2"));

        // The list with the changes is written without waiting for the end of the run.
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(saved.first().first().toBool());
        QVERIFY(QFileInfo::exists(
            VQFileManagement::pathInApplicationFolderForFile(VQWatchersWorker::fileName())));
    }

    void selectionAndScrollSurviveACheck_data()
    {
        // Rows 40 and below are in view, row 40 is selected; the cycle changes one row.
        QTest::addColumn<int>("changedRow");
        QTest::addColumn<int>("updatedBefore"); // a row already marked updated, or -1
        QTest::addColumn<bool>("scrolls");
        // Row 42 is visible below row 40, so the table stays. Row 75 is out of view and makes the
        // table scroll to it, unless another updated row, here 41, is already in view.
        QTest::newRow("changed row in view") << 42 << -1 << false;
        QTest::newRow("changed row out of view") << 75 << -1 << true;
        QTest::newRow("another updated row in view") << 75 << 41 << false;
    }

    void selectionAndScrollSurviveACheck()
    {
        QFETCH(int, changedRow);
        QFETCH(int, updatedBefore);
        QFETCH(bool, scrolls);
        QList<VQWatcherPtr> watchers;
        for (int i = 0; i < 80; ++i) {
            const QByteArray path = "/p" + QByteArray::number(i);
            m_server->setRoute(path, HttpResponse::html(page(path)));
            VQWatcherPtr w = watcher(path, QStringLiteral("P%1").arg(i));
            // Every watcher but one already holds the content the server will send, so the cycle
            // finds exactly one change, in changedRow.
            if (i != changedRow)
                w->setLastContent(QString::fromUtf8(page(path)));
            // This mark comes from before the cycle; it must neither add to the number of changes
            // nor cause a second row to be reported.
            if (i == updatedBefore)
                w->setStatus(VQWatcher::StatusUpdated);
            watchers << w;
        }
        setList(watchers);
        // A fixed, small window makes sure that not all 80 rows fit, so that row 75 lies outside
        // the view when row 40 is at the top. The checks before the cycle confirm both.
        m_controller->window()->resize(600, 400);
        m_controller->window()->show();
        // Scroll positions and row rectangles are only meaningful once the window has been laid
        // out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_controller->window()));
        QTableView* table = m_controller->watcherTableView();
        table->selectRow(40);
        table->scrollTo(table->model()->index(40, 0), QAbstractItemView::PositionAtTop);
        const int scrolled = table->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        QVERIFY(
            !table->viewport()->rect().intersects(table->visualRect(table->model()->index(75, 0))));
        // The spies are created after setList and the scrolling, so they count only what the cycle
        // itself does to the model.
        QSignalSpy reset(table->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(table->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);

        m_controller->checkNowAction();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toInt(), 1);
        // Only the changed row was reported, and the selection did not move.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top-left index, which names the changed row. A
        // model reset would have cleared the selection and the view's position.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), changedRow);
        QCOMPARE(m_controller->selectedRow(), 40);
        QCOMPARE(rowText(changedRow, 0), QStringLiteral("\u2022%1\u2022").arg(changedRow + 1));
        if (scrolls) {
            QVERIFY(table->viewport()->rect().intersects(
                table->visualRect(table->model()->index(changedRow, 0))));
        } else {
            QCOMPARE(table->verticalScrollBar()->value(), scrolled);
        }
    }

    void newWatcherIsCheckedAtOnce_data()
    {
        QTest::addColumn<QString>("typedTitle");
        QTest::addColumn<QString>("title");
        // An empty title field lets the first check name the watcher after its page. The line
        // break and space inside the page's title come out as one space.
        QTest::newRow("no title: the page's") << ""
                                              << "Fresh page";
        QTest::newRow("a typed title stays") << "Mine"
                                             << "Mine";
    }

    void newWatcherIsCheckedAtOnce()
    {
        QFETCH(QString, typedTitle);
        QFETCH(QString, title);
        m_server->setRoute("/fresh",
                           HttpResponse::html("<html><head><title>Fresh\n page</title></head>"
                                              "<body>fresh</body></html>"));
        setList({});
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->newWatcherAction();
        auto* sheet = VQEditWatcherController::sharedInstance();
        QVERIFY(sheet->window()->isVisible());
        // Typed without the scheme, as users do; the sheet puts "http://" in front.
        sheet->urlTextField()->setText(m_server->url("/fresh").mid(7));
        sheet->titleTextField()->setText(typedTitle);
        // Setting a field's text from code does not send the signal for finished editing, so the
        // step that completes the address is called directly before the sheet is accepted.
        sheet->normalizeURL();
        sheet->okAction();
        QVERIFY(finished.wait(10000));
        // Exactly one request, though the test never calls checkNowAction: accepting the sheet is
        // enough to check the new watcher.
        QCOMPARE(m_server->requestedTargets(), QList<QByteArray>{"/fresh"});
        VQWatchersWorker* worker = m_controller->watchersWorker();
        // The list is read under the worker's lock, as everywhere in these tests, because check
        // cycles and saves use the same list.
        const std::lock_guard guard(worker->lock());
        QCOMPARE(worker->watchersCount(), 1);
        QCOMPARE(worker->watcherAtIndex(0)->title(), title);
        QVERIFY(worker->watcherAtIndex(0)->lastContent().contains(QStringLiteral("fresh")));
    }

    void additionsWaitForTheRunningCycle()
    {
        // Requests are recorded as they arrive; two at once would show as an overlap.
        std::atomic_int open{0};
        std::atomic_bool overlapped{false};
        // The counter goes up on entry and down before the answer, so a value above 1 means a
        // second request came in while the first was inside. The 150 ms make such an overlap
        // likely to show, and also leave time to add a watcher during the first fetch.
        const auto slowPage = [&](const HttpRequest&) {
            if (++open > 1)
                overlapped = true;
            QThread::msleep(150);
            --open;
            return HttpResponse::html(page("slow"));
        };
        for (const char* path : {"/c1", "/c2", "/added"})
            m_server->setHandler(path, slowPage);
        setList({watcher("/c1", "C1"), watcher("/c2", "C2")});
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->checkNowAction();
        // The addition has to fall into the first fetch; once the request has been counted, the
        // cycle is known to be at index 0.
        QTRY_VERIFY(m_server->requestCount() == 1);
        // The new watcher goes in at index 0 and moves C1 to 1 and C2 to 2. The cycle then goes on
        // from index 0 to 1, where it finds C1 again, and ends with C2.
        QCOMPARE(m_controller->serviceAddURL(m_server->url("/added")), 1);
        // Two ends are expected, one from the running cycle and one from the check of the added
        // watcher.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        // The cycle walks by index, so the watcher the addition pushed down is met once more;
        // the new watcher's own check comes after the cycle's end.
        QCOMPARE(m_server->requestedTargets(), (QList<QByteArray>{"/c1", "/c1", "/c2", "/added"}));
        QVERIFY(!overlapped);
        // The added watcher was named after its page at its first check.
        VQWatchersWorker* worker = m_controller->watchersWorker();
        const std::lock_guard guard(worker->lock());
        QCOMPARE(worker->watcherAtIndex(0)->title(), QStringLiteral("t"));
    }

    void checkSelectedChecksOnlyThose()
    {
        for (const char* path : {"/s0", "/s1", "/s2", "/s3"})
            m_server->setRoute(path, HttpResponse::html(page(path)));
        setList({watcher("/s0", "S0"), watcher("/s1", "S1"), watcher("/s2", "S2"),
                 watcher("/s3", "S3")});
        QTableView* table = m_controller->watcherTableView();
        // Row 3 is selected before row 1 on purpose, so that a check in the order of selection
        // would give a different request list.
        table->selectionModel()->select(table->model()->index(3, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        // The enabled state is only brought up to date here, and triggering a disabled action does
        // nothing, so this must come between the selection and the trigger.
        m_controller->validateUserInterfaceItems();
        QAction* item = m_controller->action(QStringLiteral("checkSelectedAction"));
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 2);
        // In list order.
        QCOMPARE(m_server->requestedTargets(), (QList<QByteArray>{"/s1", "/s3"}));
    }

    void stopCheckingDuringAFetchThatNeverAnswers()
    {
        HttpResponse never;
        // This request stays open for good, so only a cancelled fetch can bring the cycle to an
        // end in time.
        never.neverAnswer = true;
        m_server->setRoute("/done", HttpResponse::html(page("done")));
        m_server->setRoute("/never", never);
        m_server->setRoute("/after", HttpResponse::html(page("after")));
        setList({watcher("/done", "Done"), watcher("/never", "Never"), watcher("/after", "After")});
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        QSignalSpy saved(m_controller.get(), &VQAppController::listSaved);
        QAction* stop = m_controller->action(QStringLiteral("stopCheckingAction"));
        m_controller->validateUserInterfaceItems();
        QVERIFY(!stop->isEnabled());
        m_controller->checkNowAction();
        // The second request shows that "/done" has been finished and that the cycle now hangs in
        // "/never", which is the moment to stop it.
        QTRY_VERIFY(m_server->requestCount() == 2);
        m_controller->validateUserInterfaceItems();
        QVERIFY(stop->isEnabled());
        QElapsedTimer clock;
        clock.start();
        stop->trigger();
        QVERIFY(finished.wait(10000));
        QVERIFY2(clock.elapsed() < 10000, "the fetch was cancelled, not waited for");
        QCOMPARE(finished.first().first().toInt(), 1);
        QTRY_VERIFY(!m_controller->currentlyChecking());
        QCOMPARE(m_controller->statusTextField()->text(), QStringLiteral("Idle. 1 new page(s)."));
        QCOMPARE(m_server->requestCount(), 2); // the cycle stopped
        // The finished result is kept, in the list and in the file.
        QTRY_VERIFY(!saved.isEmpty());
        // A separate read-only worker loads the list from the file, so the checks see what was
        // saved and not the controller's memory.
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(reread.lock());
        QCOMPARE(reread.watcherAtIndex(0)->status(), VQWatcher::StatusUpdated);
        // The cancelled fetch leaves its watcher as it was: neither updated nor marked with an
        // error.
        QCOMPARE(reread.watcherAtIndex(1)->status(), VQWatcher::StatusSeen);
        // A later Check Now runs again.
        m_server->setRoute("/never", HttpResponse::html(page("now")));
        m_controller->checkNowAction();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        // Two requests came before the stop, and the new cycle starts from the top and fetches all
        // three, so 2 + 3 = 5.
        QCOMPARE(m_server->requestCount(), 5);
    }

    // An unchanged page and a page answered with 404 both count as no change, so the cycle reports
    // 0 and also leaves the file unwritten.
    void cycleWithoutChangeLeavesBadgeAndAttentionAlone()
    {
        m_server->setRoute("/same", HttpResponse::html(page("same")));
        m_server->setRoute("/gone", HttpResponse::error(404));
        VQWatcherPtr same = watcher("/same", "Same");
        same->setLastContent(QString::fromUtf8(page("same")));
        setList({same, watcher("/gone", "Gone")});
        QSignalSpy badge(m_controller.get(), &VQAppController::dockStatusUpdated);
        QSignalSpy attention(m_controller.get(), &VQAppController::attentionRequested);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        QSignalSpy saved(m_controller.get(), &VQAppController::listSaved);
        m_controller->checkNowAction();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 0);
        // Badge, attention and save could still follow from the event loop; with a save delay of
        // 0, 20 ms are enough for an unwanted one to show.
        QTest::qWait(20);
        QCOMPARE(badge.size(), 0);
        QCOMPARE(attention.size(), 0);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(m_server->requestCount(), 2);
    }

    // Only 1 and 2 lead to a request, and the signal passes that number on. A value outside the
    // known ones, such as 7, acts like 0.
    void attentionFollowsThePreference_data()
    {
        QTest::addColumn<int>("animation");
        QTest::addColumn<int>("requests");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("informational") << 1 << 1;
        QTest::newRow("critical") << 2 << 1;
        QTest::newRow("unknown value") << 7 << 0;
    }

    void attentionFollowsThePreference()
    {
        QFETCH(int, animation);
        QFETCH(int, requests);
        VQPreferences::setIconAnimationPref(animation);
        m_server->setRoute("/a", HttpResponse::html(page("a")));
        setList({watcher("/a", "A")});
        QSignalSpy attention(m_controller.get(), &VQAppController::attentionRequested);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->checkNowAction();
        QVERIFY(finished.wait(10000));
        QCOMPARE(attention.size(), requests);
        // With no request there is no first signal to read, so the argument is compared only when
        // one is expected.
        if (requests)
            QCOMPARE(attention.first().first().toInt(), animation);
    }

    void badgingOffHidesTheBadgeAtTheNextRefresh()
    {
        VQWatcherPtr updated = watcher("/a", "A");
        // The status is set by hand, so the badge can be tested without a check or a server route.
        updated->setStatus(VQWatcher::StatusUpdated);
        setList({updated, watcher("/b", "B")});
        m_controller->updateDockStatus();
        QVERIFY(!m_controller->dockStatusItem()->isHidden());
        QCOMPARE(m_controller->dockStatusItem()->count(), 1u);
        VQPreferences::setIconBadgingPref(0);
        QVERIFY(!m_controller->dockStatusItem()->isHidden()); // the setting alone: no refresh
        m_controller->updateDockStatus();
        QVERIFY(m_controller->dockStatusItem()->isHidden());
        // A hidden badge also forgets its number and goes back to NoCount, not to 0.
        QCOMPARE(m_controller->dockStatusItem()->count(), VQDockStatusItem::NoCount);
    }

    void emptyListOnlyEndsTheCycle()
    {
        setList({});
        QStringList texts;
        connect(m_controller.get(), &VQAppController::statusTextChanged, this,
                [&](const QString& text) { texts << text; });
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->checkNowAction();
        QVERIFY(finished.wait(10000));
        // With nothing to check there is no "Checking" text; the cycle goes straight to its
        // closing texts, and "Idle" comes without a count.
        QCOMPARE(texts, QStringList({QStringLiteral(" "), QStringLiteral("Idle")}));
        QCOMPARE(m_server->requestCount(), 0);
        QCOMPARE(m_controller->watcherTableView()->model()->rowCount(), 0);
    }

    // The parameter is the first index to be removed, and so also the number of watchers left. In
    // both rows only "/first" is requested, since the others are gone before the cycle gets to
    // them.
    void watcherRemovedDuringTheCycle_data()
    {
        QTest::addColumn<int>("removeFrom");
        QTest::addColumn<int>("requests");
        QTest::newRow("the ones after the watcher under check") << 1 << 1;
        QTest::newRow("the watcher under check and the rest") << 0 << 1;
    }

    void watcherRemovedDuringTheCycle()
    {
        QFETCH(int, removeFrom);
        QFETCH(int, requests);
        m_server->setRoute("/first", slow(page("first"), 150));
        m_server->setRoute("/second", HttpResponse::html(page("second")));
        m_server->setRoute("/third", HttpResponse::html(page("third")));
        // Keeping a shared pointer here lets the test read the watcher's status after it has been
        // taken out of the list.
        VQWatcherPtr first = watcher("/first", "First");
        setList({first, watcher("/second", "Second"), watcher("/third", "Third")});
        // This text comes just before the fetch of the first watcher, so the list shrinks while
        // that watcher is the one under check.
        connect(m_controller.get(), &VQAppController::statusTextChanged, this,
                [&](const QString& text) {
                    if (text != QStringLiteral("Checking First"))
                        return;
                    VQWatchersWorker* worker = m_controller->watchersWorker();
                    {
                        // The lock ends with this block, before reloadData is called, so the
                        // reload never runs with the lock still held here.
                        const std::lock_guard guard(worker->lock());
                        // Each removal moves the next watcher down to the same index. From 3
                        // watchers with removeFrom 1, the count goes to 2 and then 1, which leaves
                        // the first.
                        while (worker->watchersCount() > removeFrom)
                            worker->removeWorkerAtIndex(removeFrom);
                    }
                    m_controller->reloadData();
                });
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->checkNowAction();
        QVERIFY(finished.wait(10000));
        QCOMPARE(m_server->requestCount(), requests);
        // The watcher under check was finished even when it left the list.
        QCOMPARE(first->status(), VQWatcher::StatusUpdated);
        QCOMPARE(m_controller->watcherTableView()->model()->rowCount(), removeFrom);
    }

    void quittingDuringASlowFetchCancelsAndSaves()
    {
        HttpResponse never;
        never.neverAnswer = true;
        m_server->setRoute("/never", never);
        m_server->setRoute("/after", HttpResponse::html(page("after")));
        setList({watcher("/never", "Never"), watcher("/after", "After")});
        QSignalSpy texts(m_controller.get(), &VQAppController::statusTextChanged);
        m_controller->checkNowAction();
        // Termination must meet a fetch in progress, so the test waits until the server has the
        // request.
        QTRY_VERIFY(m_server->requestCount() == 1);
        QElapsedTimer clock;
        clock.start();
        m_controller->applicationWillTerminate();
        QVERIFY2(clock.elapsed() < 10000, "the fetch was cancelled, not waited for");
        // The worker is released during termination, so the list must be on disk by the time the
        // call returns; the file is read back below.
        QVERIFY(m_controller->watchersWorker() == nullptr);
        QCOMPARE(m_server->requestCount(), 1); // the cycle stopped

        // The list file holds both watchers.
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        const std::lock_guard guard(reread.lock());
        QCOMPARE(reread.watchersCount(), 2);
        QCOMPARE(reread.watcherAtIndex(1)->title(), QStringLiteral("After"));

        // Later requests and a second termination do nothing.
        m_controller->checkNowAction();
        QVERIFY(!m_controller->currentlyChecking());
        // cleanup still destroys the controller after this, so its destruction must also cope with
        // a termination that has already taken place.
        m_controller->applicationWillTerminate();
    }

    // Closing the main window must reach the termination handler exactly once; the handler from
    // init counts it and the test process keeps running.
    void closingTheWindowEndsTheApplication()
    {
        m_controller->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_controller->window()));
        m_controller->window()->close();
        QCOMPARE(m_terminations, 1);
    }

    void saveIsDebounced()
    {
        // The three calls below come within one delay of 100 ms and must merge into one save. The
        // later wait of 200 ms is twice the delay, so a second save would have been counted.
        m_controller->setSaveDelay(100);
        QSignalSpy saved(m_controller.get(), &VQAppController::listSaved);
        m_controller->scheduleSave();
        m_controller->scheduleSave();
        m_controller->scheduleSave();
        QVERIFY(saved.wait(5000));
        QTest::qWait(200);
        QCOMPARE(saved.size(), 1);
    }

    void savingWhileACycleRuns()
    {
        QList<VQWatcherPtr> watchers;
        for (int i = 0; i < 6; ++i) {
            const QByteArray path = "/p" + QByteArray::number(i);
            // Six answers of 30 ms each keep the cycle going for at least 180 ms, long enough for
            // saves requested every 15 ms to fall between and during the fetches.
            m_server->setRoute(path, slow(page(path), 30));
            watchers << watcher(path, QStringLiteral("P%1").arg(i));
        }
        setList(watchers);
        QSignalSpy saved(m_controller.get(), &VQAppController::listSaved);
        QSignalSpy finished(m_controller.get(), &VQAppController::checkCycleFinished);
        m_controller->checkNowAction();
        // qWait runs the event loop, so the scheduled saves, the fetch results and the end of the
        // cycle are all handled inside this loop.
        while (finished.isEmpty()) {
            m_controller->scheduleSave();
            QTest::qWait(15);
        }
        QTRY_VERIFY(!saved.isEmpty());
        // The last save after the cycle holds every change.
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->dockStatusItem()->count() == 6u, 5000);
        // Saves from the loop may already have been reported, so the next one is recognised by the
        // count going above this value.
        const int before = int(saved.size());
        m_controller->scheduleSave();
        QTRY_VERIFY(saved.size() > before);
        QVERIFY(saved.last().first().toBool());
        // A save that was already being written when the cycle ended reports first and may
        // hold the list of its own start; the one after it holds every change.
        const auto fileHoldsEveryChange = [] {
            VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
            const std::lock_guard guard(reread.lock());
            // The count is tested first, because the loop reads six fixed indexes and an older
            // file need not hold that many.
            if (reread.watchersCount() != 6)
                return false;
            for (int i = 0; i < 6; ++i)
                if (reread.watcherAtIndex(i)->status() != VQWatcher::StatusUpdated)
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fileHoldsEveryChange(), 5000);
    }

private:
    // The address contains the server's own URL, so this can only be called while the server
    // exists. Tests may set content or status on the result before handing it to setList, because
    // the list shares the same object.
    VQWatcherPtr watcher(const QByteArray& path, const QString& title)
    {
        return std::make_shared<VQWatcher>(m_server->url(QString::fromLatin1(path)), title);
    }

    // Builds a normal page whose answer the server holds back for delayMs, which gives a test time
    // to act while the fetch is open.
    static HttpResponse slow(const QByteArray& body, int delayMs)
    {
        HttpResponse response = HttpResponse::html(body);
        response.delayMs = delayMs;
        return response;
    }

    // Replaces the whole list behind the controller's back, without starting a check, then has the
    // table catch up through reloadData. Removing at index 0 empties it, and inserting at the
    // current count appends, so rows keep the order of the argument.
    void setList(const QList<VQWatcherPtr>& watchers)
    {
        VQWatchersWorker* worker = m_controller->watchersWorker();
        {
            const std::lock_guard guard(worker->lock());
            while (worker->watchersCount() > 0)
                worker->removeWorkerAtIndex(0);
            for (const VQWatcherPtr& w : watchers)
                worker->insertWatcher(w, worker->watchersCount());
        }
        m_controller->reloadData();
    }

    // Returns what the table would display for the cell, since data is called with its default
    // display role. Tests use it to see the bullets around updated rows.
    QString rowText(int row, int column) const
    {
        QAbstractItemModel* model = m_controller->watcherTableView()->model();
        return model->data(model->index(row, column)).toString();
    }

    // Declared before the controller, so that it is destroyed after it even without cleanup;
    // members go in reverse order.
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<VQAppController> m_controller;
    int m_terminations = 0;
};

// The test class is declared in a source file, so the code moc generates for its Q_OBJECT has to
// be included here, after the class.
VQ_TEST_MAIN_WIDGETS(TestVQAppController)
#include "tst_VQAppController.moc"

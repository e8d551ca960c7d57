// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ControllerFixture.h"

#include "shell/VQApplicationService.h"
#include "shell/VQEditWatcherController.h"
#include "shell/VQPreferencesPanel.h"
#include "shell/VQToolbar.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"
#include "engine/VQListLimits.h"
#include "engine/VQPreferences.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

using namespace vqtest;

class TestAppControllerCommands : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs every test function on the same object, so this fixture carries over from one
    // to the next and relies on cleanup() to drop its controller.
    ControllerFixture f;

    // Actions are found by name at run time. The compiler cannot notice a renamed action, so the
    // strings in this class have to be changed together with the controller's names.
    QAction* menuItem(const char* name) const
    {
        return f.controller->action(QString::fromLatin1(name));
    }

    // The badge count of the last refresh, or -1 when none came.
    static int lastBadge(const QSignalSpy& spy)
    {
        // The count is the signal's first argument. Using -1 for "no signal" keeps that case apart
        // from a real count of 0, which several tests expect.
        return spy.isEmpty() ? -1 : spy.last().first().toInt();
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so it has run
    // by the time a controller is built.
    void init() { VQPreferences::checkVersionAndPref(); }
    // Runs after failed tests too, where a QVERIFY returned early and may have left the sheet
    // open. The sheet's window is a child of the controller's window, so it is cancelled while
    // both still exist.
    void cleanup()
    {
        // window() can be null as long as the sheet has not been shown.
        if (auto* sheet = VQEditWatcherController::sharedInstance(); sheet->window())
            sheet->cancelAction();
        f.controller.reset();
    }

    // Row 0 is selected first, so the test can tell appending from inserting next to the
    // selection: the new watcher must land at row 2 and take the selection with it.
    void newWatcherAppendsSelectsAndEdits()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        f.select(0);
        menuItem("newWatcherAction")->trigger();
        QCOMPARE(f.titles(), (QStringList{"a", "b", ""}));
        QCOMPARE(f.controller->selectedRow(), 2);
        auto* sheet = VQEditWatcherController::sharedInstance();
        QVERIFY(sheet->window()->isVisible());
        // This compares pointers: the sheet edits the very object that is in the list, not a copy
        // of it.
        QCOMPARE(sheet->watcher(), f.at(2));
        QCOMPARE(sheet->urlTextField()->text(), QString());
        QCOMPARE(sheet->titleTextField()->text(), QString());
        // Cancelling keeps the empty watcher, and it is saved.
        sheet->cancelAction();
        QCOMPARE(f.titles().size(), 3);
        // The save comes from the event loop, which QTRY_VERIFY keeps running while it waits. A
        // plain QVERIFY here would look too early.
        QTRY_VERIFY(!saved.isEmpty());
        QCOMPARE(ControllerFixture::storedTitles(), (QStringList{"a", "b", ""}));
    }

    // Covers the whole path of an edit: menu action, sheet fields, OK button, watcher, table cell
    // and stored list. The first trigger, without a selection, must leave the sheet closed.
    void editWritesThroughTheSheetAndSaves()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        menuItem("editWatcherAction")->trigger(); // disabled: no selection
        QVERIFY(!VQEditWatcherController::sharedInstance()->window() ||
                !VQEditWatcherController::sharedInstance()->window()->isVisible());
        f.select(1);
        // trigger() does nothing on a disabled action, so the enabled state has to be refreshed
        // after the selection changed. Without this the sheet might not open.
        f.controller->validateUserInterfaceItems();
        menuItem("editWatcherAction")->trigger();
        auto* sheet = VQEditWatcherController::sharedInstance();
        QVERIFY(sheet->window()->isVisible());
        QCOMPARE(sheet->window()->parentWidget(), f.controller->window());
        sheet->urlTextField()->setText(QStringLiteral("b2.test"));
        sheet->titleTextField()->clear();
        sheet->normalizeURL();
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        QCOMPARE(f.at(1)->url(), QStringLiteral("http://b2.test"));
        QCOMPARE(f.at(1)->title(), QStringLiteral("b2.test"));
        QCOMPARE(f.cell(1, 1).toString(), QStringLiteral("b2.test"));
        QTRY_VERIFY(!saved.isEmpty());
        QCOMPARE(ControllerFixture::storedTitles(), (QStringList{"a", "b2.test"}));
    }

    // Rows b and c are both updated, so one deletion checks the renumbering, the highlight and the
    // badge together.
    void deleteRemovesTheSelectedRow()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")),
                        watcher(QStringLiteral("b"), VQWatcher::StatusUpdated),
                        watcher(QStringLiteral("c"), VQWatcher::StatusUpdated)}));
        QSignalSpy badge(f.controller.get(), &VQAppController::dockStatusUpdated);
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        // Called directly and not through the menu, where a disabled action would hide whether the
        // command itself copes with having no selection.
        f.controller->deleteWatcherAction(); // no selection: nothing
        QCOMPARE(f.titles().size(), 3);
        f.select(1);
        f.controller->deleteWatcherAction();
        QCOMPARE(f.titles(), (QStringList{"a", "c"}));
        // c moved up from row 2 to row 1, so its number drops from 3 to 2. The bullets around it
        // stay because its status is still updated.
        QCOMPARE(f.cell(1, 0).toString(), QStringLiteral("\u20222\u2022"));
        // Two watchers were updated and one of them is gone, which leaves a count of 1.
        QCOMPARE(lastBadge(badge), 1);
        QTRY_VERIFY(!saved.isEmpty());
        QCOMPARE(ControllerFixture::storedTitles(), (QStringList{"a", "c"}));
    }

    // The sheet holds its own shared pointer to the watcher. Deleting the row takes the watcher
    // out of the list, but the object lives on and the sheet can still write to it.
    void deletingTheWatcherUnderTheSheet()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        f.select(1);
        f.controller->editWatcherAction();
        auto* sheet = VQEditWatcherController::sharedInstance();
        QVERIFY(sheet->window()->isVisible());
        // The menu bar stays reachable while a document-modal sheet is open.
        f.select(1);
        f.controller->deleteWatcherAction();
        QCOMPARE(f.titles(), QStringList{"a"});
        sheet->titleTextField()->setText(QStringLiteral("edited"));
        sheet->okAction();
        // The edit reaches the detached watcher, while the list keeps its single entry: pressing
        // OK must not bring the deleted row back.
        QCOMPARE(sheet->watcher()->title(), QStringLiteral("edited"));
        QCOMPARE(f.titles(), QStringList{"a"});
    }

    void sheetOutlivesTheList()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a"))}));
        f.select(0);
        f.controller->editWatcherAction();
        auto* sheet = VQEditWatcherController::sharedInstance();
        // A shared pointer of the test's own, so that the title can still be read at the end
        // whatever the list and the sheet have released by then.
        const VQWatcherPtr edited = sheet->watcher();
        // Termination destroys the list (and its lock) while the sheet is still up.
        f.controller->applicationWillTerminate();
        sheet->titleTextField()->setText(QStringLiteral("late"));
        sheet->okAction();
        QCOMPARE(edited->title(), QStringLiteral("late"));
    }

    // The second column is the address the browser must receive; an empty one means that nothing
    // may be opened.
    void launchOpensAndMarksSeen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("http") << "http://a.test/x?y=1"
                              << "http://a.test/x?y=1";
        QTest::newRow("https") << "https://a.test/"
                               << "https://a.test/";
        QTest::newRow("upper-case scheme") << "HTTP://a.test/"
                                           << "http://a.test/";
        QTest::newRow("file with an http fragment") << "file:///home/u/x.desktop#http://"
                                                    << "";
        QTest::newRow("ftp") << "ftp://a.test/file"
                             << "";
        QTest::newRow("javascript") << "javascript:alert('http://')"
                                    << "";
        QTest::newRow("words before the address") << "see http://a.test/"
                                                  << "";
        QTest::newRow("not a URL") << "http://a b.test/"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no host") << "http://"
                                 << "";
    }

    void launchOpensAndMarksSeen()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        UrlRecorder browser;
        auto page = std::make_shared<VQWatcher>(address, QStringLiteral("p"));
        page->setStatus(VQWatcher::StatusUpdated);
        QVERIFY(f.make({watcher(QStringLiteral("a")), page}));
        QSignalSpy badge(f.controller.get(), &VQAppController::dockStatusUpdated);
        QSignalSpy status(f.controller.get(), &VQAppController::statusTextChanged);
        f.controller->launchURLAction(); // no selection: nothing
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(page->status(), VQWatcher::StatusUpdated);

        f.select(1);
        f.controller->validateUserInterfaceItems();
        menuItem("launchURLAction")->trigger();
        QCOMPARE(f.controller->selectedRow(), 1);
        if (opened.isEmpty()) {
            // Nothing opened, so the page stays updated and the status line says why.
            QVERIFY(browser.opened.isEmpty());
            QCOMPARE(page->status(), VQWatcher::StatusUpdated);
            QVERIFY(!status.isEmpty());
            QCOMPARE(status.last().first().toString(),
                     QStringLiteral("p did not open: not a web address"));
            return;
        }
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(opened)});
        QCOMPARE(page->status(), VQWatcher::StatusSeen);
        QCOMPARE(f.cell(1, 0).toString(), QStringLiteral("2"));
        QCOMPARE(lastBadge(badge), 0);
    }

    // The offscreen platform has no browser to hand pages to, as a desktop without one.
    void pagesWithoutABrowserStayUpdated()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a"), VQWatcher::StatusUpdated),
                        watcher(QStringLiteral("b")),
                        watcher(QStringLiteral("c"), VQWatcher::StatusUpdated)}));
        QSignalSpy status(f.controller.get(), &VQAppController::statusTextChanged);
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);

        f.select(0);
        menuItem("launchURLAction")->trigger();
        QCOMPARE(f.at(0)->status(), VQWatcher::StatusUpdated);
        QCOMPARE(status.last().first().toString(),
                 QStringLiteral("a did not open: no web browser found"));

        menuItem("launchAllNewURLsAction")->trigger();
        QCOMPARE(f.at(0)->status(), VQWatcher::StatusUpdated);
        QCOMPARE(f.at(2)->status(), VQWatcher::StatusUpdated);
        QCOMPARE(status.last().first().toString(),
                 QStringLiteral("2 pages did not open: no web browser found"));

        // With a browser the same pages open and are seen.
        UrlRecorder browser;
        menuItem("launchAllNewURLsAction")->trigger();
        QCOMPARE(browser.opened.size(), 2);
        QCOMPARE(f.at(0)->status(), VQWatcher::StatusSeen);
        QCOMPARE(f.at(2)->status(), VQWatcher::StatusSeen);
        QTRY_VERIFY(!saved.isEmpty());
    }

    // The updated pages open in list order, are marked seen, and the result is saved. A second run
    // then finds nothing left to open.
    void openUpdatedPagesInOrder()
    {
        UrlRecorder browser;
        QList<VQWatcherPtr> list;
        // Pages 2 and 5 are updated, at rows 1 and 4. The seen ones around them show that nothing
        // else is opened.
        for (int i = 1; i <= 6; ++i)
            list.append(watcher(QString::number(i), i == 2 || i == 5 ? VQWatcher::StatusUpdated
                                                                     : VQWatcher::StatusSeen));
        QVERIFY(f.make(list));
        QSignalSpy badge(f.controller.get(), &VQAppController::dockStatusUpdated);
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        menuItem("launchAllNewURLsAction")->trigger();
        QCOMPARE(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("http://2.test/")),
                                              QUrl(QStringLiteral("http://5.test/"))}));
        QCOMPARE(f.cell(1, 0).toString(), QStringLiteral("2"));
        QCOMPARE(f.cell(4, 0).toString(), QStringLiteral("5"));
        QCOMPARE(lastBadge(badge), 0);
        QTRY_VERIFY(!saved.isEmpty());

        // The recorder keeps what it collected, so it is emptied before the second run; otherwise
        // the two earlier addresses would still be in it.
        browser.opened.clear();
        f.controller->launchAllNewURLsAction();
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(lastBadge(badge), 0);
    }

    // The limit lies between 10 and 11 pages, so both sides of it are tested. In the first row
    // "agree" has no effect, since no question is asked.
    void openingManyPagesAsksFirst_data()
    {
        QTest::addColumn<int>("updated");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("agree");
        QTest::newRow("ten open unasked") << 10 << false << false;
        QTest::newRow("eleven, agreed") << 11 << true << true;
        QTest::newRow("eleven, cancelled") << 11 << true << false;
    }

    // Where a question is expected, the trigger call does not return until the message box is
    // closed. The answer is therefore scheduled beforehand and runs inside the box's own event
    // loop.
    void openingManyPagesAsksFirst()
    {
        QFETCH(int, updated);
        QFETCH(bool, asked);
        QFETCH(bool, agree);
        UrlRecorder browser;
        // The seen watcher at row 0 shifts the updated ones to rows 1 up to "updated". With 11 of
        // them, f.at(11) is p10, the last one, so checking that row shows whether the command got
        // to the end of the list.
        QList<VQWatcherPtr> list{watcher(QStringLiteral("seen"))};
        QList<QUrl> expected;
        for (int i = 0; i < updated; ++i) {
            list.append(watcher(QStringLiteral("p%1").arg(i), VQWatcher::StatusUpdated));
            expected.append(QUrl(QStringLiteral("http://p%1.test/").arg(i)));
        }
        QVERIFY(f.make(list));
        QString question;
        bool answered = false;
        // The question is modal: answer it from the event loop it runs.
        QTimer::singleShot(0, [&] {
            // With no question there is no modal box to find, and "answered" stays false, as the
            // row with ten pages expects.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            answered = true;
            // Clicks the first button whose role fits the wanted answer: one with the accept role
            // to agree, one with another role to cancel. The loop stops there because the click
            // closes the box.
            for (QAbstractButton* button : box->buttons())
                if ((box->buttonRole(button) == QMessageBox::AcceptRole) == agree) {
                    button->click();
                    return;
                }
        });
        menuItem("launchAllNewURLsAction")->trigger();
        QCOMPARE(answered, asked);
        if (asked)
            QCOMPARE(question, QStringLiteral("Open %1 pages?").arg(updated));
        if (!asked || agree) {
            // In list order, each marked seen.
            QCOMPARE(browser.opened, expected);
            // The last updated row is checked because a command that stopped early would leave it
            // updated.
            QCOMPARE(f.at(updated)->status(), VQWatcher::StatusSeen);
        } else {
            QVERIFY(browser.opened.isEmpty());
            QCOMPARE(f.at(updated)->status(), VQWatcher::StatusUpdated);
        }
    }

    void aboutBoxNamesVersionAndLicence()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a"))}));
        QString text;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->windowTitle() + QLatin1Char('\n') + box->text() + QLatin1Char('\n') +
                       box->informativeText();
                box->accept();
            }
        });
        menuItem("aboutAction")->trigger();
        QVERIFY(text.startsWith(QStringLiteral("About Vantquill\nVantquill " VQ_VERSION_STRING)));
        QVERIFY(text.contains(QStringLiteral("which of them have changed")));
        // As the packaging's copyright file says.
        QVERIFY(text.contains(QStringLiteral("Licence: GNU General Public License, version 3 or "
                                             "later (GPL-3.0-or-later)")));
        QVERIFY(text.contains(QStringLiteral("KXFramework " VQ_VERSION_STRING)));
        QVERIFY(text.contains(QStringLiteral("(LGPL-2.1-or-later)")));
        QVERIFY(menuItem("aboutQtAction"));
    }

    // Compares object names in order, so moving a command within the row menu fails the test just
    // as adding or removing one does.
    void rowMenuOffersTheWatcherCommands()
    {
        QVERIFY(f.make({watcher(QStringLiteral("a")), watcher(QStringLiteral("b"))}));
        QMenu* menu = f.controller->watcherRowMenu();
        QVERIFY(menu);
        QStringList names;
        for (QAction* item : menu->actions())
            names.append(item->objectName());
        QCOMPARE(names, (QStringList{"launchURLAction", "showChangesAction", "editWatcherAction",
                                     "checkSelectedAction", "deleteWatcherAction"}));
        // A right click on a row selects it and shows the menu.
        QTableView* table = f.controller->watcherTableView();
        const QPoint point = table->visualRect(f.model()->index(1, 1)).center();
        // The signal is emitted by hand in place of a right click. Its position is in viewport
        // coordinates, which is what visualRect() gives.
        Q_EMIT table->customContextMenuRequested(point);
        QCOMPARE(f.controller->selectedRow(), 1);
        QTRY_VERIFY(menu->isVisible());
        // The test does not refresh the enabled states itself, so this also shows that selecting
        // the row or opening the menu has brought them up to date.
        QVERIFY(menuItem("deleteWatcherAction")->isEnabled());
        menu->hide();
    }

    // Clearing works on the whole list without a selection. Unlike launching, it marks the pages
    // seen without opening them, and the badge count falls from 2 to 0.
    void clearHighlights()
    {
        UrlRecorder browser;
        QVERIFY(f.make({watcher(QStringLiteral("a"), VQWatcher::StatusUpdated),
                        watcher(QStringLiteral("b")),
                        watcher(QStringLiteral("c"), VQWatcher::StatusUpdated)}));
        QSignalSpy badge(f.controller.get(), &VQAppController::dockStatusUpdated);
        QTest::mouseClick(f.controller->clearHighlightsButton(), Qt::LeftButton);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(f.cell(row, 0).toString(), QString::number(row + 1));
            QVERIFY(!f.cell(row, 0, Qt::BackgroundRole).isValid());
            QCOMPARE(f.at(row)->status(), VQWatcher::StatusSeen);
        }
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(lastBadge(badge), 0);
    }

    void serviceAddsAtTheTop()
    {
        f.controller = nullptr;
        auto service = std::make_unique<VQApplicationService>();
        f.controller = std::make_unique<VQAppController>();
        f.controller->setTerminationHandler([] {});
        f.controller->setSaveDelay(20);
        f.controller->setService(service.get());
        QVERIFY(f.controller->loadMainInterface());
        f.setList({watcher(QStringLiteral("a"))});
        QSignalSpy saved(f.controller.get(), &VQAppController::listSaved);
        QSignalSpy badge(f.controller.get(), &VQAppController::dockStatusUpdated);

        // Lines that hold https:// are taken as http:// ones, words around the address too
        // (the whole line is the title); a line without an address is refused and counted.
        const QString first = QStringLiteral("http://one.test/");
        const QString second = QStringLiteral("https://two.test/");
        const QString third = QStringLiteral("http://three.test/x");
        const QString fourth = QStringLiteral("look at http://four.test/");
        const VQApplicationService::Addition addition = service->addURLs(
            first + "\n" + fourth + "\nnot an address\n" + second + "\n" + third + "\n");
        QCOMPARE(addition.added, 4);
        QCOMPARE(addition.refused.total(), 1);
        QCOMPARE(f.titles(), (QStringList{third, second, fourth, first, "a"}));
        QCOMPARE(f.at(0)->url(), third);
        QCOMPARE(f.at(2)->url(), QStringLiteral("http://four.test/"));
        QCOMPARE(f.cell(0, 1).toString(), third);
        QVERIFY(f.controller->statusTextField()->text().startsWith(QLatin1String("1 line")));
        QVERIFY(badge.isEmpty());
        QTRY_VERIFY(!saved.isEmpty());
        QCOMPARE(ControllerFixture::storedTitles(),
                 (QStringList{third, second, fourth, first, "a"}));

        QCOMPARE(f.controller->serviceAddURL(QStringLiteral("no address\nfile:///etc/passwd")), 0);
        QCOMPARE(f.titles().size(), 5);
        VQAddressLines::Refused refused;
        QCOMPARE(f.controller->serviceAddURL(
                     QStringLiteral("file:///home/u/.ssh/id_ed25519#http://\ndata:,http:///x"),
                     &refused),
                 0);
        QCOMPARE(refused[VQAddressLines::Refusal::NotWebAddress], 2);
        QCOMPARE(refused.total(), 2);
        QCOMPARE(f.controller->statusTextField()->text(),
                 QStringLiteral("2 lines not added: its http or https address is not a valid web "
                                "address"));
        QCOMPARE(f.titles().size(), 5);
        f.controller.reset();
    }

    // A text longer than a request may hand over is refused before its lines are read, and
    // the service goes on answering.
    void serviceTextsBeyondTheCapAddNothing()
    {
        VQListLimits limits;
        limits.maxRequestTextLength = 100;
        VQListLimits::overrideForTesting(limits);
        QVERIFY(f.make({watcher(QStringLiteral("a"))}));
        QSignalSpy status(f.controller.get(), &VQAppController::statusTextChanged);
        const QString tooLong = QStringLiteral("http://1.test/\n") + QString(100, u' ');
        QCOMPARE(f.controller->serviceAddURL(tooLong), 0);
        QCOMPARE(f.titles(), QStringList{"a"});
        QVERIFY(!status.isEmpty());
        QVERIFY(
            status.last().first().toString().contains(QLatin1String("more than 100 characters")));
        QCOMPARE(f.controller->serviceAddURL(QStringLiteral("http://1.test/")), 1);
        VQListLimits::overrideForTesting({});
        f.controller.reset();
    }

    // A request over the cap is refused as a whole, not cut down to the first two. A request of
    // exactly two still goes through, so the cap itself is an allowed size.
    void serviceRequestsBeyondTheCapAddNothing()
    {
        VQListLimits limits;
        limits.maxWatchersPerRequest = 2;
        // The override is static and outlasts this test. It is put back to the defaults below so
        // that later tests do not run with a cap of 2.
        VQListLimits::overrideForTesting(limits);
        QVERIFY(f.make({watcher(QStringLiteral("a"))}));
        QSignalSpy status(f.controller.get(), &VQAppController::statusTextChanged);
        const QString three = QStringLiteral("http://1.test/\nhttp://2.test/\nhttp://3.test/\n");
        QCOMPARE(f.controller->serviceAddURL(three), 0);
        QCOMPARE(f.titles(), QStringList{"a"});
        QVERIFY(!status.isEmpty());
        QVERIFY(status.last().first().toString().contains(QLatin1String("more than 2")));
        QCOMPARE(f.controller->serviceAddURL(QStringLiteral("http://1.test/\nhttp://2.test/")), 2);
        VQListLimits::overrideForTesting({});
        f.controller.reset();
    }

    // Only the scheme of the opened address is compared, so the site can move without a change
    // here.
    void visitWebSite()
    {
        UrlRecorder browser;
        QVERIFY(f.make({}));
        menuItem("visitWebSiteAction")->trigger();
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().scheme(), QStringLiteral("https"));
        QCOMPARE(f.controller->applicationDockMenu(), nullptr);
    }

    // Choosing another frequency must take effect at once: the controller gets a different timer,
    // and its full interval starts over.
    void preferencesReschedulesTheCheck()
    {
        QVERIFY(f.make({}));
        menuItem("displayPreferencesAction")->trigger();
        auto* panel = VQPreferencesPanel::sharedInstance();
        QVERIFY(panel->window()->isVisible());
        QComboBox* frequency = panel->checkingFrequencyPopup();
        // The entry is looked up by its data, which is the interval in minutes, so the test
        // depends neither on the order nor on the wording of the choices.
        const int hour = frequency->findData(60);
        QVERIFY(hour >= 0);
        QTimer* before = f.controller->checkingTimer();
        frequency->setCurrentIndex(hour);
        // QComboBox emits activated() for a choice by the user, not for setCurrentIndex(), so the
        // test has to emit it.
        emit frequency->activated(hour);
        QVERIFY(f.controller->checkingTimer() != before);
        QCOMPARE(f.controller->checkingTimer()->interval(), 60 * 60 * 1000);
        // 60 minutes are 3,600,000 ms. More than 59 minutes remaining shows that the countdown
        // began just now and did not carry on from the old schedule.
        QVERIFY(f.controller->checkingTimer()->remainingTime() > 59 * 60 * 1000);
        panel->window()->hide();
    }

    // Walks one controller through three states in turn: nothing selected, a row selected, and a
    // check running. Each part builds on the state that the one before left behind.
    void menuAndToolbarEnabling()
    {
        TestHttpServer server;
        HttpResponse stall;
        // The stalled answer keeps the check running for as long as the third part needs. With a
        // quick answer the check could end between two of the lines below.
        stall.neverAnswer = true;
        server.setRoute("/slow", stall);
        auto slow = std::make_shared<VQWatcher>(server.url(QStringLiteral("/slow")),
                                                QStringLiteral("slow"));
        QVERIFY(f.make({slow, watcher(QStringLiteral("b"))}));
        VQToolbar* bar = f.controller->toolbar();
        QVERIFY(bar);
        // Refreshes the enabled states before reading one, so the answer fits the current
        // selection and check.
        const auto enabled = [&](const char* name) {
            f.controller->validateUserInterfaceItems();
            return menuItem(name)->isEnabled();
        };
        // Reads the toolbar item as it stands, without a refresh, and so relies on an earlier
        // enabled() call in the same part. A missing item counts as disabled, but the identifiers
        // tested as disabled are also tested as enabled elsewhere in this test, which shows that
        // the items exist.
        const auto item = [&](const QString& id) {
            QAction* action = bar->itemWithIdentifier(id);
            return action && action->isEnabled();
        };

        // No selection, no check.
        QVERIFY(!enabled("editWatcherAction"));
        QVERIFY(!enabled("deleteWatcherAction"));
        QVERIFY(!enabled("launchURLAction"));
        QVERIFY(enabled("checkNowAction"));
        QVERIFY(enabled("newWatcherAction"));
        QVERIFY(enabled("launchAllNewURLsAction"));
        QVERIFY(!item(VQAppController::DeleteWatcherToolbarItemIdentifier));
        QVERIFY(!item(VQAppController::EditWatcherToolbarItemIdentifier));
        QVERIFY(item(VQAppController::NewWatcherToolbarItemIdentifier));
        QVERIFY(item(VQAppController::LaunchAllNewURLsToolbarItemIdentifier));
        QVERIFY(item(VQAppController::CheckNowToolbarItemIdentifier));
        QVERIFY(
            !f.controller->validateToolbarItem(VQAppController::LaunchURLToolbarItemIdentifier));

        // A selection, no check: everything.
        f.select(1);
        QVERIFY(enabled("editWatcherAction"));
        QVERIFY(enabled("deleteWatcherAction"));
        QVERIFY(enabled("launchURLAction"));
        QVERIFY(item(VQAppController::DeleteWatcherToolbarItemIdentifier));
        QVERIFY(item(VQAppController::EditWatcherToolbarItemIdentifier));
        QVERIFY(f.controller->validateToolbarItem(VQAppController::LaunchURLToolbarItemIdentifier));

        // A check runs (its first page never answers).
        f.controller->checkNowAction();
        QTRY_VERIFY(f.controller->currentlyChecking());
        // Each retry calls enabled() and with it the refresh, so this waits until the running
        // check has reached the menu.
        QTRY_VERIFY(!enabled("checkNowAction"));
        QVERIFY(!enabled("editWatcherAction"));
        QVERIFY(!enabled("deleteWatcherAction"));
        // Opening a page and adding a watcher stay possible during a check, while editing,
        // deleting and starting a second check are blocked.
        QVERIFY(enabled("launchURLAction"));
        QVERIFY(enabled("newWatcherAction"));
        QVERIFY(!item(VQAppController::DeleteWatcherToolbarItemIdentifier));
        QVERIFY(!item(VQAppController::EditWatcherToolbarItemIdentifier));
        QVERIFY(!item(VQAppController::CheckNowToolbarItemIdentifier));
        QVERIFY(item(VQAppController::NewWatcherToolbarItemIdentifier));
        QVERIFY(f.controller->validateToolbarItem(VQAppController::LaunchURLToolbarItemIdentifier));
        // Disabled in the menu means the shortcut does nothing either.
        menuItem("deleteWatcherAction")->trigger();
        QCOMPARE(f.titles().size(), 2);

        // The check is still waiting for the stalled page. The controller is told to terminate
        // here, while the local test server still exists.
        f.controller->applicationWillTerminate();
    }
};

VQ_TEST_MAIN_WIDGETS(TestAppControllerCommands)
#include "moc_ControllerFixture.cpp"
#include "tst_VQAppControllerCommands.moc"

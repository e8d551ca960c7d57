// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// The tray parts of the real controller on the offscreen platform, which has no system tray:
// the tray menu's commands, the count in its tooltip, the preference in the panel, and
// closing the window, which quits whenever there is no tray to keep running in.

#include "ControllerFixture.h"

#include "engine/VQAutostartEntry.h"
#include "engine/VQPreferences.h"
#include "shell/VQPreferencesPanel.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>

// Each test builds a controller with f.make() and triggers the tray menu's actions directly, since
// the menu exists even where no tray icon can be shown. Quitting is observed through a termination
// handler, and the preference and the login entry through the panel's check boxes.
class TestVQAppControllerTray : public QObject
{
    Q_OBJECT

private slots:
    void init() { VQPreferences::checkVersionAndPref(); }
    void cleanup()
    {
        // The controller goes first, so it is no longer there when the preference changes. Setting
        // that back to 0 keeps tray mode from leaking into later tests.
        f.controller.reset();
        VQPreferences::setKeepInTrayPref(0);
    }

    void theMenuHoldsItsFourCommands()
    {
        QVERIFY(f.make({}));
        QMenu* menu = f.controller->trayMenu();
        QVERIFY(menu);
        QStringList texts;
        // Separators have no text of their own to compare, so each is written as "-" to fix its
        // place in the order as well.
        for (const QAction* item : menu->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("Show Vantquill"), QStringLiteral("Check Now"),
                                     QStringLiteral("Open Updated Pages"), QStringLiteral("-"),
                                     QStringLiteral("Quit")}));
    }

    void showBringsTheHiddenWindowBack()
    {
        QVERIFY(f.make({}));
        f.controller->window()->hide();
        item("trayShowAction")->trigger();
        QVERIFY(f.controller->window()->isVisible());
    }

    void checkNowChecksAndIsOffWhileACheckRuns()
    {
        vqtest::TestHttpServer server;
        vqtest::HttpResponse slow = vqtest::HttpResponse::html("text");
        // The delayed answer keeps the check running long enough for the disabled state to be
        // seen. With an instant answer the check could be over before the first look.
        slow.delayMs = 300;
        server.setRoute("/slow", slow);
        QVERIFY(f.make({std::make_shared<VQWatcher>(server.url(QStringLiteral("/slow")),
                                                    QStringLiteral("Slow"))}));
        QSignalSpy finished(f.controller.get(), &VQAppController::checkCycleFinished);
        QAction* checkNow = item("trayCheckNowAction");
        QVERIFY(checkNow->isEnabled());
        checkNow->trigger();
        QTRY_VERIFY(!checkNow->isEnabled());
        QTRY_COMPARE(finished.size(), 1);
        // The command must already be enabled when the end of the cycle is reported, so this is
        // checked directly and not waited for.
        QVERIFY(checkNow->isEnabled());
        QCOMPARE(server.requestCount(), 1);
    }

    void openUpdatedPagesOpensThemAndFollowsTheCount()
    {
        vqtest::UrlRecorder browser;
        QVERIFY(f.make({vqtest::watcher(QStringLiteral("a"), VQWatcher::StatusUpdated),
                        vqtest::watcher(QStringLiteral("b")),
                        vqtest::watcher(QStringLiteral("c"), VQWatcher::StatusUpdated)}));
        // Brings the count of updated pages up to date, which is what enables the command. After
        // the trigger no such call is made: opening the pages has to refresh the count itself and
        // so disable the command.
        f.controller->updateDockStatus();
        QAction* open = item("trayOpenUpdatedAction");
        QVERIFY(open->isEnabled());
        open->trigger();
        // The pages open in list order, and b, which is not updated, is left out.
        QCOMPARE(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("http://a.test/")),
                                              QUrl(QStringLiteral("http://c.test/"))}));
        QCOMPARE(f.at(0)->status(), VQWatcher::StatusSeen);
        QCOMPARE(f.at(2)->status(), VQWatcher::StatusSeen);
        QVERIFY(!open->isEnabled());
    }

    void toolTipCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("none") << 0 << "Vantquill";
        QTest::newRow("several") << 12 << "Vantquill: 12 pages updated";
    }

    void toolTipCounts()
    {
        QFETCH(int, count);
        QFETCH(QString, toolTip);
        QCOMPARE(VQAppController::trayToolTipForCount(count), toolTip);
    }

    void quitEndsTheRunEvenInTrayMode()
    {
        VQPreferences::setKeepInTrayPref(1);
        QVERIFY(f.make({}));
        int terminations = 0;
        // The handler takes the place of really ending the program, so the test can go on and try
        // both quit commands; the count tells them apart, 1 after the tray's and 2 after the main
        // one.
        f.controller->setTerminationHandler([&terminations] { ++terminations; });
        item("trayQuitAction")->trigger();
        QCOMPARE(terminations, 1);
        f.controller->action(QStringLiteral("quitAction"))->trigger();
        QCOMPARE(terminations, 2);
    }

    // Without a tray the user could not get the window back: closing quits either way.
    void closingWithoutATrayQuits_data()
    {
        QTest::addColumn<int>("preference");
        QTest::newRow("tray mode off") << 0;
        QTest::newRow("tray mode on") << 1;
    }

    void closingWithoutATrayQuits()
    {
        QFETCH(int, preference);
        // The whole case rests on this condition. On a platform with a tray, the second data row
        // would be expected to keep running.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        VQPreferences::setKeepInTrayPref(preference);
        QVERIFY(f.make({}));
        int terminations = 0;
        f.controller->setTerminationHandler([&terminations] { ++terminations; });
        // This must be false even with the preference at 1: the wish to stay in the tray counts
        // only if there is one.
        QVERIFY(!f.controller->keepsRunningInTray());
        QVERIFY(!f.controller->trayIcon());
        f.controller->window()->close();
        QCOMPARE(terminations, 1);
    }

    void thePreferenceIsOffUntilTurnedOnInThePanel()
    {
        QVERIFY(f.make({}));
        QCOMPARE(VQPreferences::getKeepInTrayPref(), 0);
        VQPreferencesPanel* panel = VQPreferencesPanel::sharedInstance();
        panel->showPreferencesPanel(f.controller->window(), [] {});
        QCheckBox* box = panel->keepInTrayCheckbox();
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        // A click takes effect at once, without any confirmation. The second click returns the
        // preference to 0.
        box->click();
        QCOMPARE(VQPreferences::getKeepInTrayPref(), 1);
        box->click();
        QCOMPARE(VQPreferences::getKeepInTrayPref(), 0);
        panel->window()->hide();
    }

    void startAtLoginWritesAndRemovesTheEntry()
    {
        QVERIFY(f.make({}));
        VQPreferencesPanel* panel = VQPreferencesPanel::sharedInstance();
        panel->showPreferencesPanel(f.controller->window(), [] {});
        QCheckBox* box = panel->startAtLoginCheckbox();
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(VQAutostartEntry::isEnabled());
        // The line breaks on both sides make this match a complete Exec line, so nothing may stand
        // before the key or follow --hidden.
        QVERIFY(read(VQAutostartEntry::path())
                    .contains(QStringLiteral("\nExec=%1 --hidden\n")
                                  .arg(VQAutostartEntry::execArgument(
                                      QCoreApplication::applicationFilePath()))));
        box->click();
        QVERIFY(!QFileInfo::exists(VQAutostartEntry::path()));

        // The desktop's own settings may add or drop it meanwhile: the box shows the file.
        QVERIFY(VQAutostartEntry::setEnabled(true, QStringLiteral("/usr/bin/vantquill")));
        panel->window()->hide();
        panel->showPreferencesPanel(f.controller->window(), [] {});
        QVERIFY(box->isChecked());
        QVERIFY(QFile::remove(VQAutostartEntry::path()));
        panel->window()->hide();
        panel->showPreferencesPanel(f.controller->window(), [] {});
        QVERIFY(!box->isChecked());

        // An entry that cannot be written leaves the box as it was.
        const QString folder = QFileInfo(VQAutostartEntry::path()).path();
        // A plain file takes the place of the folder, so the entry can neither be created nor its
        // folder made. This fails even for a user whom file permissions do not stop.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        box->click();
        QVERIFY(!box->isChecked());
        QVERIFY(!VQAutostartEntry::isEnabled());
        // Takes the blocking file away again, so that the folder can be created the next time an
        // entry is written.
        QVERIFY(QFile::remove(folder));
        panel->window()->hide();
    }

private:
    static QString read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so the caller's search for a line in it
        // fails as it should.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // Finds a command by its object name, so the tests do not depend on its label. It needs a
    // controller, so f.make() must come first. QVERIFY cannot be used in a function that returns a
    // value; qFatal() stops with the name instead of handing out a null pointer.
    QAction* item(const char* name) const
    {
        QAction* found = f.controller->trayMenu()->findChild<QAction*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no tray menu item %s", name);
        return found;
    }

    vqtest::ControllerFixture f;
};

VQ_TEST_MAIN_WIDGETS(TestVQAppControllerTray)
#include "moc_ControllerFixture.cpp"
#include "tst_VQAppControllerTray.moc"

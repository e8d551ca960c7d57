// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// The edit sheet's "Options" disclosure on the offscreen platform: folded for a watcher
// without settings of its own, written back by OK, refused with its reason, and the preview
// against a local page.

#include "shell/VQEditWatcherController.h"
#include "shell/VQWatcherOptionsPanel.h"

#include "engine/VQPreferences.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// Drives the shared edit sheet with clicks, keys and direct calls, then compares the watcher's
// settings with what the Options panel was given. show() opens the sheet for one watcher; a test
// fills the panel through its widgets and ends with okAction() or cancelAction(), because the next
// test gets the same sheet over the same window. The two preview tests fetch from m_server, and
// there previewShown marks the moment when the answer stands in the preview text.
class TestVQWatcherOptionsPanel : public QObject
{
    Q_OBJECT

private:
    QMainWindow m_window;
    TestHttpServer m_server;

    // Each call returns the same controller, now set to the given watcher, so a sheet left open by
    // one test would be carried into the next.
    VQEditWatcherController* show(const VQWatcherPtr& watcher)
    {
        auto* sheet = VQEditWatcherController::sharedInstance();
        sheet->showEditWatcherPanel(&m_window, watcher);
        return sheet;
    }

private slots:
    void initTestCase()
    {
        // The proxy variables have to go before the first fetch, or requests for the local server
        // could be sent to a proxy of the machine running the tests. Both spellings are listed
        // because variable names are case sensitive on Unix.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        VQPreferences::checkVersionAndPref();
        // A fixed global mechanism keeps a value stored earlier from deciding how these watchers
        // are checked.
        VQPreferences::setCheckingMechanismPref(0);
        m_window.resize(600, 400);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void foldedWithoutOwnSettingsAndOkKeepsThem()
    {
        auto watcher = std::make_shared<VQWatcher>(QStringLiteral("http://a.test/"));
        auto* sheet = show(watcher);
        VQWatcherOptionsPanel* options = sheet->optionsPanel();
        QVERIFY(options);
        QVERIFY(options->disclosureButton()->isVisible());
        QVERIFY(!options->isExpanded());
        // isVisible() is false for a widget whose parent is hidden, so this notices the folding
        // even if the field itself was not hidden.
        QVERIFY(!options->regionField()->isVisible());

        // Opened, it shows "as the preferences say" everywhere.
        QTest::mouseClick(options->disclosureButton(), Qt::LeftButton);
        QVERIFY(options->isExpanded());
        QVERIFY(options->regionField()->isVisible());
        QCOMPARE(options->mechanismBox()->currentIndex(), 0);
        QCOMPARE(options->periodBox()->value(), 0);
        // A spin box shows its special text only at its minimum. The comparison thus needs 0 to be
        // the minimum and the special text to be set: without one, text() would be "0" and
        // specialValueText() empty.
        QCOMPARE(options->periodBox()->text(), options->periodBox()->specialValueText());

        sheet->okAction();
        QVERIFY(!sheet->window()->isVisible());
        // Index 0 and period 0 mean "no own value", so OK must not store them as settings of the
        // watcher.
        QVERIFY(watcher->settings().isDefault());
    }

    void ownSettingsShownAndWrittenBack()
    {
        auto watcher = std::make_shared<VQWatcher>(QStringLiteral("http://a.test/"));
        VQWatcherSettings settings;
        settings.mechanism = 1;
        settings.paused = true;
        // One pattern between slashes and one of plain text; the field shows one pattern per line,
        // in the order of the list.
        settings.ignorePatterns = {QStringLiteral("/[0-9]+ visitors/"), QStringLiteral("Today")};
        settings.trigger = QStringLiteral("Sold out");
        settings.triggerGone = true;
        settings.render = true;
        watcher->setSettings(settings);
        auto* sheet = show(watcher);
        VQWatcherOptionsPanel* options = sheet->optionsPanel();
        QVERIFY(options->isExpanded());
        QVERIFY(options->settings() == settings);
        QCOMPARE(options->ignoreField()->toPlainText(), QStringLiteral("/[0-9]+ visitors/\nToday"));
        QVERIFY(options->triggerGoneBox()->isChecked());
        QVERIFY(options->renderBox()->isChecked());

        // Index 0 takes the watcher's own mechanism away: after OK the optional is empty rather
        // than holding 0.
        options->mechanismBox()->setCurrentIndex(0);
        options->renderBox()->setChecked(false);
        options->periodBox()->setValue(1440);
        options->pausedBox()->setChecked(false);
        QTest::keyClicks(options->regionField(), QStringLiteral("#price"));
        // Only the text is cleared and triggerGoneBox stays checked. After OK triggerGone must
        // still be false, since the flag has no meaning without a trigger text.
        options->triggerField()->clear();
        sheet->okAction();
        QVERIFY(!sheet->window()->isVisible());
        QVERIFY(!watcher->settings().mechanism);
        QCOMPARE(watcher->settings().periodMinutes, std::optional<int>(1440));
        QVERIFY(!watcher->settings().paused);
        QCOMPARE(watcher->settings().region, QStringLiteral("#price"));
        QCOMPARE(watcher->settings().ignorePatterns, settings.ignorePatterns);
        QVERIFY(watcher->settings().trigger.isEmpty());
        QVERIFY(!watcher->settings().triggerGone);
        QVERIFY(!watcher->settings().render);
    }

    void unusableOptionsKeepTheSheetOpen()
    {
        auto watcher = std::make_shared<VQWatcher>(QStringLiteral("http://a.test/"));
        auto* sheet = show(watcher);
        VQWatcherOptionsPanel* options = sheet->optionsPanel();
        options->setExpanded(true);
        options->regionField()->setText(QStringLiteral("li:first-child"));
        // The title is valid by itself. It is typed to show that OK checks the options before it
        // writes any field: a refused region must not leave a half saved watcher.
        sheet->titleTextField()->setText(QStringLiteral("Typed"));
        sheet->okAction();
        QVERIFY(sheet->window()->isVisible());
        QVERIFY(options->problemLabel()->isVisible());
        QVERIFY(options->problemLabel()->text().contains(QLatin1String("pseudo-classes")));
        QVERIFY(watcher->settings().isDefault());
        QVERIFY(watcher->title().isEmpty()); // nothing written
        // The refused OK left the sheet open, so it is closed here for the next test.
        sheet->cancelAction();
    }

    void previewShowsWhatACheckCompares()
    {
        m_server.setRoute("/shop", HttpResponse::html("<p>12 visitors</p><div id=\"price\">"
                                                      "Price: 10 EUR</div>"));
        auto watcher = std::make_shared<VQWatcher>(m_server.url(QStringLiteral("/shop")));
        auto* sheet = show(watcher);
        VQWatcherOptionsPanel* options = sheet->optionsPanel();
        options->setExpanded(true);
        options->mechanismBox()->setCurrentIndex(3); // plain
        options->regionField()->setText(QStringLiteral("#price"));
        // The region first cuts the page down to the div, which drops the visitors line. From
        // "Price: 10 EUR" the plain pattern " EUR" leaves "Price: 10", and the expression "Price:
        // " leaves "10". The spaces belong to the patterns; trimming the lines would change the
        // result.
        options->ignoreField()->setPlainText(QStringLiteral(" EUR\n/Price: /"));
        QSignalSpy shown(options, &VQWatcherOptionsPanel::previewShown);
        QTest::mouseClick(options->previewButton(), Qt::LeftButton);
        // wait() counts only signals sent while it runs, so the answer has to come through the
        // event loop and not from within the click. For the same reason one spy serves both
        // previews.
        QVERIFY(shown.wait(30000));
        QCOMPARE(options->previewText()->toPlainText(),
                 QStringLiteral("<div id=\"price\">10</div>"));

        // A region that matches nothing says so.
        options->regionField()->setText(QStringLiteral("#missing"));
        options->previewButton()->click();
        QVERIFY(shown.wait(30000));
        QCOMPARE(options->previewText()->toPlainText(),
                 QStringLiteral("Failed: region matched nothing"));
        // The preview changes nothing.
        QVERIFY(watcher->settings().isDefault());
        sheet->cancelAction();
    }

    void quittingStopsARunningPreview()
    {
        HttpResponse slow = HttpResponse::html("<p>late</p>");
        // Longer than the 30 seconds waited below, so the page itself cannot be the answer that
        // ends the wait.
        slow.delayMs = 60000;
        m_server.setRoute("/slow", slow);
        auto watcher = std::make_shared<VQWatcher>(m_server.url(QStringLiteral("/slow")));
        auto* sheet = show(watcher);
        VQWatcherOptionsPanel* options = sheet->optionsPanel();
        options->setExpanded(true);
        QSignalSpy shown(options, &VQWatcherOptionsPanel::previewShown);
        // The server is shared with the other tests, so requests are counted from here. Once the
        // count has risen by one, the fetch is known to be running when the quit signal comes.
        const int before = m_server.requestCount();
        options->previewButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(), before + 1, 30000);
        // What the application sends as it quits: the fetch gives up and its thread is done
        // when the signal returns, so its answer is already on its way.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                          Qt::DirectConnection));
        QVERIFY(shown.wait(30000));
        QCOMPARE(options->previewText()->toPlainText(), QStringLiteral("Failed: cancelled"));
        sheet->cancelAction();
    }
};

VQ_TEST_MAIN_WIDGETS(TestVQWatcherOptionsPanel)
#include "tst_VQWatcherOptionsPanel.moc"

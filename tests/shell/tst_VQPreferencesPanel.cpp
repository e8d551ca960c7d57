// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQInterfaceFile.h"
#include "shell/VQPreferencesPanel.h"

#include "VQTestMain.h"
#include "engine/VQPreferences.h"
#include "platform/SystemLog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTemporaryDir>

// Drives the shared preferences panel through its controls and reads the stored settings back
// through VQPreferences. The tests build on each other and must run in this order: the failed load
// needs a panel that is not loaded yet, the defaults must be read before they are changed, and the
// last test expects the values left by the one before.
class TestPreferencesPanel : public QObject
{
    Q_OBJECT

private:
    // Counts runs of the reschedule callback and is not reset between tests, so the expected
    // values are totals since the start.
    int m_reschedules = 0;

    VQPreferencesPanel* show()
    {
        auto* panel = VQPreferencesPanel::sharedInstance();
        panel->showPreferencesPanel(nullptr, [this] { ++m_reschedules; });
        return panel;
    }

    // Setting the index from code does not emit activated(), which QComboBox keeps for a user's
    // choice, so it is emitted by hand. A missing tag gives index -1 and ends this helper, not the
    // calling test.
    static void choose(QComboBox* popup, int tag)
    {
        const int index = popup->findData(tag);
        QVERIFY(index >= 0);
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }

private slots:
    // Runs first: the panel is not loaded yet.
    void missingInterfaceLogsAndBeeps()
    {
        QTemporaryDir empty;
        VQInterfaceFile::setBundle(platform::Bundle(empty.path()));
        platform::LogCapture log;
        auto* panel = show();
        // A failed load is not remembered: the second showing tries again, which accounts for the
        // two equal log lines expected.
        show();
        VQInterfaceFile::setBundle(VQInterfaceFile::defaultBundle());
        QCOMPARE(log.lines(), QStringList(2, QStringLiteral("Failed to load Preferences.nib")));
        QCOMPARE(panel->window(), nullptr);
    }

    void firstOpeningShowsTheStoredSettings()
    {
        // Called before the panel first loads, because the controls take their values from the
        // stored settings at that moment.
        VQPreferences::checkVersionAndPref();
        auto* panel = show();
        QVERIFY(panel->window());
        QVERIFY(panel->window()->isVisible());
        QCOMPARE(panel->checkingMechanismMatrix()->checkedId(), 0);
        QCOMPARE(panel->checkingFrequencyPopup()->currentData().toInt(), 30);
        QCOMPARE(panel->doubleClickOnTableMatrix()->checkedId(), 0);
        QCOMPARE(panel->iconAnimationPopup()->currentData().toInt(), 1);
        QCOMPARE(panel->iconBadgingPopup()->currentData().toInt(), 1);
        // One page after another unless asked otherwise, up to sixteen at once.
        QCOMPARE(panel->simultaneousChecksSpinBox()->value(), 1);
        QCOMPARE(panel->simultaneousChecksSpinBox()->minimum(), 1);
        QCOMPARE(panel->simultaneousChecksSpinBox()->maximum(), 16);
        // The tags the settings need are all there.
        for (int tag : {0, 1, 2})
            QVERIFY(panel->checkingMechanismMatrix()->button(tag));
        for (int tag : {0, 1})
            QVERIFY(panel->doubleClickOnTableMatrix()->button(tag));
        for (int tag : {0, 1, 2})
            QVERIFY(panel->iconAnimationPopup()->findData(tag) >= 0);
        for (int tag : {0, 1})
            QVERIFY(panel->iconBadgingPopup()->findData(tag) >= 0);
        QCOMPARE(m_reschedules, 0);
    }

    void eachChangeIsStoredAtOnce()
    {
        auto* panel = show();
        panel->checkingMechanismMatrix()->button(2)->click();
        QCOMPARE(VQPreferences::getCheckingMechanismPref(), 2);
        panel->doubleClickOnTableMatrix()->button(1)->click();
        QCOMPARE(VQPreferences::getDoubleClickOnTablePref(), 1);
        choose(panel->iconAnimationPopup(), 2);
        QCOMPARE(VQPreferences::getIconAnimationPref(), 2);
        choose(panel->iconBadgingPopup(), 0);
        QCOMPARE(VQPreferences::getIconBadgingPref(), 0);
        panel->simultaneousChecksSpinBox()->setValue(4);
        QCOMPARE(VQPreferences::getSimultaneousChecksPref(), 4);
        // The spin box holds values to its range, so 99 becomes 16 before it is stored.
        panel->simultaneousChecksSpinBox()->setValue(99);
        QCOMPARE(VQPreferences::getSimultaneousChecksPref(), 16);
        // None of the five settings changed so far affects the schedule. The checking frequency
        // below does, and one choice must run the callback exactly once.
        QCOMPARE(m_reschedules, 0);

        choose(panel->checkingFrequencyPopup(), 60);
        QCOMPARE(VQPreferences::getCheckingFrequencyPref(), 60);
        QCOMPARE(m_reschedules, 1);
    }

    void secondOpeningKeepsTheControls()
    {
        auto* panel = show();
        QDialog* window = panel->window();
        window->hide();
        // A change behind the panel's back is not read again: the panel is not reloaded.
        VQPreferences::setCheckingFrequencyPref(5);
        // Hiding keeps the dialog loaded, so the popup still shows the 60 chosen in the previous
        // test and not the 5 just stored.
        show();
        QCOMPARE(panel->window(), window);
        QCOMPARE(panel->checkingFrequencyPopup()->currentData().toInt(), 60);
        QCOMPARE(panel->checkingMechanismMatrix()->checkedId(), 2);
    }
};

VQ_TEST_MAIN_WIDGETS(TestPreferencesPanel)
#include "tst_VQPreferencesPanel.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQPreferencesPanel.h"

#include "shell/VQInterfaceFile.h"

#include "QComboBox-KXExtensions.h"
#include "engine/VQAutostartEntry.h"
#include "engine/VQPreferences.h"
#include "platform/SystemLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSignalBlocker>

namespace {

// Runs the preferences dialog and carries each change of a control straight into the stored
// settings. showPreferencesPanel leads: its first successful call loads the interface, then fills
// and connects the controls, and later calls reuse that dialog. Tags read from the interface
// become button ids and item data, which the actions store as they are. The start-at-login box
// stands apart, as its state comes from VQAutostartEntry and is read at each showing.
QPointer<VQPreferencesPanel> sharedPanel;

// Gives each button of the group its "tag" property as id, so the id is the setting value.
bool applyTags(QButtonGroup* group)
{
    // A group without buttons fails the load, as there would be nothing to choose from.
    const QList<QAbstractButton*> buttons = group->buttons();
    if (buttons.isEmpty())
        return false;
    for (QAbstractButton* button : buttons) {
        bool ok = false;
        // A missing or non-numeric tag fails here. Otherwise the button would keep the negative id
        // Qt gives it, which is no setting value.
        const int tag = button->property("tag").toInt(&ok);
        if (!ok)
            return false;
        group->setId(button, tag);
    }
    group->setExclusive(true);
    return true;
}

// Gives the pop-up's items, in order, the tags listed in its "itemTags" property.
bool applyTags(QComboBox* popup)
{
    // "5, 10, 30" gives three tags, trimmed below. Empty parts are dropped, so "5,,30" gives two
    // and does not fit a pop-up of three items.
    const QStringList tags =
        popup->property("itemTags").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (tags.size() != popup->count())
        return false;
    for (int i = 0; i < tags.size(); ++i) {
        bool ok = false;
        const int tag = tags[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
        // Kept as the item's user data, where currentData in selectedTag reads it.
        popup->setItemData(i, tag);
    }
    return true;
}

void selectCellWithTag(QButtonGroup* group, int tag)
{
    // A stored value that no button carries leaves the group as the interface file set it.
    if (QAbstractButton* button = group->button(tag))
        button->setChecked(true);
}

int selectedTag(const QComboBox* popup)
{
    // Gives 0 when no item is current or it has no data.
    return popup->currentData().toInt();
}

} // namespace

VQPreferencesPanel::VQPreferencesPanel(QObject* parent) : QObject(parent) {}

VQPreferencesPanel* VQPreferencesPanel::sharedInstance()
{
    // The application object owns the panel and deletes it; the QPointer then reads null instead
    // of pointing at a deleted object.
    if (!sharedPanel)
        sharedPanel = new VQPreferencesPanel(QCoreApplication::instance());
    return sharedPanel;
}

bool VQPreferencesPanel::loadInterface(QWidget* parentWindow)
{
    QWidget* loaded = VQInterfaceFile::load(QStringLiteral("Preferences"), parentWindow);
    auto* dialog = qobject_cast<QDialog*>(loaded);
    // Also taken when loading gave null, where the delete does nothing.
    if (!dialog) {
        delete loaded;
        return false;
    }
    auto* mechanism = dialog->findChild<QButtonGroup*>(QStringLiteral("checkingMechanismMatrix"));
    auto* frequency = dialog->findChild<QComboBox*>(QStringLiteral("checkingFrequencyPopup"));
    auto* doubleClick =
        dialog->findChild<QButtonGroup*>(QStringLiteral("doubleClickOnTableMatrix"));
    auto* animation = dialog->findChild<QComboBox*>(QStringLiteral("iconAnimationPopup"));
    auto* badging = dialog->findChild<QComboBox*>(QStringLiteral("iconBadgingPopup"));
    // These five controls are required, each with complete tags; one missing or badly tagged
    // rejects the whole dialog.
    if (!mechanism || !frequency || !doubleClick || !animation || !badging ||
        !applyTags(mechanism) || !applyTags(doubleClick) || !applyTags(frequency) ||
        !applyTags(animation) || !applyTags(badging)) {
        delete dialog;
        return false;
    }
    // Members are set only after all the checks, so a failed load leaves m_window null and the
    // next showing tries again.
    m_window = dialog;
    m_checkingMechanismMatrix = mechanism;
    m_checkingFrequencyPopup = frequency;
    m_doubleClickOnTableMatrix = doubleClick;
    m_iconAnimationPopup = animation;
    m_iconBadgingPopup = badging;
    // From here on the controls are optional and may be null, which is why their uses are tested.
    m_changeNotificationsCheckbox =
        dialog->findChild<QCheckBox*>(QStringLiteral("changeNotificationsCheckbox"));
    m_keepInTrayCheckbox = dialog->findChild<QCheckBox*>(QStringLiteral("keepInTrayCheckbox"));
    m_simultaneousChecksSpinBox =
        dialog->findChild<QSpinBox*>(QStringLiteral("simultaneousChecksSpinBox"));
    m_startAtLoginCheckbox = dialog->findChild<QCheckBox*>(QStringLiteral("startAtLoginCheckbox"));

    // Closing only hides the panel.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
    return true;
}

void VQPreferencesPanel::fillFromStore()
{
    // Set before connecting, so filling writes nothing back.
    selectCellWithTag(m_checkingMechanismMatrix, VQPreferences::getCheckingMechanismPref());
    KXExtensions::selectItemWithTag(m_checkingFrequencyPopup,
                                    VQPreferences::getCheckingFrequencyPref());
    selectCellWithTag(m_doubleClickOnTableMatrix, VQPreferences::getDoubleClickOnTablePref());
    KXExtensions::selectItemWithTag(m_iconAnimationPopup, VQPreferences::getIconAnimationPref());
    KXExtensions::selectItemWithTag(m_iconBadgingPopup, VQPreferences::getIconBadgingPref());
    if (m_changeNotificationsCheckbox)
        m_changeNotificationsCheckbox->setChecked(VQPreferences::getChangeNotificationsPref() != 0);
    if (m_keepInTrayCheckbox)
        m_keepInTrayCheckbox->setChecked(VQPreferences::getKeepInTrayPref() != 0);
    if (m_simultaneousChecksSpinBox) {
        // The range comes before the value, because a spin box forces a value into the range it
        // has at that moment.
        m_simultaneousChecksSpinBox->setRange(VQPreferences::MinSimultaneousChecks,
                                              VQPreferences::MaxSimultaneousChecks);
        m_simultaneousChecksSpinBox->setValue(VQPreferences::simultaneousChecks());
    }

    // idClicked and activated come only from the user, but toggled and valueChanged, connected
    // further down, also come from setChecked and setValue. For those the order of filling and
    // connecting matters.
    connect(m_checkingMechanismMatrix, &QButtonGroup::idClicked, this,
            &VQPreferencesPanel::checkingMechanismAction);
    connect(m_doubleClickOnTableMatrix, &QButtonGroup::idClicked, this,
            &VQPreferencesPanel::doubleClickOnTableAction);
    connect(m_checkingFrequencyPopup, &QComboBox::activated, this,
            &VQPreferencesPanel::checkingFrequencyAction);
    connect(m_iconAnimationPopup, &QComboBox::activated, this,
            &VQPreferencesPanel::iconAnimationAction);
    connect(m_iconBadgingPopup, &QComboBox::activated, this,
            &VQPreferencesPanel::iconBadgingAction);
    if (m_changeNotificationsCheckbox)
        connect(m_changeNotificationsCheckbox, &QCheckBox::toggled, this,
                &VQPreferencesPanel::changeNotificationsAction);
    if (m_keepInTrayCheckbox)
        connect(m_keepInTrayCheckbox, &QCheckBox::toggled, this,
                &VQPreferencesPanel::keepInTrayAction);
    if (m_simultaneousChecksSpinBox)
        connect(m_simultaneousChecksSpinBox, &QSpinBox::valueChanged, this,
                &VQPreferencesPanel::simultaneousChecksAction);
    if (m_startAtLoginCheckbox)
        connect(m_startAtLoginCheckbox, &QCheckBox::toggled, this,
                &VQPreferencesPanel::startAtLoginAction);
}

void VQPreferencesPanel::showPreferencesPanel(QWidget* parentWindow,
                                              ScheduleCheckingTimer scheduleCheckingTimer,
                                              MechanismWillChange mechanismWillChange)
{
    // Replaced at every call, even when the dialog is already loaded; leaving out the second
    // function clears an earlier one.
    m_scheduleCheckingTimer = std::move(scheduleCheckingTimer);
    m_mechanismWillChange = std::move(mechanismWillChange);
    if (!m_window) {
        if (!loadInterface(parentWindow)) {
            platform::systemLog(QStringLiteral("Failed to load Preferences.nib"));
            QApplication::beep();
            return;
        }
        fillFromStore();
    }
    if (m_startAtLoginCheckbox) {
        // The box is already connected, so without the blocker setting it here would run
        // startAtLoginAction and write or remove the entry.
        const QSignalBlocker quiet(m_startAtLoginCheckbox);
        m_startAtLoginCheckbox->setChecked(VQAutostartEntry::isEnabled());
    }
    m_window->show();
    // show() does nothing for a dialog that is already visible, so it is raised and activated as
    // well.
    m_window->raise();
    m_window->activateWindow();
}

void VQPreferencesPanel::checkingMechanismAction()
{
    // The id is -1 when no button is checked.
    const int row = m_checkingMechanismMatrix->checkedId();
    if (row < 0)
        return;
    // Read before the store changes, so the callback runs while the old value still holds.
    // Clicking the button already chosen sends the signal too, and the comparison then keeps the
    // callback quiet.
    const int old = VQPreferences::getCheckingMechanismPref();
    if (row != old && m_mechanismWillChange)
        m_mechanismWillChange(old);
    VQPreferences::setCheckingMechanismPref(row);
}

void VQPreferencesPanel::checkingFrequencyAction()
{
    const int minutes = selectedTag(m_checkingFrequencyPopup);
    // Only positive periods are offered; a zero period would check without pause.
    if (minutes <= 0)
        return;
    // Stored first, because the restarted timer goes by the current frequency.
    VQPreferences::setCheckingFrequencyPref(minutes);
    if (m_scheduleCheckingTimer)
        m_scheduleCheckingTimer();
}

void VQPreferencesPanel::doubleClickOnTableAction()
{
    const int row = m_doubleClickOnTableMatrix->checkedId();
    // Negative means no button is checked, and the stored setting stays.
    if (row >= 0)
        VQPreferences::setDoubleClickOnTablePref(row);
}

void VQPreferencesPanel::iconAnimationAction()
{
    VQPreferences::setIconAnimationPref(selectedTag(m_iconAnimationPopup));
}

void VQPreferencesPanel::iconBadgingAction()
{
    VQPreferences::setIconBadgingPref(selectedTag(m_iconBadgingPopup));
}

void VQPreferencesPanel::changeNotificationsAction()
{
    // Stored as 1 or 0; fillFromStore reads anything but 0 as checked.
    if (m_changeNotificationsCheckbox)
        VQPreferences::setChangeNotificationsPref(m_changeNotificationsCheckbox->isChecked() ? 1
                                                                                             : 0);
}

void VQPreferencesPanel::keepInTrayAction()
{
    if (m_keepInTrayCheckbox)
        VQPreferences::setKeepInTrayPref(m_keepInTrayCheckbox->isChecked() ? 1 : 0);
}

void VQPreferencesPanel::startAtLoginAction()
{
    if (!m_startAtLoginCheckbox)
        return;
    const bool wanted = m_startAtLoginCheckbox->isChecked();
    QString error;
    // The entry is given the path of the running program. On success the box already shows the new
    // state.
    if (VQAutostartEntry::setEnabled(wanted, QCoreApplication::applicationFilePath(), &error))
        return;
    platform::systemLog(error);
    QApplication::beep();
    // Setting the box back would otherwise send toggled and run this action again with the
    // opposite wish.
    const QSignalBlocker quiet(m_startAtLoginCheckbox);
    m_startAtLoginCheckbox->setChecked(!wanted);
}

void VQPreferencesPanel::simultaneousChecksAction()
{
    // The spin box keeps its value within the limits set in fillFromStore, so no further test is
    // made here.
    if (m_simultaneousChecksSpinBox)
        VQPreferences::setSimultaneousChecksPref(m_simultaneousChecksSpinBox->value());
}

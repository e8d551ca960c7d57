// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>

// The preferences panel: five controls, each writing its setting (VQPreferences) the moment
// the user changes it. Loaded from the interface "Preferences" on first use and kept, hidden
// or shown, for the run. Radio groups use the setting value as button id; pop-ups carry it
// as item data.
class VQPreferencesPanel : public QObject
{
    Q_OBJECT
public:
    // The one panel controller, made on first use and kept until the application object goes.
    static VQPreferencesPanel* sharedInstance();

    // Restarts the automatic check with the current frequency (the application controller's
    // scheduleCheckingTimer).
    using ScheduleCheckingTimer = std::function<void()>;

    // Remembers how to reschedule the checking timer, loads the panel on first use (filling the
    // controls from the store) and brings it to the front. When loading fails the log gets
    // "Failed to load Preferences.nib", the system beeps and nothing is shown.
    // mechanismWillChange, when given, hears the old preference just before the checking
    // mechanism changes.
    using MechanismWillChange = std::function<void(int oldPreference)>;
    void showPreferencesPanel(QWidget* parentWindow, ScheduleCheckingTimer scheduleCheckingTimer,
                              MechanismWillChange mechanismWillChange = {});

    void checkingMechanismAction();
    void checkingFrequencyAction();
    void doubleClickOnTableAction();
    void iconAnimationAction();
    void iconBadgingAction();
    void changeNotificationsAction();
    void keepInTrayAction();
    void simultaneousChecksAction();
    // Writes or removes the start-at-login entry (VQAutostartEntry); when that fails the box
    // goes back, the log says why and the system beeps.
    void startAtLoginAction();

    // The panel and its controls; null until loaded.
    QDialog* window() const { return m_window; }
    QButtonGroup* checkingMechanismMatrix() const { return m_checkingMechanismMatrix; }
    QComboBox* checkingFrequencyPopup() const { return m_checkingFrequencyPopup; }
    QButtonGroup* doubleClickOnTableMatrix() const { return m_doubleClickOnTableMatrix; }
    QComboBox* iconAnimationPopup() const { return m_iconAnimationPopup; }
    QComboBox* iconBadgingPopup() const { return m_iconBadgingPopup; }
    // Null as well when the interface file has no such box.
    QCheckBox* changeNotificationsCheckbox() const { return m_changeNotificationsCheckbox; }
    QCheckBox* keepInTrayCheckbox() const { return m_keepInTrayCheckbox; }
    QSpinBox* simultaneousChecksSpinBox() const { return m_simultaneousChecksSpinBox; }
    // Shows whether the entry is there each time the panel is shown: the desktop's own
    // start-up settings may change it meanwhile.
    QCheckBox* startAtLoginCheckbox() const { return m_startAtLoginCheckbox; }

private:
    explicit VQPreferencesPanel(QObject* parent);
    bool loadInterface(QWidget* parentWindow);
    void fillFromStore();

    QPointer<QDialog> m_window;
    QPointer<QButtonGroup> m_checkingMechanismMatrix;
    QPointer<QComboBox> m_checkingFrequencyPopup;
    QPointer<QButtonGroup> m_doubleClickOnTableMatrix;
    QPointer<QComboBox> m_iconAnimationPopup;
    QPointer<QComboBox> m_iconBadgingPopup;
    QPointer<QCheckBox> m_changeNotificationsCheckbox;
    QPointer<QCheckBox> m_keepInTrayCheckbox;
    QPointer<QSpinBox> m_simultaneousChecksSpinBox;
    QPointer<QCheckBox> m_startAtLoginCheckbox;
    ScheduleCheckingTimer m_scheduleCheckingTimer;
    MechanismWillChange m_mechanismWillChange;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPreferences.h"

#include "platform/PreferencesStore.h"

#include <algorithm>

using platform::PreferencesStore;

int VQPreferences::getCheckingMechanismPref()
{
    return PreferencesStore::integerForKey(CheckingMechanismKey);
}

void VQPreferences::setCheckingMechanismPref(int value)
{
    PreferencesStore::setInteger(value, CheckingMechanismKey);
}

int VQPreferences::getCheckingFrequencyPref()
{
    return PreferencesStore::integerForKey(CheckingFrequencyKey);
}

void VQPreferences::setCheckingFrequencyPref(int value)
{
    PreferencesStore::setInteger(value, CheckingFrequencyKey);
}

std::chrono::seconds VQPreferences::checkingPeriod()
{
    const int minutes =
        std::clamp(getCheckingFrequencyPref(), MinCheckingFrequency, MaxCheckingFrequency);
    return std::chrono::minutes(minutes);
}

int VQPreferences::getDoubleClickOnTablePref()
{
    return PreferencesStore::integerForKey(DoubleClickOnTableKey);
}

void VQPreferences::setDoubleClickOnTablePref(int value)
{
    PreferencesStore::setInteger(value, DoubleClickOnTableKey);
}

int VQPreferences::getIconAnimationPref()
{
    return PreferencesStore::integerForKey(IconAnimationKey);
}

void VQPreferences::setIconAnimationPref(int value)
{
    PreferencesStore::setInteger(value, IconAnimationKey);
}

int VQPreferences::getIconBadgingPref()
{
    return PreferencesStore::integerForKey(IconBadgingKey);
}

void VQPreferences::setIconBadgingPref(int value)
{
    PreferencesStore::setInteger(value, IconBadgingKey);
}

int VQPreferences::getChangeNotificationsPref()
{
    if (!PreferencesStore::contains(ChangeNotificationsKey))
        return 1;
    return PreferencesStore::integerForKey(ChangeNotificationsKey);
}

void VQPreferences::setChangeNotificationsPref(int value)
{
    PreferencesStore::setInteger(value, ChangeNotificationsKey);
}

int VQPreferences::getKeepInTrayPref()
{
    return PreferencesStore::integerForKey(KeepInTrayKey);
}

void VQPreferences::setKeepInTrayPref(int value)
{
    PreferencesStore::setInteger(value, KeepInTrayKey);
}

int VQPreferences::getHistoryVersionsPref()
{
    const int value = PreferencesStore::integerForKey(HistoryVersionsKey);
    if (value <= 0)
        return DefaultHistoryVersions;
    return std::clamp(value, MinHistoryVersions, MaxHistoryVersions);
}

void VQPreferences::setHistoryVersionsPref(int value)
{
    PreferencesStore::setInteger(std::clamp(value, MinHistoryVersions, MaxHistoryVersions),
                                 HistoryVersionsKey);
}

int VQPreferences::getSimultaneousChecksPref()
{
    return PreferencesStore::integerForKey(SimultaneousChecksKey);
}

void VQPreferences::setSimultaneousChecksPref(int value)
{
    PreferencesStore::setInteger(value, SimultaneousChecksKey);
}

int VQPreferences::simultaneousChecks()
{
    return std::clamp(getSimultaneousChecksPref(), MinSimultaneousChecks, MaxSimultaneousChecks);
}

void VQPreferences::checkVersionAndPref()
{
    const int version = PreferencesStore::integerForKey(VersionKey);
    if (version < 100) {
        setCheckingMechanismPref(0);
        setCheckingFrequencyPref(30);
        setDoubleClickOnTablePref(0);
        PreferencesStore::setInteger(100, VersionKey);
    }
    if (version < 130) {
        setIconAnimationPref(1);
        setIconBadgingPref(1);
        PreferencesStore::setInteger(130, VersionKey);
        setCheckingMechanismPref(0);
    }
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPreferences.h"

#include "platform/PreferencesStore.h"

#include <QVariant>

#include <algorithm>
#include <array>

using platform::PreferencesStore;

namespace {

enum Name
{
    CheckingMechanism,
    CheckingFrequency,
    DoubleClickOnTable,
    IconAnimation,
    IconBadging,
    ChangeNotifications,
    KeepInTray,
    SimultaneousChecks,
    HistoryVersions,
    NameCount
};

// Every integer setting in one place: its key, what it reads while it has never been set, and
// the range in which the program takes it. The plain getters answer what the store holds (a
// hand-edited store may hold anything, and each use decides what such a value means); the
// takers clamp to the range.
struct Setting
{
    const QString& key;
    int unset;
    int minimum;
    int maximum;
    // Whether a stored 0 or less reads as never set: no version writes one there.
    bool nonPositiveIsUnset = false;
};

const Setting& setting(Name name)
{
    static const std::array<Setting, NameCount> table{{
        {VQPreferences::CheckingMechanismKey, 0, 0, 2},
        {VQPreferences::CheckingFrequencyKey, 0, VQPreferences::MinCheckingFrequency,
         VQPreferences::MaxCheckingFrequency},
        {VQPreferences::DoubleClickOnTableKey, 0, 0, 1},
        {VQPreferences::IconAnimationKey, 0, 0, 2},
        {VQPreferences::IconBadgingKey, 0, 0, 1},
        // On while never set, so that settings from before it keep their version untouched.
        {VQPreferences::ChangeNotificationsKey, 1, 0, 1},
        {VQPreferences::KeepInTrayKey, 0, 0, 1},
        {VQPreferences::SimultaneousChecksKey, 0, VQPreferences::MinSimultaneousChecks,
         VQPreferences::MaxSimultaneousChecks},
        {VQPreferences::HistoryVersionsKey, VQPreferences::DefaultHistoryVersions,
         VQPreferences::MinHistoryVersions, VQPreferences::MaxHistoryVersions, true},
    }};
    return table[name];
}

int stored(Name name)
{
    const Setting& s = setting(name);
    // One read of the store: a missing key answers an invalid value.
    const QVariant value = PreferencesStore::valueForKey(s.key);
    if (!value.isValid())
        return s.unset;
    bool ok = false;
    const int number = value.toInt(&ok);
    // What the store's integer reading answers: 0 for anything that is not a number.
    const int read = ok ? number : 0;
    if (s.nonPositiveIsUnset && read <= 0)
        return s.unset;
    return read;
}

int taken(Name name)
{
    const Setting& s = setting(name);
    return std::clamp(stored(name), s.minimum, s.maximum);
}

int clamped(Name name, int value)
{
    const Setting& s = setting(name);
    return std::clamp(value, s.minimum, s.maximum);
}

void store(Name name, int value)
{
    PreferencesStore::setInteger(value, setting(name).key);
}

} // namespace

int VQPreferences::getCheckingMechanismPref()
{
    return stored(CheckingMechanism);
}

void VQPreferences::setCheckingMechanismPref(int value)
{
    store(CheckingMechanism, value);
}

int VQPreferences::getCheckingFrequencyPref()
{
    return stored(CheckingFrequency);
}

void VQPreferences::setCheckingFrequencyPref(int value)
{
    store(CheckingFrequency, value);
}

std::chrono::seconds VQPreferences::checkingPeriod()
{
    return std::chrono::minutes(taken(CheckingFrequency));
}

int VQPreferences::getDoubleClickOnTablePref()
{
    return stored(DoubleClickOnTable);
}

void VQPreferences::setDoubleClickOnTablePref(int value)
{
    store(DoubleClickOnTable, value);
}

int VQPreferences::getIconAnimationPref()
{
    return stored(IconAnimation);
}

void VQPreferences::setIconAnimationPref(int value)
{
    store(IconAnimation, value);
}

int VQPreferences::getIconBadgingPref()
{
    return stored(IconBadging);
}

void VQPreferences::setIconBadgingPref(int value)
{
    store(IconBadging, value);
}

int VQPreferences::getChangeNotificationsPref()
{
    return stored(ChangeNotifications);
}

void VQPreferences::setChangeNotificationsPref(int value)
{
    store(ChangeNotifications, value);
}

int VQPreferences::getKeepInTrayPref()
{
    return stored(KeepInTray);
}

void VQPreferences::setKeepInTrayPref(int value)
{
    store(KeepInTray, value);
}

int VQPreferences::getHistoryVersionsPref()
{
    return taken(HistoryVersions);
}

void VQPreferences::setHistoryVersionsPref(int value)
{
    store(HistoryVersions, clamped(HistoryVersions, value));
}

int VQPreferences::getSimultaneousChecksPref()
{
    return stored(SimultaneousChecks);
}

void VQPreferences::setSimultaneousChecksPref(int value)
{
    store(SimultaneousChecks, value);
}

int VQPreferences::simultaneousChecks()
{
    return taken(SimultaneousChecks);
}

void VQPreferences::checkVersionAndPref()
{
    // A new store reads 0 and goes through both steps. A store at 100 skips the first, so it keeps
    // its frequency and double-click settings but has its mechanism set back to 0. From 130 on
    // nothing is touched.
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

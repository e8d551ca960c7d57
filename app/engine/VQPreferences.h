// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>

// The application's settings, read from and written to the preferences store at every use
// through one table of key, default and range; nothing is cached. A missing entry reads 0
// unless its getter says otherwise.
class VQPreferences
{
public:
    static inline const QString CheckingMechanismKey = QStringLiteral("CheckingMechanismPref");
    static inline const QString CheckingFrequencyKey = QStringLiteral("CheckingFrequencyPref");
    static inline const QString DoubleClickOnTableKey = QStringLiteral("DoubleClickOnTablePref");
    static inline const QString IconAnimationKey = QStringLiteral("IconAnimationPref");
    static inline const QString IconBadgingKey = QStringLiteral("IconBadgingPref");
    static inline const QString VersionKey = QStringLiteral("version");
    static inline const QString ChangeNotificationsKey = QStringLiteral("ChangeNotificationsPref");
    static inline const QString KeepInTrayKey = QStringLiteral("KeepInTrayPref");
    static inline const QString SimultaneousChecksKey = QStringLiteral("SimultaneousChecksPref");
    static inline const QString HistoryVersionsKey = QStringLiteral("HistoryVersionsPref");

    static int getCheckingMechanismPref();
    static void setCheckingMechanismPref(int value);
    static int getCheckingFrequencyPref();
    static void setCheckingFrequencyPref(int value);
    static int getDoubleClickOnTablePref();
    static void setDoubleClickOnTablePref(int value);
    static int getIconAnimationPref();
    static void setIconAnimationPref(int value);
    static int getIconBadgingPref();
    static void setIconBadgingPref(int value);
    // Whether a check cycle that found changes sends a desktop notification: 1 on, 0 off.
    // Unlike the others it is on while it has never been set, so that lists and settings
    // from before it keep their version untouched.
    static int getChangeNotificationsPref();
    static void setChangeNotificationsPref(int value);
    // Whether closing the main window leaves the application checking in the system tray:
    // 0 (never set) closing quits, any other value it keeps running.
    static int getKeepInTrayPref();
    static void setKeepInTrayPref(int value);
    // How many pages a check cycle fetches at once: 1 (or never set) one after another.
    static int getSimultaneousChecksPref();
    static void setSimultaneousChecksPref(int value);
    // The same as a cycle takes it: kept between these bounds, 1 when never set.
    static constexpr int MinSimultaneousChecks = 1;
    static constexpr int MaxSimultaneousChecks = 16;
    static int simultaneousChecks();
    // How many versions of each page the history keeps, between MinHistoryVersions and
    // MaxHistoryVersions; DefaultHistoryVersions while it has never been set (or holds a number
    // no version of this program writes).
    static int getHistoryVersionsPref();
    static void setHistoryVersionsPref(int value);
    static constexpr int MinHistoryVersions = 2;
    static constexpr int MaxHistoryVersions = 50;
    static constexpr int DefaultHistoryVersions = 50;

    // The period of the automatic check as timers take it: the frequency setting in minutes,
    // kept between these bounds (a hand-edited or damaged store may hold any number, and a
    // timer's milliseconds are an int).
    static constexpr int MinCheckingFrequency = 1;
    static constexpr int MaxCheckingFrequency = 7 * 24 * 60;
    static std::chrono::seconds checkingPeriod();

    // Fills in or resets settings written by older versions; run once at every start-up.
    static void checkVersionAndPref();
};

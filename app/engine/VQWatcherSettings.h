// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

// How one watcher is checked, where it differs from the preferences: its own checking
// mechanism and period, whether it is paused, the part of the page it watches, the texts that
// do not count as change and the text whose coming (or going) alone marks it updated.
//
// Every setting defaults to "as the preferences say"; a watcher with default settings is
// checked exactly as one without any. In the archive record each setting has a key of its own,
// written only when it is not the default, so a record without them, and an older reader,
// see the watcher as it always was.
class VQWatcherSettings
{
    Q_DECLARE_TR_FUNCTIONS(VQWatcherSettings)

public:
    // The checking mechanism of this watcher (VQPageReducer's values); absent: the preference.
    std::optional<int> mechanism;
    // Minutes that must pass after a check before the cycle checks again; absent: every cycle.
    std::optional<int> periodMinutes;
    // Not fetched by cycles until resumed; checking it on request still works.
    bool paused = false;
    // A CSS selector or "xpath:" and an XPath expression; empty: the whole page.
    QString region;
    // Texts, or regular expressions written between slashes, removed from the reduced text
    // before comparing. None holds a line break.
    QStringList ignorePatterns;
    // When not empty, a change marks the watcher updated only when the reduced text then
    // contains it (ignoring case), or with triggerGone, no longer contains it.
    QString trigger;
    bool triggerGone = false;
    // The page is loaded as a browser shows it, its scripts run, before it is reduced.
    bool render = false;

    static constexpr int maxPeriodMinutes = 60 * 24 * 366;
    static constexpr qsizetype maxRegionLength = 2000;
    static constexpr qsizetype maxPatternLength = 2000;
    static constexpr qsizetype maxPatterns = 100;
    static constexpr qsizetype maxTriggerLength = 2000;

    bool operator==(const VQWatcherSettings&) const = default;
    bool isDefault() const { return *this == VQWatcherSettings{}; }

    // The mechanism a check uses, given the preference.
    int effectiveMechanism(int preference) const { return mechanism.value_or(preference); }

    // Whether a cycle checks the watcher now, given when it was last checked: not when
    // paused, and with a period of its own only once that period has passed (less a minute,
    // so that a cycle that comes round at the period's end does not wait a whole cycle more).
    bool isDue(const std::optional<QDateTime>& lastChecked, const QDateTime& now) const;

    // What a check's reduction depends on besides the page: the mechanism used, whether the
    // page is rendered, the region and the ignore patterns. Stored with the text a check kept, so
    // that the next check after a change of these takes its text as the new base instead of as a
    // change of the page.
    QString reductionBasis(int preference) const;

    // Whether the trigger lets a change of the reduced text (now `text`) mark the watcher.
    bool triggerAllows(const QString& text) const;

    // Why the settings cannot be used (an ignore pattern that is no valid regular expression,
    // a region that is no selector ...), or empty when they can.
    QString problem() const;

    // One line that sums up what differs from the preferences, for the list's long form:
    // "mechanism 1, every 60 min, paused, rendered, region #price, 2 ignored,
    // trigger +In stock";
    // empty for default settings. Machine-readable, so never translated.
    QString summary() const;

    // Whether the bytes of an archived list may hold a watcher that renders: the key of that
    // setting occurs in them (an archive names its keys as plain text). Without it, none does.
    static bool mayRenderIn(const QByteArray& archive);

    void encode(platform::KeyedArchiver& archiver) const;
    static VQWatcherSettings decode(platform::KeyedUnarchiver& unarchiver);
};

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcherSettings.h"

class VQWatcher;

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// A change of one watcher's own settings, as `vantquill --configure` gives it: each setting
// is left as it is, set, or set back to "as the preferences say". It travels to the running
// application as a small JSON text.
class VQWatcherSettingsChange
{
    Q_DECLARE_TR_FUNCTIONS(VQWatcherSettingsChange)

public:
    // Outer absent: unchanged; inner absent: back to the preference.
    std::optional<std::optional<int>> mechanism;
    std::optional<std::optional<int>> periodMinutes;
    std::optional<bool> paused;
    // Absent: unchanged; empty: the whole page again.
    std::optional<QString> region;
    // The patterns are cleared first, then the added ones appended.
    bool clearIgnorePatterns = false;
    QStringList addedIgnorePatterns;
    // Absent: unchanged; empty: no trigger.
    std::optional<QString> trigger;
    std::optional<bool> triggerGone;
    std::optional<bool> render;

    // The longest text fromText() reads.
    static constexpr qsizetype maxTextLength = 512 * 1024;

    bool operator==(const VQWatcherSettingsChange&) const = default;
    bool isEmpty() const { return *this == VQWatcherSettingsChange{}; }

    // The settings after the change; the result's problem() says whether they can be used.
    VQWatcherSettings appliedTo(const VQWatcherSettings& settings) const;

    // Changes the watcher's settings (its fields lock held by the caller), noting the basis
    // of its kept text first; answers why the changed settings cannot be used, leaving the
    // watcher as it was, or empty.
    QString applyTo(VQWatcher& watcher, int preference) const;

    QString toText() const;
    // Absent with the reason in *error for a text that is not one toText() writes.
    static std::optional<VQWatcherSettingsChange> fromText(const QString& text,
                                                           QString* error = nullptr);
};

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcherSettingsChange.h"

#include "engine/VQWatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Carries a partial change of a watcher's settings as JSON and applies it. These names are the
// format shared by toText and fromText, so renaming one breaks the exchange with a process that
// still uses the old name. An absent member means "leave alone" throughout: toText omits it,
// fromText leaves it unset and appliedTo skips it. fromText checks only the shape of the values;
// whether they are usable is decided in applyTo, on the complete settings.
const QString mechanismName = QStringLiteral("mechanism");
const QString periodName = QStringLiteral("every");
const QString pausedName = QStringLiteral("paused");
const QString regionName = QStringLiteral("region");
const QString clearName = QStringLiteral("noIgnore");
const QString ignoreName = QStringLiteral("ignore");
const QString triggerName = QStringLiteral("trigger");
const QString triggerGoneName = QStringLiteral("triggerGone");
const QString renderName = QStringLiteral("render");
const QString defaultValue = QStringLiteral("default");

QJsonValue numberOrDefault(const std::optional<int>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(defaultValue);
}

// A whole number, or "default"; false for anything else.
bool readNumberOrDefault(const QJsonValue& value, std::optional<int>* into)
{
    // The word "default" succeeds with an empty optional, which the caller stores as "back to the
    // preference". Any other string fails the number test below.
    if (value.isString() && value.toString() == defaultValue) {
        into->reset();
        return true;
    }
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number != double(int(number)))
        return false;
    *into = int(number);
    return true;
}

} // namespace

VQWatcherSettings VQWatcherSettingsChange::appliedTo(const VQWatcherSettings& settings) const
{
    VQWatcherSettings result = settings;
    // The outer optional says whether to change at all; the inner one is copied as it is, so an
    // empty inner value removes the watcher's own mechanism.
    if (mechanism)
        result.mechanism = *mechanism;
    if (periodMinutes)
        result.periodMinutes = *periodMinutes;
    if (paused)
        result.paused = *paused;
    // A region of nothing but spaces becomes empty here and so means the whole page.
    if (region)
        result.region = region->trimmed();
    // Clearing has to come before adding. With "a" and "b" stored, a change that clears and adds
    // "b", "c" and "c" ends with "b" and "c"; the other order would leave nothing.
    if (clearIgnorePatterns)
        result.ignorePatterns.clear();
    for (const QString& pattern : addedIgnorePatterns)
        if (!result.ignorePatterns.contains(pattern))
            result.ignorePatterns.append(pattern);
    if (trigger)
        result.trigger = *trigger;
    if (triggerGone)
        result.triggerGone = *triggerGone;
    // Runs after both trigger fields are settled. A leftover triggerGone would make the settings
    // differ from the defaults, and encode would not store it anyway.
    if (result.trigger.isEmpty())
        result.triggerGone = false;
    if (render)
        result.render = *render;
    return result;
}

QString VQWatcherSettingsChange::applyTo(VQWatcher& watcher, int preference) const
{
    const VQWatcherSettings changed = appliedTo(watcher.settings());
    // The whole result is judged, not just the changed fields, so a stored region that is no
    // longer usable also refuses a change of the period alone.
    const QString problem = changed.problem();
    if (!problem.isEmpty())
        return problem;
    // Has to precede setSettings: the kept text was reduced under the settings still in place, and
    // the basis must be taken from those.
    watcher.noteContentBasis(preference);
    watcher.setSettings(changed);
    return {};
}

QString VQWatcherSettingsChange::toText() const
{
    // Only what the change touches is written: a period set back to the preference together with a
    // pause gives {"every":"default","paused":true}, and an empty change gives {}.
    QJsonObject object;
    if (mechanism)
        object.insert(mechanismName, numberOrDefault(*mechanism));
    if (periodMinutes)
        object.insert(periodName, numberOrDefault(*periodMinutes));
    if (paused)
        object.insert(pausedName, *paused);
    if (region)
        object.insert(regionName, *region);
    if (clearIgnorePatterns)
        object.insert(clearName, true);
    if (!addedIgnorePatterns.isEmpty())
        object.insert(ignoreName, QJsonArray::fromStringList(addedIgnorePatterns));
    if (trigger)
        object.insert(triggerName, *trigger);
    if (triggerGone)
        object.insert(triggerGoneName, *triggerGone);
    if (render)
        object.insert(renderName, *render);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<VQWatcherSettingsChange> VQWatcherSettingsChange::fromText(const QString& text,
                                                                         QString* error)
{
    auto failWith = [error](const QString& why) -> std::optional<VQWatcherSettingsChange> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Tested before the text is converted or parsed, so an oversized one costs nothing more.
    if (text.size() > maxTextLength)
        return failWith(tr("the change of the settings is too long"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // False for broken JSON as well as for valid JSON whose top level is something else, such as
    // an array.
    if (!document.isObject())
        return failWith(tr("the change of the settings cannot be read"));
    const QJsonObject object = document.object();
    VQWatcherSettingsChange change;
    bool ok = true;
    // The test of ok stops the loop at the first value of a wrong type. Without it the next good
    // value would set ok to true again and hide the bad one.
    for (auto it = object.begin(); it != object.end() && ok; ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        if (key == mechanismName) {
            std::optional<int> number;
            ok = readNumberOrDefault(value, &number);
            // Assigning an optional sets the outer one even when number is empty, so "default"
            // arrives as a change and not as "unchanged".
            change.mechanism = number;
        } else if (key == periodName) {
            std::optional<int> number;
            ok = readNumberOrDefault(value, &number);
            change.periodMinutes = number;
        } else if (key == pausedName) {
            ok = value.isBool();
            change.paused = value.toBool();
        } else if (key == regionName) {
            ok = value.isString();
            change.region = value.toString();
        } else if (key == clearName) {
            ok = value.isBool();
            change.clearIgnorePatterns = value.toBool();
        } else if (key == ignoreName) {
            ok = value.isArray();
            // For a value that is no array, toArray() is empty and ok stays false. Within an
            // array, one entry that is not a string spoils the whole change.
            for (const QJsonValue& pattern : value.toArray()) {
                ok = ok && pattern.isString();
                change.addedIgnorePatterns.append(pattern.toString());
            }
        } else if (key == triggerName) {
            ok = value.isString();
            change.trigger = value.toString();
        } else if (key == triggerGoneName) {
            ok = value.isBool();
            change.triggerGone = value.toBool();
        } else if (key == renderName) {
            ok = value.isBool();
            change.render = value.toBool();
        } else {
            // A setting a later version knows: refused rather than passed over in silence.
            return failWith(tr("unknown setting \"%1\"").arg(key.left(100)));
        }
    }
    if (!ok)
        return failWith(tr("the change of the settings cannot be read"));
    return change;
}

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcherSettings.h"

#include "engine/VQIgnorePatterns.h"
#include "engine/VQPageReducer.h"
#include "engine/VQPageRegion.h"

#include "platform/KeyedArchive.h"

#include <QCryptographicHash>

namespace {

// Holds the rules by which one watcher's own settings are checked, applied, summed up and stored.
// The archive keys here tie encode and decode together: a setting at its default is left out, and
// decode takes a missing key as that default. decode does not judge what it reads, so problem()
// has to be asked before the values are used, as VQWatcherReduction::reduce does. isDue,
// reductionBasis and triggerAllows then answer a check's questions without changing the settings.
const QString mechanismKey = QStringLiteral("VQ_checkingMechanism");
const QString periodKey = QStringLiteral("VQ_checkEveryMinutes");
const QString pausedKey = QStringLiteral("VQ_paused");
const QString regionKey = QStringLiteral("VQ_region");
const QString ignoreKey = QStringLiteral("VQ_ignorePatterns");
const QString triggerKey = QStringLiteral("VQ_trigger");
const QString triggerGoneKey = QStringLiteral("VQ_triggerGone");
const QString renderKey = QStringLiteral("VQ_render");

// A minute of slack, so that a cycle that comes round at the end of the period checks.
constexpr qint64 periodSlackSeconds = 60;

} // namespace

bool VQWatcherSettings::isDue(const std::optional<QDateTime>& lastChecked,
                              const QDateTime& now) const
{
    if (paused)
        return false;
    // Without a period of its own the watcher is due in every cycle, and one with no valid last
    // check is due at once.
    if (!periodMinutes || !lastChecked || !lastChecked->isValid())
        return true;
    // With a period of 60 minutes, a check 3540 seconds ago is due, since 3540 + 60 reaches 3600;
    // one 3539 seconds ago is not. The qint64 keeps the product from overflowing int when a stored
    // period is out of range.
    return lastChecked->secsTo(now) + periodSlackSeconds >= qint64(*periodMinutes) * 60;
}

QString VQWatcherSettings::reductionBasis(int preference) const
{
    // Gives "1" for mechanism 1 alone, "1r" when it is also rendered, and either one followed by a
    // colon and 16 hex digits when there are rules. Period, pause and trigger stay out because
    // they do not alter the reduced text.
    QString basis = QString::number(effectiveMechanism(preference));
    if (render)
        basis += QLatin1Char('r');
    if (region.isEmpty() && ignorePatterns.isEmpty())
        return basis;
    // Rules can be long; a digest of them is enough to tell a change.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(region.toUtf8());
    // The line break before each pattern keeps "ab" followed by "c" apart from "a" followed by
    // "bc". Order counts as well, so rearranging the patterns gives another basis.
    for (const QString& pattern : ignorePatterns) {
        hash.addData(QByteArrayView("\n"));
        hash.addData(pattern.toUtf8());
    }
    return basis + QLatin1Char(':') + QString::fromLatin1(hash.result().toHex().left(16));
}

bool VQWatcherSettings::triggerAllows(const QString& text) const
{
    if (trigger.isEmpty())
        return true;
    // With triggerGone false the text must contain the trigger; with it true the comparison turns
    // round, and a text that still contains it gives false.
    return text.contains(trigger, Qt::CaseInsensitive) != triggerGone;
}

// Answers the first problem found, so later ones show up only after it is mended. Each length is
// tested before the selector or pattern is parsed, which bounds the work spent on oversized input.
QString VQWatcherSettings::problem() const
{
    if (mechanism && (*mechanism < VQPageReducer::SiteAware || *mechanism > VQPageReducer::Plain))
        return tr("the checking mechanism is 0, 1 or 2");
    if (periodMinutes && (*periodMinutes < 1 || *periodMinutes > maxPeriodMinutes))
        return tr("the period is 1 to %1 minutes").arg(maxPeriodMinutes);
    if (region.size() > maxRegionLength)
        return tr("the region is longer than %1 characters").arg(maxRegionLength);
    if (!region.isEmpty()) {
        QString error;
        // Both values go into one arg call, so a "%2" inside the region is not taken for the place
        // of the error.
        if (!VQPageRegion::xpathOf(region, &error))
            return tr("region %1: %2").arg(region, error);
    }
    if (ignorePatterns.size() > maxPatterns)
        return tr("more than %1 ignore patterns").arg(maxPatterns);
    for (const QString& pattern : ignorePatterns) {
        if (pattern.size() > maxPatternLength)
            return tr("an ignore pattern is longer than %1 characters").arg(maxPatternLength);
        const QString why = VQIgnorePatterns::problem(pattern);
        if (!why.isEmpty())
            return why;
    }
    if (trigger.size() > maxTriggerLength)
        return tr("the trigger text is longer than %1 characters").arg(maxTriggerLength);
    if (trigger.contains(QLatin1Char('\n')) || trigger.contains(QLatin1Char('\r')))
        return tr("the trigger text holds a line break");
    return {};
}

QString VQWatcherSettings::summary() const
{
    QStringList parts;
    if (mechanism)
        parts.append(QStringLiteral("mechanism %1").arg(*mechanism));
    if (periodMinutes)
        parts.append(QStringLiteral("every %1 min").arg(*periodMinutes));
    if (paused)
        parts.append(QStringLiteral("paused"));
    if (render)
        parts.append(QStringLiteral("rendered"));
    if (!region.isEmpty())
        parts.append(QStringLiteral("region %1").arg(region));
    if (!ignorePatterns.isEmpty())
        parts.append(QStringLiteral("%1 ignored").arg(ignorePatterns.size()));
    // The sign goes in before the trigger text, so a percent sign in that text cannot disturb a
    // later substitution.
    if (!trigger.isEmpty())
        parts.append(QStringLiteral("trigger %1%2")
                         .arg(triggerGone ? QLatin1Char('-') : QLatin1Char('+'))
                         .arg(trigger));
    return parts.join(QStringLiteral(", "));
}

bool VQWatcherSettings::mayRenderIn(const QByteArray& archive)
{
    // A plain byte search without decoding: the same bytes inside a title or kept text also give
    // true, so true means only that the list is worth a closer look.
    return archive.contains(renderKey.toLatin1());
}

void VQWatcherSettings::encode(platform::KeyedArchiver& archiver) const
{
    if (mechanism)
        archiver.encodeInt32(*mechanism, mechanismKey);
    if (periodMinutes)
        archiver.encodeInt32(*periodMinutes, periodKey);
    if (paused)
        archiver.encodeBool(true, pausedKey);
    if (!region.isEmpty())
        archiver.encodeString(region, regionKey);
    // Patterns share one string, a line each, so "a" and "b" are stored as "a\nb". A pattern that
    // held a line break would come back as two.
    if (!ignorePatterns.isEmpty())
        archiver.encodeString(ignorePatterns.join(QLatin1Char('\n')), ignoreKey);
    // triggerGone means nothing without a trigger, so it is written only beside one, and decode
    // reads it under the same condition.
    if (!trigger.isEmpty()) {
        archiver.encodeString(trigger, triggerKey);
        if (triggerGone)
            archiver.encodeBool(true, triggerGoneKey);
    }
    if (render)
        archiver.encodeBool(true, renderKey);
}

VQWatcherSettings VQWatcherSettings::decode(platform::KeyedUnarchiver& unarchiver)
{
    VQWatcherSettings settings;
    // Testing for the key keeps an absent number apart from a stored 0, which is a mechanism of
    // its own.
    if (unarchiver.containsValueForKey(mechanismKey))
        settings.mechanism = unarchiver.decodeInt32(mechanismKey);
    if (unarchiver.containsValueForKey(periodKey))
        settings.periodMinutes = unarchiver.decodeInt32(periodKey);
    if (unarchiver.containsValueForKey(pausedKey))
        settings.paused = unarchiver.decodeBool(pausedKey);
    settings.region = unarchiver.decodeString(regionKey);
    const QString patterns = unarchiver.decodeString(ignoreKey);
    if (!patterns.isEmpty())
        settings.ignorePatterns = patterns.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    settings.trigger = unarchiver.decodeString(triggerKey);
    if (!settings.trigger.isEmpty() && unarchiver.containsValueForKey(triggerGoneKey))
        settings.triggerGone = unarchiver.decodeBool(triggerGoneKey);
    if (unarchiver.containsValueForKey(renderKey))
        settings.render = unarchiver.decodeBool(renderKey);
    return settings;
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQDiffCommand.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQChangeLines.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQWordDiff.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>
#include <variant>

namespace {

// The time is turned to UTC first, so the printed form ends in "Z" and doesn't depend on the local
// time zone. An invalid time still gives a full line, with words in its place.
QByteArray timeLine(const char* mark, const QDateTime& time)
{
    const QString shown =
        time.isValid() ? time.toUTC().toString(Qt::ISODate)
                       : QCoreApplication::translate("VQHeadlessCommands", "(time not known)");
    return QByteArray(mark) + ' ' + shown.toUtf8() + '\n';
}

// The kept versions of the watcher at index, or the exit status of a failure.
std::variant<QList<VQChangeHistory::Version>, int> keptVersions(qint32 index)
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    // Tested before the index, so that a list that can't be read is reported as such and not as a
    // missing watcher.
    if (worker.loadResult() == VQWatchersWorker::LoadResult::Unreadable) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "the watcher list cannot be read"));
    }
    // The address is copied out under the worker's lock, which the block's end releases before the
    // history is read. Versions are looked up by address, not by index.
    QString url;
    {
        std::lock_guard guard(worker.lock());
        // Watchers are numbered from 0, unlike versions, which start at 1: with three watchers, 0
        // to 2 pass.
        if (index < 0 || index >= worker.watchersCount()) {
            return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                    "there is no watcher %1 (see --list)")
                            .arg(index));
        }
        url = worker.watcherAtIndex(index)->url();
    }
    return VQChangeHistory::inApplicationFolder().versions(url);
}

int written(const QByteArray& out)
{
    // Standard output is buffered, so a full disk or closed pipe may show only at the flush; both
    // results decide the exit status.
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout) != 0) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "could not write the changes"));
    }
    return 0;
}

} // namespace

int runDiffCommand(qint32 index, std::optional<std::pair<qint32, qint32>> chosen)
{
    const auto kept = keptVersions(index);
    // A held status means keptVersions has already printed its failure line, so it is passed on
    // without another.
    if (const int* status = std::get_if<int>(&kept))
        return *status;
    const auto& versions = std::get<QList<VQChangeHistory::Version>>(kept);
    if (chosen) {
        // Both numbers are checked before either is used as a position: with three versions kept,
        // 1 to 3 pass, 0 and 4 fail. The two may be equal or in descending order; the first is
        // then still shown as the older side.
        for (const qint32 number : {chosen->first, chosen->second}) {
            if (number < 1 || number > versions.size()) {
                return fail(QCoreApplication::translate(
                                "VQHeadlessCommands",
                                "there is no version %1 of watcher %2 (see --diff %2 --versions)")
                                .arg(number)
                                .arg(index));
            }
        }
    } else if (versions.size() < 2) {
        // Without chosen numbers a pair is needed; this also keeps size() - 2 below from going
        // negative.
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "no change of watcher %1 is kept yet")
                .arg(index));
    }
    // Version numbers start at 1, list positions at 0. With five versions and nothing chosen,
    // positions 3 and 4 are compared. Both references point into kept, which has to outlive them.
    const VQChangeHistory::Version& older =
        chosen ? versions[chosen->first - 1] : versions[versions.size() - 2];
    const VQChangeHistory::Version& newer = chosen ? versions[chosen->second - 1] : versions.last();
    QByteArray out = timeLine("---", older.time) + timeLine("+++", newer.time);
    QString shown;
    // Tests for null, not for empty: a visible text that is present but empty is still compared.
    // One side without it sends both to the reduced texts, so that like is compared with like.
    if (!older.visibleText.isNull() && !newer.visibleText.isNull()) {
        shown = VQChangeLines::unified(
            VQChangeLines::fold(VQWordDiff::compare(older.visibleText, newer.visibleText)));
    } else {
        // Versions kept before visible texts were: their reduced texts, as they always showed.
        shown = VQWordDiff::unified(VQWordDiff::compare(older.text, newer.text));
    }
    // Page text: no escapes to a terminal.
    out += VQTerminalText::forStream(shown, stdout).toUtf8();
    // An empty diff adds nothing here, since out then still ends with the line feed of the "+++"
    // line.
    if (!out.endsWith('\n'))
        out += '\n';
    return written(out);
}

int runDiffVersionsCommand(qint32 index)
{
    const auto kept = keptVersions(index);
    if (const int* status = std::get_if<int>(&kept))
        return *status;
    const auto& versions = std::get<QList<VQChangeHistory::Version>>(kept);
    QByteArray out;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const QDateTime& time = versions[i].time;
        // The number is the one runDiffCommand accepts. An unknown time becomes "-" to keep three
        // columns, and the size counts UTF-8 bytes of the reduced text, so "é" counts as 2. With
        // no versions, nothing is printed and the status is 0.
        out += QByteArray::number(i + 1) + '\t' +
               (time.isValid() ? time.toUTC().toString(Qt::ISODate).toUtf8() : QByteArray("-")) +
               '\t' + QByteArray::number(versions[i].text.toUtf8().size()) + '\n';
    }
    return written(out);
}

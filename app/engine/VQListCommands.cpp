// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListCommands.h"

#include "engine/VQCommandFailure.h"
#include "engine/VQPreferences.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

// One line per watcher: tabs and line breaks inside a field would split it. On a terminal
// no other control character gets through either.
QByteArray field(const QString& text)
{
    QString flat = text;
    // Each tab or break becomes one space, so "News<tab>Today" is printed as "News Today" and the
    // columns after it keep their places.
    for (QChar& c : flat)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return VQTerminalText::forStream(flat, stdout).toUtf8();
}

} // namespace

int runListCommand(bool withLastCheck)
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    if (worker.loadResult() == VQWatchersWorker::LoadResult::Unreadable) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "the watcher list cannot be read"));
    }
    // The text is built under the lock and written after the lock is released, so a slow reader at
    // the other end of a pipe does not hold up users of the list.
    QByteArray out;
    {
        std::lock_guard guard(worker.lock());
        for (qint32 i = 0; i < worker.watchersCount(); ++i) {
            const VQWatcherPtr watcher = worker.watcherAtIndex(i);
            QString updated;
            // A missing or invalid time leaves the column empty but still there: a line has five
            // columns, or eight with withLastCheck.
            if (watcher->lastUpdate() && watcher->lastUpdate()->isValid())
                updated = watcher->lastUpdate()->toUTC().toString(Qt::ISODate);
            // The first column is the index that configureStoredWatcher() takes. It is the row's
            // place in the list, so it shifts when watchers are added above it.
            out += QByteArray::number(i) + '\t' + QByteArray::number(watcher->status()) + '\t' +
                   updated.toUtf8() + '\t' + field(watcher->title()) + '\t' + field(watcher->url());
            if (withLastCheck) {
                const VQCheckOutcome& check = watcher->lastCheck();
                QString checked;
                if (check.checkedAt && check.checkedAt->isValid())
                    checked = check.checkedAt->toUTC().toString(Qt::ISODate);
                out += '\t' + checked.toUtf8() + '\t' +
                       field(check.text(VQCheckOutcome::Language::English)) + '\t' +
                       field(watcher->settings().summary());
            }
            out += '\n';
        }
    }
    // fwrite may only fill the stream's buffer, and an error such as a full disk then shows at the
    // flush, so both are checked. An empty list writes nothing and still succeeds.
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout) != 0) {
        return fail(QCoreApplication::translate("VQHeadlessCommands", "could not write the list"));
    }
    return 0;
}

int addUrlsToStoredList(const QString& text)
{
    // The exit status follows this one save: the worker does not try again when it goes.
    VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
    // A refusal concerns the whole request and ends the command before the save. Single lines that
    // were turned down are counted in added.refused and do not stop the others.
    const VQAddResult added = worker.addWatchersAtTop(text);
    if (!added.refusal.isEmpty())
        return fail(added.refusal);
    if (!worker.save())
        return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                "the watcher list could not be saved: %1")
                        .arg(worker.lastSaveError()));
    // Reported only after the save succeeded, so "Added" is not printed for watchers that did not
    // reach the file.
    return reportAddedURLs(added.count(), added.refused);
}

QString configuredLine(qint32 index, const QString& summary)
{
    if (summary.isEmpty())
        return QCoreApplication::translate("VQHeadlessCommands",
                                           "Watcher %1 is checked as the preferences say")
            .arg(index);
    // The summary goes in last: arg() looks for the lowest marker in the whole text, so a "%1"
    // within a summary put in earlier could be taken for a marker.
    return QCoreApplication::translate("VQHeadlessCommands", "Watcher %1: %2")
        .arg(index)
        .arg(summary);
}

int configureStoredWatcher(qint32 index, const VQWatcherSettingsChange& change)
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
    if (worker.loadResult() == VQWatchersWorker::LoadResult::Unreadable)
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "the watcher list cannot be read"));
    // Filled while the lock is held, because the line is printed after the lock is gone and the
    // save is done.
    QString summary;
    {
        std::lock_guard guard(worker.lock());
        // The range is checked before the lookup, so a negative index or one past the end gives
        // null and the message below. With three watchers, 0 to 2 are accepted.
        const VQWatcherPtr watcher =
            index >= 0 && index < worker.watchersCount() ? worker.watcherAtIndex(index) : nullptr;
        if (!watcher)
            return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                    "there is no watcher %1 (see --list)")
                            .arg(index));
        // The settings are judged together with the checking mechanism from the preferences. A
        // problem returns before the save, so the stored file stays as it was.
        const QString problem = change.applyTo(*watcher, VQPreferences::getCheckingMechanismPref());
        if (!problem.isEmpty())
            return fail(problem);
        summary = watcher->settings().summary();
    }
    if (!worker.save())
        return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                "the watcher list could not be saved: %1")
                        .arg(worker.lastSaveError()));
    std::puts(qPrintable(VQTerminalText::forStream(configuredLine(index, summary), stdout)));
    std::fflush(stdout);
    return 0;
}

int reportAddedURLs(int added, const VQAddressLines::Refused& refused)
{
    std::puts(qPrintable(
        QCoreApplication::translate("VQHeadlessCommands", "Added %n watchers", nullptr, added)));
    // Flushed before the lines on standard error, so the count comes first when both streams lead
    // to the same place.
    std::fflush(stdout);
    // The refusal kinds are walked by number, so they must run from 0 to refusalKinds - 1 without
    // gaps. Kinds that did not occur print nothing.
    for (int i = 0; i < VQAddressLines::refusalKinds; ++i) {
        const auto reason = VQAddressLines::Refusal(i);
        if (refused[reason] > 0)
            std::fprintf(stderr, "vantquill: %s\n",
                         qPrintable(VQAddressLines::refusalText(reason, refused[reason])));
    }
    return refused[VQAddressLines::Refusal::TooLong] > 0 ? 1 : 0;
}

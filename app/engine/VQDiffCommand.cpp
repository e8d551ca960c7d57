// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQHeadlessCommands.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQCommandFailure.h"
#include "engine/VQTerminalText.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQWordDiff.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>

namespace {

QByteArray timeLine(const char* mark, const QDateTime& time)
{
    const QString shown =
        time.isValid() ? time.toUTC().toString(Qt::ISODate)
                       : QCoreApplication::translate("VQHeadlessCommands", "(time not known)");
    return QByteArray(mark) + ' ' + shown.toUtf8() + '\n';
}

} // namespace

int runDiffCommand(qint32 index)
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    if (worker.loadResult() == VQWatchersWorker::LoadResult::Unreadable) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "the watcher list cannot be read"));
    }
    QString url;
    {
        std::lock_guard guard(worker.lock());
        if (index < 0 || index >= worker.watchersCount()) {
            return fail(QCoreApplication::translate("VQHeadlessCommands",
                                                    "there is no watcher %1 (see --list)")
                            .arg(index));
        }
        url = worker.watcherAtIndex(index)->url();
    }
    const QList<VQChangeHistory::Version> versions =
        VQChangeHistory::inApplicationFolder().versions(url);
    if (versions.size() < 2) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "no change of watcher %1 is kept yet")
                .arg(index));
    }
    const VQChangeHistory::Version& older = versions[versions.size() - 2];
    const VQChangeHistory::Version& newer = versions.last();
    QByteArray out = timeLine("---", older.time) + timeLine("+++", newer.time);
    // Page text: no escapes to a terminal.
    out += VQTerminalText::forStream(
               VQWordDiff::unified(VQWordDiff::compare(older.text, newer.text)), stdout)
               .toUtf8();
    if (!out.endsWith('\n'))
        out += '\n';
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout) != 0) {
        return fail(
            QCoreApplication::translate("VQHeadlessCommands", "could not write the changes"));
    }
    return 0;
}

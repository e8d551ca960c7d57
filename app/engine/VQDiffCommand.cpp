#include "engine/VQHeadlessCommands.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQWordDiff.h"

#include <QByteArray>

#include <cstdio>

namespace {

QByteArray timeLine(const char* mark, const QDateTime& time)
{
    const QString shown =
        time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("(time not known)");
    return QByteArray(mark) + ' ' + shown.toUtf8() + '\n';
}

} // namespace

int runDiffCommand(qint32 index)
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    if (worker.loadResult() == VQWatchersWorker::LoadResult::Unreadable) {
        std::fputs("vantquill: the watcher list cannot be read\n", stderr);
        return 1;
    }
    QString url;
    {
        std::lock_guard guard(worker.lock());
        if (index < 0 || index >= worker.watchersCount()) {
            std::fprintf(stderr, "vantquill: there is no watcher %d (see --list)\n", index);
            return 1;
        }
        url = worker.watcherAtIndex(index)->url();
    }
    const QList<VQChangeHistory::Version> versions =
        VQChangeHistory::inApplicationFolder().versions(url);
    if (versions.size() < 2) {
        std::fprintf(stderr, "vantquill: no change of watcher %d is kept yet\n", index);
        return 1;
    }
    const VQChangeHistory::Version& older = versions[versions.size() - 2];
    const VQChangeHistory::Version& newer = versions.last();
    QByteArray out = timeLine("---", older.time) + timeLine("+++", newer.time);
    out += VQWordDiff::unified(VQWordDiff::compare(older.text, newer.text)).toUtf8();
    if (!out.endsWith('\n'))
        out += '\n';
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout) != 0) {
        std::fputs("vantquill: could not write the changes\n", stderr);
        return 1;
    }
    return 0;
}

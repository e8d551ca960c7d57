// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loads and saves watcher lists of realistic size and reports wall time and peak memory.
//
//   bench_watcher_list                  runs every case, each direction in a fresh process
//   bench_watcher_list save N BYTES DIR writes a list of N watchers with BYTES of content
//   bench_watcher_list load DIR         loads the list in DIR
//
// Memory is the peak resident size (getrusage) minus the resident size just before the
// operation, so the libraries' own footprint does not count.

#include "engine/VQWatchersWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Times the saving and loading of a watcher list and measures how far memory rises meanwhile.
// runAll() starts this same program through runSelf() for each step, because the peak resident
// size of a process never falls and one case would hide the next. The child prints its figures
// separated by spaces, and the parent splits them into a table row. Both children of a case get
// the same temporary data directory, so the load finds what the save wrote and has to come second.
long currentRssKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field is the resident size in pages. With pages of 4096 bytes, 1000 pages give
    // 4000 KiB.
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this value in KiB, the unit of currentRssKiB(), so the two can be subtracted.
    return usage.ru_maxrss;
}

// Text that looks like a reduced page: words, spaces, line breaks, now and then markup.
QString pageText(qsizetype bytes, QRandomGenerator& rng)
{
    static const char* const words[] = {"news", "the",   "update",   "release", "price", "&amp;",
                                        "<b>",  "</b>",  "software", "today",   "page",  "read",
                                        "more", "about", "contact",  "2026"};
    QString text;
    text.reserve(bytes);
    while (text.size() < bytes) {
        text += QLatin1String(words[rng.bounded(int(std::size(words)))]);
        text += rng.bounded(12) == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    // The last word may overshoot the wanted length. The words are plain ASCII, so characters and
    // UTF-8 bytes agree in number.
    text.truncate(bytes);
    return text;
}

int save(int count, qsizetype contentBytes)
{
    // The fixed seed gives the same page texts on each run, which keeps results comparable.
    QRandomGenerator rng(42);
    VQWatchersWorker worker;
    {
        std::lock_guard guard(worker.lock());
        worker.removeWorkerAtIndex(0);
        const QDateTime when(QDate(2026, 12, 18), QTime(12, 0), QTimeZone::utc());
        for (int i = 0; i < count; ++i) {
            auto watcher = std::make_shared<VQWatcher>(
                QStringLiteral("http://site%1.example/news/index.html").arg(i),
                QStringLiteral("Site %1 news").arg(i));
            if (contentBytes > 0)
                watcher->setLastContent(pageText(contentBytes, rng));
            watcher->setLastUpdate(when.addSecs(i));
            watcher->setStatus(i % 3 == 0 ? -1 : 0);
            // Inserting at the current count appends, so the list keeps the order of i.
            worker.insertWatcher(watcher, worker.watchersCount());
        }
    }
    // Read once the list is built, so the figure shows what saving adds and not the list itself.
    const long before = currentRssKiB();
    QElapsedTimer timer;
    timer.start();
    const bool ok = worker.save();
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld\n", (long long)ms, peakRssKiB() - before);
    return ok ? 0 : 1;
}

int load()
{
    // Read before the worker exists, since its constructor does the loading; the loaded list
    // therefore counts.
    const long before = currentRssKiB();
    QElapsedTimer timer;
    timer.start();
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld %d\n", (long long)ms, peakRssKiB() - before, worker.watchersCount());
    return worker.loadResult() == VQWatchersWorker::LoadResult::Loaded ? 0 : 1;
}

QList<QByteArray> runSelf(const QStringList& arguments, const QString& dataHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a limit; the default of 30 seconds could cut off a slow case.
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s", process.readAllStandardError().constData());
    // Trimming removes the newline from the last number. Empty output still gives one empty
    // element, which the size check in runAll() catches.
    return process.readAllStandardOutput().trimmed().split(' ');
}

int runAll()
{
    struct Case
    {
        int count;
        int contentBytes;
    };
    const Case cases[] = {{250, 50000}, {500, 50000}, {1000, 50000},
                          {2500, 100},  {5000, 100},  {10000, 100}};
    std::printf("%8s %9s %10s %9s %10s %9s %10s %7s\n", "watchers", "content", "file MB", "save ms",
                "save MB", "load ms", "load MB", "load/f");
    for (const Case& c : cases) {
        // A new directory for each case, deleted at the end of the iteration, keeps lists of
        // earlier cases out.
        QTemporaryDir home;
        const QList<QByteArray> saved = runSelf({QStringLiteral("save"), QString::number(c.count),
                                                 QString::number(c.contentBytes), home.path()},
                                                home.path());
        const double fileMB =
            double(QFileInfo(home.path() + QStringLiteral("/Quillmark/Watchers")).size()) / 1e6;
        const QList<QByteArray> loaded =
            runSelf({QStringLiteral("load"), home.path()}, home.path());
        if (saved.size() < 2 || loaded.size() < 3) {
            std::fprintf(stderr, "case %d x %d failed\n", c.count, c.contentBytes);
            return 1;
        }
        const double loadMB = loaded[1].toDouble() / 1024.0;
        // The last column divides memory by file size. loadMB is in units of 1024 * 1024 bytes and
        // fileMB in millions of bytes, hence the factor: 50 loaded against a file of 12.5 gives
        // 52.43 / 12.5, or 4.19. A missing file has size 0 and prints 0.
        std::printf("%8d %9d %10.1f %9s %10.1f %9s %10.1f %7.2f\n", c.count, c.contentBytes, fileMB,
                    saved[0].constData(), saved[1].toDouble() / 1024.0, loaded[0].constData(),
                    loadMB, fileMB > 0 ? loadMB * 1.048576 / fileMB : 0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application and the worker exist. runSelf() already passes this variable;
    // setting it here makes a start by hand use DIR as well.
    if (argc >= 2 && qstrcmp(argv[1], "save") == 0 && argc == 5)
        qputenv("XDG_DATA_HOME", argv[4]);
    if (argc >= 2 && qstrcmp(argv[1], "load") == 0 && argc == 3)
        qputenv("XDG_DATA_HOME", argv[2]);
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "save") == 0)
        return save(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], "load") == 0)
        return load();
    // Arguments that fit neither form, such as save with a missing number, also end up here.
    return runAll();
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Several writers of one list file: each save merges in what the others saved meanwhile.

#include "engine/VQCheckCycle.h"
#include "engine/VQWatchersWorker.h"
#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"

#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"
#include "WatcherTitles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <thread>

using vqtest::appFolder;
using vqtest::readFile;
using vqtest::watchersPath;
using vqtest::watcherTitles;

namespace {

// Reads through a new read-only worker, so the titles come from the disk and not from the memory
// of a worker under test.
QStringList storedTitles()
{
    VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
    return watcherTitles(reader);
}

void add(VQWatchersWorker& worker, const QString& name, qint32 index = -1)
{
    std::lock_guard guard(worker.lock());
    worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://") + name, name),
                         index < 0 ? worker.watchersCount() : index);
}

// Returns the first match, or null. The pointer stays valid after the lock is released, but
// changing the watcher needs the lock again. The tests therefore call this before taking their own
// guard.
VQWatcherPtr find(VQWatchersWorker& worker, const QString& title)
{
    std::lock_guard guard(worker.lock());
    for (qint32 i = 0; i < worker.watchersCount(); ++i)
        if (worker.watcherAtIndex(i)->title() == title)
            return worker.watcherAtIndex(i);
    return nullptr;
}

void removeTitled(VQWatchersWorker& worker, const QString& title)
{
    std::lock_guard guard(worker.lock());
    for (qint32 i = 0; i < worker.watchersCount(); ++i)
        if (worker.watcherAtIndex(i)->title() == title)
            worker.removeWorkerAtIndex(i--);
}

// A stored list a, b, c written by a worker that is gone.
void storeABC()
{
    VQWatchersWorker worker;
    {
        // The inner scope ends before add() takes the lock for itself. Removing the default
        // watcher leaves exactly a, b, c.
        std::lock_guard guard(worker.lock());
        worker.removeWorkerAtIndex(0);
    }
    for (const char* name : {"a", "b", "c"})
        add(worker, QString::fromLatin1(name));
    QVERIFY(worker.save());
}

// The list file as an older version wrote it: the five keys only, no identifiers.
QByteArray listWithoutIdentifiers(const QStringList& names)
{
    platform::KeyedArchiver archiver;
    // The callback encodes a temporary watcher for each name, which has an address and a title and
    // nothing learned from a check.
    archiver.encodeObjectArray(QStringLiteral("MR_watchersArray"), names.size(),
                               {QStringLiteral("VQWatcher"), QStringLiteral("NSObject")},
                               [&](qsizetype i) {
                                   VQWatcher(QStringLiteral("http://") + names.at(i), names.at(i))
                                       .encodeWithCoder(archiver);
                               });
    archiver.encodeInt32(100, QStringLiteral("VQ_version"));
    return archiver.encodedData();
}

} // namespace

// Each worker stands for one program using the list. It takes its starting state when it is built,
// so the order of construction decides what it knows, and the end of its scope stands for the
// program's exit, where unsaved changes are stored. Several tests rely on this instead of calling
// save().
class TestVQWatchersWorkerMerging : public QObject
{
    Q_OBJECT

private slots:
    void init() { QDir(appFolder()).removeRecursively(); }

    void eachWriterKeepsTheOthersWatchers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        // Both were appended, and theirs was stored first, so it comes before mine.
        QTest::newRow("add/add") << "add" << QStringList{"a", "b", "c", "theirs", "mine"};
        // This worker still has b in memory when it saves. It did not touch b, so their removal
        // holds.
        QTest::newRow("add/remove") << "remove" << QStringList{"a", "c", "mine"};
        QTest::newRow("add/edit") << "edit" << QStringList{"a", "B", "c", "mine"};
    }

    // Two workers start from one file; the other writer saves first, then this one.
    void eachWriterKeepsTheOthersWatchers()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        storeABC();
        // Has to be built before the other writer saves, so that its list is still a, b, c and the
        // save below really has something to merge.
        VQWatchersWorker mine;
        {
            VQWatchersWorker theirs;
            if (change == QLatin1String("add"))
                add(theirs, QStringLiteral("theirs"));
            else if (change == QLatin1String("remove"))
                removeTitled(theirs, QStringLiteral("b"));
            else {
                std::lock_guard guard(theirs.lock());
                theirs.watcherAtIndex(1)->setTitle(QStringLiteral("B"));
            }
            QVERIFY(theirs.save());
        }
        add(mine, QStringLiteral("mine"));
        QVERIFY(mine.save());
        QCOMPARE(storedTitles(), expected);
        // Saving brings the other writer's changes into this worker's own list too, so memory and
        // disk agree afterwards.
        QCOMPARE(watcherTitles(mine), expected);
    }

    void editsOfDifferentFieldsAreBothKept()
    {
        storeABC();
        VQWatchersWorker mine;
        {
            VQWatchersWorker theirs;
            const VQWatcherPtr b = find(theirs, QStringLiteral("b"));
            std::lock_guard guard(theirs.lock());
            b->setStatus(VQWatcher::StatusUpdated);
            b->setLastContent(QStringLiteral("new text"));
            // Tells the worker which watcher was edited. The change is stored at the end of this
            // scope.
            theirs.noteChanged(b);
        }
        const VQWatcherPtr b = find(mine, QStringLiteral("b"));
        {
            std::lock_guard guard(mine.lock());
            b->setUrl(QStringLiteral("http://b.example/"));
            // The address is changed here, status and text over there. Merging whole watchers
            // would lose one side, so the fields have to be merged one by one.
            mine.noteChanged(b);
        }
        QVERIFY(mine.save());
        // The watcher object that others hold is the one updated.
        QCOMPARE(find(mine, QStringLiteral("b")), b);
        std::lock_guard guard(mine.lock());
        QCOMPARE(b->url(), QStringLiteral("http://b.example/"));
        QCOMPARE(b->status(), VQWatcher::StatusUpdated);
        QCOMPARE(b->lastContent(), QStringLiteral("new text"));
    }

    void theLaterEditOfOneFieldWins()
    {
        storeABC();
        VQWatchersWorker mine;
        const VQWatcherPtr b = find(mine, QStringLiteral("b"));
        {
            std::lock_guard guard(mine.lock());
            b->setTitle(QStringLiteral("earlier, here"));
            // Noted right away, so that the edit counts from this moment and not from the save
            // below, which comes after the other writer's edit.
            mine.noteChanged(b);
        }
        QTest::qWait(20); // file times have a finer grain than this
        {
            VQWatchersWorker theirs;
            std::lock_guard guard(theirs.lock());
            theirs.watcherAtIndex(1)->setTitle(QStringLiteral("later, there"));
        }
        // This worker saves last, yet its title loses: the time of the edit decides, not the order
        // of the saves.
        QVERIFY(mine.save());
        QCOMPARE(storedTitles(), (QStringList{"a", "later, there", "c"}));
    }

    void aWatcherRemovedThereButEditedHereStays()
    {
        storeABC();
        VQWatchersWorker mine;
        {
            VQWatchersWorker theirs;
            removeTitled(theirs, QStringLiteral("b"));
        }
        {
            std::lock_guard guard(mine.lock());
            // Index 1 is still b in this worker, which was built before the removal. An edit
            // outweighs a removal, so b returns, and to its old place between a and c.
            mine.watcherAtIndex(1)->setLastContent(QStringLiteral("checked"));
        }
        QVERIFY(mine.save());
        QCOMPARE(storedTitles(), (QStringList{"a", "b", "c"}));
    }

    void theRunningWindowMergesWithoutSaving()
    {
        storeABC();
        VQWatchersWorker window;
        // Returns whether something was merged; with the file as it was loaded, that is false.
        QVERIFY(!window.mergeFromDisk()); // nothing changed yet
        {
            VQWatchersWorker other;
            // Inserted at the front, so the merge has to take over the position and not simply
            // append.
            add(other, QStringLiteral("d"), 0);
        }
        const QByteArray written = readFile(watchersPath());
        QVERIFY(window.mergeFromDisk());
        QCOMPARE(watcherTitles(window), (QStringList{"d", "a", "b", "c"}));
        // The bytes are the same, so merging has not written the file.
        QCOMPARE(readFile(watchersPath()), written);
        // Changes taken from the disk do not count as the window's own, otherwise it would write
        // back what it had just read.
        QVERIFY(!window.hasUnsavedChanges());
        QVERIFY(!window.mergeFromDisk());
    }

    void anUnreadableFileFoundByTheWindowIsKeptAsideAndNotMerged()
    {
        storeABC();
        VQWatchersWorker window;
        {
            // The file is closed at the end of this block, so the text is on disk before the
            // window looks.
            QFile file(watchersPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a list");
        }
        platform::LogCapture log;
        // False, as nothing could be merged; the window's own list is left as it was and not
        // emptied.
        QVERIFY(!window.mergeFromDisk());
        QCOMPARE(watcherTitles(window), (QStringList{"a", "b", "c"}));
        const QStringList aside =
            QDir(appFolder()).entryList({QStringLiteral("Watchers.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(appFolder() + QLatin1Char('/') + aside.first()),
                 QByteArray("not a list"));
        QCOMPARE(log.lines().size(), 1);
        // With the unreadable file out of the way, the window's list is written again under the
        // usual name.
        QVERIFY(window.save());
        QCOMPARE(storedTitles(), (QStringList{"a", "b", "c"}));
    }

    void listsWithoutIdentifiersMergeByContent()
    {
        QDir().mkpath(appFolder());
        {
            QFile file(watchersPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The two entries named a are alike in address and title. The merge must neither fold
            // them into one nor take the same entry, loaded by two workers, for two: the expected
            // list has a twice, not once and not four times.
            file.write(listWithoutIdentifiers({"a", "b", "a"}));
        }
        VQWatchersWorker mine;
        {
            VQWatchersWorker theirs;
            add(theirs, QStringLiteral("theirs"));
        }
        add(mine, QStringLiteral("mine"));
        QVERIFY(mine.save());
        QCOMPARE(storedTitles(), (QStringList{"a", "b", "a", "theirs", "mine"}));
    }

    void emptyStartsShareOneDefaultWatcher()
    {
        // No list is stored yet, so this worker and the next each make their own default watcher.
        // They must be recognised as the same one, or the merged list would hold two.
        VQWatchersWorker mine;
        {
            VQWatchersWorker theirs;
            add(theirs, QStringLiteral("theirs"));
        }
        add(mine, QStringLiteral("mine"));
        QVERIFY(mine.save());
        QCOMPARE(storedTitles(),
                 (QStringList{VQWatchersWorker::defaultWatcherTitle(), "theirs", "mine"}));
    }

    void concurrentWritersLoseNothing()
    {
        storeABC();
        constexpr int writers = 8;
        std::vector<std::thread> threads;
        for (int n = 0; n < writers; ++n)
            threads.emplace_back([n] {
                VQWatchersWorker worker;
                // Every thread inserts at the front, so the writers compete for one position. The
                // resulting order is open, which is why only the number and the presence of the
                // titles are checked.
                add(worker, QStringLiteral("w%1").arg(n), 0);
                // The result is not looked at here; a lost save shows in the count below, 3 + 8 =
                // 11.
                worker.save();
            });
        // Joining also waits for the workers' destructors, which belong to the saving, before the
        // list is read.
        for (std::thread& thread : threads)
            thread.join();
        const QStringList stored = storedTitles();
        QCOMPARE(stored.size(), 3 + writers);
        for (int n = 0; n < writers; ++n)
            QVERIFY(stored.contains(QStringLiteral("w%1").arg(n)));
    }

    void aWatcherAddedDuringACheckIsKept()
    {
        vqtest::TestHttpServer server;
        server.setRoute("/page", vqtest::HttpResponse::html("<p>new text</p>"));
        {
            VQWatchersWorker first;
            std::lock_guard guard(first.lock());
            // Points the default watcher at the test server; the scope's end stores it for the
            // next worker.
            first.watcherAtIndex(0)->setUrl(server.url(QStringLiteral("/page")));
        }
        VQWatchersWorker checking;
        VQCheckCycle::Callbacks callbacks;
        // Called from within the check, so the other worker adds and stores its watcher while this
        // one is at work with the list it loaded earlier.
        callbacks.willCheck = [](const QString&) {
            VQWatchersWorker other;
            add(other, QStringLiteral("added meanwhile"));
        };
        QCOMPARE(VQCheckCycle::run(checking, callbacks), 1);
        // Has to bring together the check's result for the first watcher and the watcher that
        // appeared on disk in the meantime.
        QVERIFY(checking.saveIfChanged());
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        std::lock_guard guard(reader.lock());
        QCOMPARE(reader.watchersCount(), 2);
        QCOMPARE(reader.watcherAtIndex(0)->status(), VQWatcher::StatusUpdated);
        QVERIFY(reader.watcherAtIndex(0)->lastContent().contains(QLatin1String("new text")));
        QCOMPARE(reader.watcherAtIndex(1)->title(), QStringLiteral("added meanwhile"));
    }

    void aLockLeftByADeadWriterIsRecovered()
    {
        storeABC();
        // A lock file naming a process that no longer runs.
        QFile lock(appFolder() + QLatin1Char('/') + VQWatchersWorker::lockFileName());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The layout is that of QLockFile: process number, application name and host, a line each.
        // The number is 2147483640, far above what Linux assigns, and the host is this machine, so
        // the holder can be looked up and is found to be gone.
        lock.write(QByteArray::number(std::numeric_limits<int>::max() - 7) + "\nvantquill\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        // Closed before the worker runs, so that the content is on disk when the lock is examined.
        lock.close();
        VQWatchersWorker worker;
        add(worker, QStringLiteral("d"));
        QVERIFY(worker.save());
        QCOMPARE(storedTitles(), (QStringList{"a", "b", "c", "d"}));
        // The save took the lock over and released it, so no lock file remains.
        QVERIFY(!QFileInfo::exists(lock.fileName()));
    }

    // Who holds the lock file: a process gone from this machine (stale), one that runs here,
    // one on another machine (which cannot be looked at, so counts as live).
    void aLockHeldElsewhereRefusesTheSaveAndNamesItsHolder_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("saves");
        QTest::newRow("stale: a process gone from here") << "gone" << true;
        QTest::newRow("a live process here") << "live" << false;
        QTest::newRow("another host") << "elsewhere" << false;
    }

    void aLockHeldElsewhereRefusesTheSaveAndNamesItsHolder()
    {
        QFETCH(QString, holder);
        QFETCH(bool, saves);
        storeABC();
        const QByteArray before = readFile(watchersPath());
        const QString host = QSysInfo::machineHostName();
        QProcess sleeper;
        // These values serve the "elsewhere" row; the two other rows replace what they need below.
        QByteArray pid = "4242";
        QByteArray application = "vantquill";
        QByteArray lockHost = "otherhost";
        if (holder == QLatin1String("gone")) {
            pid = QByteArray::number(std::numeric_limits<int>::max() - 7);
            lockHost = host.toUtf8();
        } else if (holder == QLatin1String("live")) {
            // A real process is needed here. QLockFile also compares the application name with
            // that of the running process, so the name written must be "sleep", or the lock would
            // count as stale.
            sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            QVERIFY(sleeper.waitForStarted());
            pid = QByteArray::number(sleeper.processId());
            application = "sleep";
            lockHost = host.toUtf8();
        }
        const QString lockPath = appFolder() + QLatin1Char('/') + VQWatchersWorker::lockFileName();
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(pid + '\n' + application + '\n' + lockHost + '\n');
        lock.close();

        platform::LogCapture log;
        {
            VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
            // A short wait, so that the rows with a live holder do not hold up the test.
            worker.setLockWait(300);
            add(worker, QStringLiteral("d"));
            QCOMPARE(worker.save(), saves);
            if (!saves) {
                const QString why = worker.lastSaveError();
                QVERIFY2(
                    why.contains(QStringLiteral("the lock file %1 is held by %2, process %3 on "
                                                "%4")
                                     .arg(lockPath, QString::fromUtf8(application),
                                          QString::fromUtf8(pid), QString::fromUtf8(lockHost))),
                    qPrintable(why));
                // Checked while the lock is still there; a refused save must not have touched the
                // list.
                QCOMPARE(readFile(watchersPath()), before);
                QCOMPARE(log.lines().size(), 1);
                QVERIFY(log.lines().first().contains(why));
                // Once the lock is gone, this worker goes without a second try: the refusal
                // its caller reported stays true.
                QVERIFY(QFile::remove(lockPath));
            }
        }
        QCOMPARE(storedTitles(),
                 saves ? (QStringList{"a", "b", "c", "d"}) : (QStringList{"a", "b", "c"}));
        // The caller was told of the failure by save(), so in this mode no copy is set aside
        // either.
        QVERIFY(QDir(appFolder()).entryList({QStringLiteral("Watchers.unsaved-*")}).isEmpty());
        // Only the "live" row has started it; for the other rows both calls have nothing to do.
        sleeper.kill();
        sleeper.waitForFinished();
    }

    void aLockThatStaysHeldSetsTheListAsideAtTheEnd()
    {
        storeABC();
        const QByteArray before = readFile(watchersPath());
        const QString lockPath = appFolder() + QLatin1Char('/') + VQWatchersWorker::lockFileName();
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A holder on another host cannot be looked at, so this lock stays in force for the whole
        // test.
        lock.write("4242\nvantquill\notherhost\n");
        lock.close();
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            worker.setLockWait(300);
            // Not saved here: the destructor makes the attempt, gives up after the wait and puts
            // the list into a file of its own, since no caller is left to be told.
            add(worker, QStringLiteral("d"));
        }
        QCOMPARE(readFile(watchersPath()), before);
        const QStringList aside =
            QDir(appFolder()).entryList({QStringLiteral("Watchers.unsaved-*")});
        QCOMPARE(aside.size(), 1);
        const QString asidePath = appFolder() + QLatin1Char('/') + aside.first();
        // The copy holds the same data as the list, so it must not be readable by others either.
        QCOMPARE(QFileInfo(asidePath).permissions() & QFileDevice::ReadOther,
                 QFileDevice::Permissions());
        QList<VQWatcherPtr> kept;
        QString error;
        // Decoded without a worker. The copy has to be a complete list, a, b, c and d, and not
        // just the watcher that was added.
        QVERIFY(VQWatchersWorker::unarchiveWatchers(readFile(asidePath), &kept, &error));
        QCOMPARE(kept.size(), 4);
        QCOMPARE(kept.last()->title(), QStringLiteral("d"));
        QVERIFY2(log.lines().last().contains(asidePath) &&
                     log.lines().last().contains(QLatin1String("process 4242 on otherhost")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Succeeds only if the lock file is still there, so this also shows that the worker left
        // another holder's lock in place.
        QVERIFY(QFile::remove(lockPath));
    }
};

VQ_TEST_MAIN_CORE(TestVQWatchersWorkerMerging)
#include "tst_VQWatchersWorkerMerging.moc"

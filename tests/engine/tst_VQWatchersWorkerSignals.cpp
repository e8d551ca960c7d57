// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The list announces each change of its rows: before and after it, never holding its lock,
// whether the change comes from a command, from text, or from another writer's file.

#include "engine/VQCheckCycle.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"

#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"
#include "WatcherTitles.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <future>
#include <thread>

#include <sys/stat.h>

using vqtest::appFolder;
using vqtest::watchersPath;
using vqtest::watcherTitles;

namespace {

// Takes the list's lock itself, so a caller must not hold it: a std::mutex cannot be locked twice
// by one thread. The first watcher with the title wins, and without a match the result is null.
// The returned pointer shares ownership and stays valid after the lock is released.
VQWatcherPtr find(VQWatchersWorker& worker, const QString& title)
{
    std::lock_guard guard(worker.lock());
    for (qint32 i = 0; i < worker.watchersCount(); ++i)
        if (worker.watcherAtIndex(i)->title() == title)
            return worker.watcherAtIndex(i);
    return nullptr;
}

// Which file stands at path: a writer replaces it with a new one.
QPair<quint64, qint64> fileIdentity(const QString& path)
{
    // A missing file gives a pair of zeros. The modification time is joined to the inode because a
    // file system may give a deleted file's inode to the next one. Seconds are scaled to
    // nanoseconds, so 2 s and 5 ns become 2000000005.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

VQWatcherPtr watcher(const QString& title)
{
    return std::make_shared<VQWatcher>(QStringLiteral("http://") + title + QStringLiteral("/"),
                                       title);
}

// The list file holds a, b, c, d, written by a worker that is gone.
void storeABCD()
{
    VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
    // Drops the default watcher of a list that starts without a file, so that a stands at row 0.
    worker.removeWatchers(0);
    worker.insertWatchers({watcher("a"), watcher("b"), watcher("c"), watcher("d")}, 0);
    QVERIFY(worker.save());
}

// Writes down every announcement as "name first count | rows then", and "LOCKED" when the
// list's lock was held while it came (looked at from another thread, which may try it).
class Recorder
{
public:
    // The connections have no context object, so the lambdas run directly in the thread that
    // emits, at the moment of the signal. That is what lets note() see the rows as they are
    // between "about to" and "done". They hold this, so the recorder has to be there for as long
    // as the worker announces anything.
    explicit Recorder(VQWatchersWorker& worker) : m_worker(worker)
    {
        // Makes the slot for the six signals that carry two numbers. For inserting and removing
        // these are the first row and the count, for moving the old row and the target.
        auto record = [this](const char* name) {
            return [this, name](int a, int b) {
                note(QStringLiteral("%1 %2 %3").arg(name).arg(a).arg(b));
            };
        };
        QObject::connect(&worker, &VQWatchersWorker::watchersAboutToBeInserted,
                         record("inserting"));
        QObject::connect(&worker, &VQWatchersWorker::watchersInserted, record("inserted"));
        QObject::connect(&worker, &VQWatchersWorker::watchersAboutToBeRemoved, record("removing"));
        QObject::connect(&worker, &VQWatchersWorker::watchersRemoved, record("removed"));
        QObject::connect(&worker, &VQWatchersWorker::watcherAboutToBeMoved, record("moving"));
        QObject::connect(&worker, &VQWatchersWorker::watcherMoved, record("moved"));
        QObject::connect(&worker, &VQWatchersWorker::watcherChanged,
                         [this](int row) { note(QStringLiteral("changed %1").arg(row)); });
    }

    QStringList events;

private:
    void note(const QString& event)
    {
        std::mutex& lock = m_worker.lock();
        // Tried from another thread because try_lock() on a std::mutex that the calling thread
        // already owns is undefined. get() waits for the answer, so the probe has released the
        // lock again before the titles are read.
        const bool free = std::async(std::launch::async, [&lock] {
                              if (!lock.try_lock())
                                  return false;
                              lock.unlock();
                              return true;
                          }).get();
        // A slot may read the list under its lock.
        events.append(event + QStringLiteral(" | ") +
                      watcherTitles(m_worker).join(QLatin1Char(' ')) +
                      (free ? QString() : QStringLiteral(" LOCKED")));
    }

    VQWatchersWorker& m_worker;
};

} // namespace

// Most tests store a, b, c, d, load them into a worker and compare the recorded announcements with
// exact strings. Where another writer is needed, a second worker named theirs loads the same file,
// changes it and saves. The order matters: mine has to be loaded before theirs saves, since a
// merge works from what mine last read.
class TestVQWatchersWorkerSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
    }

    // QTest calls this before each test function and each data row, so none of them finds a list
    // file left by the one before.
    void init() { QDir(appFolder()).removeRecursively(); }

    // An expected entry is the signal, its two numbers and the titles at that moment. The "about
    // to" entries must therefore still show the old rows and the "done" entries the new ones.
    void eachChangeIsAnnounced_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("insert two")
            << "insert" << QStringList{"inserting 1 2 | a b c d", "inserted 1 2 | a x y b c d"};
        // The new watcher has an empty title, so the joined titles end in a space.
        QTest::newRow("append a new one")
            << "append" << QStringList{"inserting 4 1 | a b c d", "inserted 4 1 | a b c d "};
        // The text names x before y, yet y lands above x: later lines go above earlier ones. A
        // line with only an address gives a watcher titled with that address.
        QTest::newRow("add from text")
            << "text"
            << QStringList{"inserting 2 2 | a b c d", "inserted 2 2 | a b http://y/ http://x/ c d"};
        QTest::newRow("remove two")
            << "remove" << QStringList{"removing 1 2 | a b c d", "removed 1 2 | a d"};
        // The target is counted before the row is taken out: moving 0 to 3 puts a in front of d,
        // so it ends up at row 2.
        QTest::newRow("move down")
            << "down" << QStringList{"moving 0 3 | a b c d", "moved 0 3 | b c a d"};
        QTest::newRow("move up") << "up"
                                 << QStringList{"moving 3 1 | a b c d", "moved 3 1 | a d b c"};
        // Moving row 1 to 2 means in front of row 2, where b already stands, so nothing is
        // announced.
        QTest::newRow("move onto itself") << "stay" << QStringList{};
        QTest::newRow("edit") << "edit" << QStringList{"changed 2 | a b C d"};
        QTest::newRow("a check's result") << "check" << QStringList{"changed 3 | a b c d"};
        QTest::newRow("text refused") << "refused" << QStringList{};
        // Rows 3 and 4 are asked for and only row 3 exists. The whole request is dropped, and d
        // stays.
        QTest::newRow("remove past the end") << "past" << QStringList{};
    }

    void eachChangeIsAnnounced()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        storeABCD();
        // The recorder is connected after the list is loaded, so the events hold only what the
        // chosen change causes.
        VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
        Recorder recorder(worker);
        if (change == QLatin1String("insert"))
            worker.insertWatchers({watcher("x"), watcher("y")}, 1);
        else if (change == QLatin1String("append"))
            QVERIFY(worker.appendNewWatcher());
        else if (change == QLatin1String("text"))
            QCOMPARE(
                worker.addWatchersFromText(QStringLiteral("http://x/\nhttp://y/\n"), 2).count(), 2);
        else if (change == QLatin1String("remove"))
            worker.removeWatchers(1, 2);
        else if (change == QLatin1String("down"))
            worker.moveWatcher(0, 3);
        else if (change == QLatin1String("up"))
            worker.moveWatcher(3, 1);
        else if (change == QLatin1String("stay"))
            worker.moveWatcher(1, 2);
        else if (change == QLatin1String("edit"))
            worker.changeWatcher(find(worker, QStringLiteral("c")),
                                 [](VQWatcher& w) { w.setTitle(QStringLiteral("C")); });
        else if (change == QLatin1String("check"))
            worker.announceChanged(find(worker, QStringLiteral("d")));
        else if (change == QLatin1String("refused"))
            QVERIFY(!worker.addWatchersAtTop(QStringLiteral("http://a/\n").repeated(100000))
                         .refusal.isEmpty());
        else
            worker.removeWatchers(3, 2);
        QCOMPARE(recorder.events, expected);
    }

    // Starts without a file, so row 0 is the default watcher and inserting at 1 appends. One of
    // three lines has no address: it is counted in refused while the other two are added. The
    // refusal text stays empty, as it is for input turned down as a whole.
    void addResultTellsWhatWasAddedAndRefused()
    {
        VQWatchersWorker worker(VQWatchersWorker::Mode::ExplicitSave);
        const VQAddResult result =
            worker.addWatchersFromText(QStringLiteral("http://x/ X\nno address\nhttp://y/ Y\n"), 1);
        QCOMPARE(result.first, 1);
        QCOMPARE(result.count(), 2);
        QCOMPARE(result.refused.total(), 1);
        QVERIFY(result.refusal.isEmpty());
        std::lock_guard guard(worker.lock());
        // The added watchers are given in list order from the first row on, not in the order of
        // the text, so the line for x comes second.
        QCOMPARE(worker.watcherAtIndex(1), result.added.at(0));
        QCOMPARE(worker.watcherAtIndex(2), result.added.at(1));
        QCOMPARE(result.added.at(1)->title(), QStringLiteral("http://x/ X"));
    }

    // Another writer removes b, edits c, adds e after d and z at the top; this list follows
    // with one announcement a row, and the merge moves no row of its own.
    void aMergeFromTheFileIsAnnouncedRowByRow()
    {
        storeABCD();
        // Loaded before the other writer saves, so its base is a, b, c, d, and the merge can tell
        // the other writer's changes from its own.
        VQWatchersWorker mine(VQWatchersWorker::Mode::ExplicitSave);
        {
            VQWatchersWorker theirs(VQWatchersWorker::Mode::ExplicitSave);
            theirs.removeWatchers(1);
            theirs.changeWatcher(find(theirs, QStringLiteral("c")),
                                 [](VQWatcher& w) { w.setTitle(QStringLiteral("C")); });
            // After b is removed the rows are a, C, d, so index 3 is the end. The z inserted next
            // pushes everything down by one, giving z, a, C, d, e.
            theirs.insertWatchers({watcher("e")}, 3);
            theirs.insertWatchers({watcher("z")}, 0);
            QVERIFY(theirs.save());
        }
        Recorder recorder(mine);
        QVERIFY(mine.mergeFromDisk());
        QCOMPARE(watcherTitles(mine), (QStringList{"z", "a", "C", "d", "e"}));
        // The edit is made in place first, so that whoever holds c sees it.
        QCOMPARE(
            recorder.events,
            (QStringList{"removing 1 1 | a b C d", "removed 1 1 | a C d", "inserting 0 1 | a C d",
                         "inserted 0 1 | z a C d", "inserting 4 1 | z a C d",
                         "inserted 4 1 | z a C d e", "changed 2 | z a C d e"}));
        // The list now equals the file, so taking in another writer's changes must not count as a
        // change of this list.
        QVERIFY(!mine.hasUnsavedChanges());
        // Nothing new: nothing announced.
        recorder.events.clear();
        // False means that the list was not altered.
        QVERIFY(!mine.mergeFromDisk());
        QVERIFY(recorder.events.isEmpty());
    }

    // The merge is read and worked out on another thread and leaves the list alone; applied
    // here it keeps what this list changed meanwhile.
    void aMergePreparedElsewhereIsAppliedHere()
    {
        storeABCD();
        VQWatchersWorker mine(VQWatchersWorker::Mode::ExplicitSave);
        {
            VQWatchersWorker theirs(VQWatchersWorker::Mode::ExplicitSave);
            theirs.removeWatchers(3);
            theirs.insertWatchers({watcher("e")}, 3);
            QVERIFY(theirs.save());
        }
        Recorder recorder(mine);
        VQWatchersWorker::Update update;
        // Joined at once, so nothing runs in parallel here. What counts is that the work is done
        // off the list's thread and neither announces nor alters anything.
        std::thread([&] { update = mine.prepareMerge(); }).join();
        QVERIFY(!update.isEmpty());
        QVERIFY(recorder.events.isEmpty());
        QCOMPARE(watcherTitles(mine), (QStringList{"a", "b", "c", "d"}));

        // Both changes come after the update was prepared. With m on top, d has moved from row 3
        // to row 4, so the update has to find its rows in the list as it is now.
        mine.changeWatcher(find(mine, QStringLiteral("a")),
                           [](VQWatcher& w) { w.setTitle(QStringLiteral("A")); });
        mine.insertWatchers({watcher("m")}, 0);
        // Drops the announcements of the two local changes, leaving only those of the update.
        recorder.events.clear();
        QVERIFY(mine.applyUpdate(update));
        QCOMPARE(watcherTitles(mine), (QStringList{"m", "A", "b", "c", "e"}));
        QCOMPARE(recorder.events,
                 (QStringList{"removing 4 1 | m A b c d", "removed 4 1 | m A b c",
                              "inserting 4 1 | m A b c", "inserted 4 1 | m A b c e"}));
        // What this list changed is still to be saved; the other writer's part is in the file.
        QVERIFY(mine.hasUnsavedChanges());
        // Succeeds with both sides' changes because the update has already brought in what the
        // other writer stored.
        QVERIFY(mine.save());
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QCOMPARE(watcherTitles(reader), (QStringList{"m", "A", "b", "c", "e"}));
    }

    // A save that finds the file replaced writes nothing and hands back what to take in.
    void aSaveAfterAnotherWriterLeavesTheFileUntilMerged()
    {
        storeABCD();
        VQWatchersWorker mine(VQWatchersWorker::Mode::ExplicitSave);
        // Gives this list something of its own to save, so the save that follows is held back by
        // the replaced file and not by a lack of changes.
        mine.insertWatchers({watcher("m")}, 4);
        {
            VQWatchersWorker theirs(VQWatchersWorker::Mode::ExplicitSave);
            theirs.insertWatchers({watcher("t")}, 0);
            QVERIFY(theirs.save());
        }
        const QDateTime written = QFileInfo(watchersPath()).lastModified();
        Recorder recorder(mine);
        VQWatchersWorker::Update update;
        // Starts as the opposite of the expected answer, so a call that never set it would fail
        // the check.
        bool saved = true;
        std::thread([&] { saved = mine.saveUnlessChanged(&update); }).join();
        QVERIFY(!saved);
        QVERIFY(!update.isEmpty());
        QVERIFY(recorder.events.isEmpty());
        QCOMPARE(QFileInfo(watchersPath()).lastModified(), written);

        QVERIFY(mine.applyUpdate(update));
        QCOMPARE(recorder.events,
                 (QStringList{"inserting 0 1 | a b c d m", "inserted 0 1 | t a b c d m"}));
        // The same update object is passed again. It still holds the changes just applied, and a
        // successful save has to leave it empty.
        std::thread([&] { saved = mine.saveUnlessChanged(&update); }).join();
        QVERIFY(saved);
        QVERIFY(update.isEmpty());
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QCOMPARE(watcherTitles(reader), (QStringList{"t", "a", "b", "c", "d", "m"}));
    }

    // Two running programs each take in what the other saved; saving only what differs, the
    // one that took it in writes nothing back, so they do not answer each other's saves.
    void takingInAnotherWritersListLeavesNothingToWrite()
    {
        storeABCD();
        VQWatchersWorker mine(VQWatchersWorker::Mode::ExplicitSave);
        {
            VQWatchersWorker theirs(VQWatchersWorker::Mode::ExplicitSave);
            theirs.insertWatchers({watcher("t")}, 0);
            QVERIFY(theirs.save());
        }
        // Taken after the other writer's save, so that any write by this list would show as a new
        // identity.
        const auto written = fileIdentity(watchersPath());
        VQWatchersWorker::Update update;
        QVERIFY(!mine.saveUnlessChanged(&update, VQWatchersWorker::Write::Differences));
        QVERIFY(mine.applyUpdate(update));
        // True although nothing is written: after the update the list and the file hold the same
        // watchers, so there is no difference to store.
        QVERIFY(mine.saveUnlessChanged(&update, VQWatchersWorker::Write::Differences));
        QVERIFY(update.isEmpty());
        QCOMPARE(fileIdentity(watchersPath()), written);

        // A change of its own is a difference, so now the file has to be replaced. This shows that
        // the skipped write above was not simply a list that no longer saves.
        mine.insertWatchers({watcher("m")}, 0);
        QVERIFY(mine.saveUnlessChanged(&update, VQWatchersWorker::Write::Differences));
        QVERIFY(fileIdentity(watchersPath()) != written);
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QCOMPARE(watcherTitles(reader), (QStringList{"m", "t", "a", "b", "c", "d"}));
    }

    // Checked on another thread, each watcher's outcome is announced on the list's thread.
    void checksAreAnnouncedOnTheListsThread()
    {
        vqtest::TestHttpServer server;
        server.setRoute("/one", vqtest::HttpResponse::html("one"));
        // One page that loads and one that answers 404, so that a failed check is seen to be
        // announced like a successful one.
        server.setRoute("/two", vqtest::HttpResponse::error(404));
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        worker.removeWatchers(0);
        worker.insertWatchers(
            {std::make_shared<VQWatcher>(server.url(QStringLiteral("/one")), QStringLiteral("one")),
             std::make_shared<VQWatcher>(server.url(QStringLiteral("/two")),
                                         QStringLiteral("two"))},
            0);
        QList<int> rows;
        // The worker is the context object, which ties the slot to the worker's thread.
        QObject::connect(&worker, &VQWatchersWorker::watcherChanged, &worker, [&](int row) {
            QCOMPARE(QThread::currentThread(), worker.thread());
            rows.append(row);
        });
        VQCheckCycle::Callbacks callbacks;
        // Called on the checking thread. invokeMethod() sees that the worker lives on another
        // thread and queues the call for that thread's event loop. The pointer is captured by
        // value, so the watcher stays alive until then.
        callbacks.didCheck = [&worker](const VQWatcherPtr& checked) {
            QMetaObject::invokeMethod(&worker,
                                      [&worker, checked] { worker.announceChanged(checked); });
        };
        std::thread checking([&] { VQCheckCycle::run(worker, callbacks); });
        checking.join();
        // The checks are over, but this thread has not run its event loop since, so the queued
        // calls are still waiting. QTRY_COMPARE then runs the loop until both rows have arrived,
        // in the order they were checked.
        QVERIFY(rows.isEmpty());
        QTRY_COMPARE(rows, (QList<int>{0, 1}));
        std::lock_guard guard(worker.lock());
        QVERIFY(!worker.watcherAtIndex(0)->lastCheck().failed());
        QVERIFY(worker.watcherAtIndex(1)->lastCheck().failed());
    }

    // An update prepared before another reading of the file changes the list but leaves the
    // base of the next merge to that reading.
    void anOlderUpdateDoesNotUndoALaterOne()
    {
        storeABCD();
        VQWatchersWorker mine(VQWatchersWorker::Mode::ExplicitSave);
        {
            VQWatchersWorker theirs(VQWatchersWorker::Mode::ExplicitSave);
            theirs.insertWatchers({watcher("t")}, 0);
            QVERIFY(theirs.save());
        }
        // Holds the insertion of t, which mergeFromDisk() then takes in by itself. Applying it
        // late has nothing left to do: it returns false, and t is not inserted a second time.
        const VQWatchersWorker::Update older = mine.prepareMerge();
        QVERIFY(mine.mergeFromDisk());
        QVERIFY(!mine.applyUpdate(older));
        QCOMPARE(watcherTitles(mine), (QStringList{"t", "a", "b", "c", "d"}));
        // Had the older update replaced the base, the list could now seem to differ from the file.
        QVERIFY(!mine.hasUnsavedChanges());
    }
};

VQ_TEST_MAIN_CORE(TestVQWatchersWorkerSignals)
#include "tst_VQWatchersWorkerSignals.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// When the watcher list is written: an unchanged list is left as the file holds it, every
// change (through the list or a watcher's fields) is still written at destruction.

#include "engine/VQWatchersWorker.h"

#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <functional>

#include <sys/stat.h>

namespace {

// The tests remove, replace and stat this file directly, so the path must be the one the worker
// itself loads from and saves to.
QString watchersPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmark/Watchers");
}

// The file's inode: a save replaces the file, so a new inode means it was written.
quint64 fileId()
{
    struct stat st = {};
    // A missing file gives 0. Two missing files would compare as the same file, which is why
    // unchangedListIsNotRewritten() first checks that its id is not 0.
    if (::stat(QFile::encodeName(watchersPath()).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

// A stored list of three watchers, one with content and a time.
void storeThree()
{
    QFile::remove(watchersPath());
    VQWatchersWorker worker;
    // Declared after the worker, so it is released first: the lock is free again when the worker's
    // destruction writes the list.
    const std::lock_guard guard(worker.lock());
    // Without a file the worker starts with one default watcher. It has to go, or the list would
    // hold four.
    worker.removeWorkerAtIndex(0);
    for (const char* name : {"a", "b", "c"})
        worker.insertWatcher(std::make_shared<VQWatcher>(
                                 QStringLiteral("http://%1.example/").arg(QLatin1String(name)),
                                 QString::fromLatin1(name)),
                             worker.watchersCount());
    worker.watcherAtIndex(1)->setLastContent(QStringLiteral("text"));
    worker.watcherAtIndex(1)->setLastUpdate(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
}

// Each watcher as one comparable line, read afresh from the file.
QStringList storedList()
{
    // Read-only, because this also runs between two fileId() calls, where a save of its own would
    // look like a write by the worker under test.
    VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
    const std::lock_guard guard(worker.lock());
    QStringList lines;
    for (qint32 i = 0; i < worker.watchersCount(); ++i) {
        const VQWatcherPtr w = worker.watcherAtIndex(i);
        // The fields are title, address, content, status, time and whether the title is null. The
        // last is needed because a null and an empty title both print as nothing in the first
        // field.
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(w->title(), w->url(),
                          w->lastContent().isNull() ? QStringLiteral("<null>") : w->lastContent())
                     .arg(w->status())
                     .arg(w->lastUpdate() ? w->lastUpdate()->toSecsSinceEpoch() : -1)
                     .arg(w->title().isNull() ? QStringLiteral("null") : QStringLiteral("set"));
    }
    return lines;
}

using Change = std::function<void(VQWatchersWorker&)>;

} // namespace

// Lets a QTest data column carry the function. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class tst_VQWatchersWorkerSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Opens the stored list, does nothing that alters it and lets the worker go at the end of the
    // inner block. Comparing the inode afterwards covers both saveIfChanged() and the destructor.
    void unchangedListIsNotRewritten()
    {
        storeThree();
        const quint64 before = fileId();
        const QStringList stored = storedList();
        QVERIFY(before != 0);
        {
            VQWatchersWorker worker;
            QVERIFY(!worker.hasUnsavedChanges());
            QVERIFY(worker.saveIfChanged());
            const std::lock_guard guard(worker.lock());
            // Setting a field to the value it has is no change.
            worker.watcherAtIndex(0)->setTitle(QStringLiteral("a"));
        }
        QCOMPARE(fileId(), before);
        QCOMPARE(storedList(), stored);
    }

    // A row holds a change, the first stored line it leads to and the resulting count. The change
    // runs under the list's lock, so it must not take that lock itself.
    void changeAfterSaveIsWrittenAtDestruction_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("expectedFirst");
        QTest::addColumn<int>("expectedCount");

        QTest::newRow("status set by a command")
            << Change([](VQWatchersWorker& w) { w.watcherAtIndex(0)->setStatus(-1); })
            << QStringLiteral("a|http://a.example/|<null>|-1|-1|set") << 3;
        QTest::newRow("content and time stored by a check") << Change([](VQWatchersWorker& w) {
            w.watcherAtIndex(0)->setLastContent(QStringLiteral("new"));
            w.watcherAtIndex(0)->setLastUpdate(QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC));
        }) << QStringLiteral("a|http://a.example/|new|0|1800000000|set")
                                                            << 3;
        QTest::newRow("address changed in the sheet") << Change([](VQWatchersWorker& w) {
            w.watcherAtIndex(0)->setUrl(QStringLiteral("http://z.example/"));
        }) << QStringLiteral("a|http://z.example/|<null>|0|-1|set")
                                                      << 3;
        QTest::newRow("empty title becomes absent")
            << Change([](VQWatchersWorker& w) { w.watcherAtIndex(0)->setTitle(QString()); })
            << QStringLiteral("|http://a.example/|<null>|0|-1|null") << 3;
        // The new watcher goes to the end, so the first line stays as it was and only the count, 4
        // instead of 3, shows the change.
        QTest::newRow("watcher appended")
            << Change([](VQWatchersWorker& w) { w.createNewWatcher(); })
            << QStringLiteral("a|http://a.example/|<null>|0|-1|set") << 4;
        // With a gone, b moves up to the first line, which also shows that its content and time
        // survive the rewrite.
        QTest::newRow("watcher removed")
            << Change([](VQWatchersWorker& w) { w.removeWorkerAtIndex(0); })
            << QStringLiteral("b|http://b.example/|text|0|1700000000|set") << 2;
        QTest::newRow("watcher moved")
            << Change([](VQWatchersWorker& w) { w.moveWatcherFromIndex(2, 0); })
            << QStringLiteral("c|http://c.example/|<null>|0|-1|set") << 3;
    }

    // The save before the change matters: it leaves nothing unsaved, so the destructor can only
    // write the change if it is noticed against the last save and not just against what was
    // loaded.
    void changeAfterSaveIsWrittenAtDestruction()
    {
        QFETCH(Change, change);
        QFETCH(QString, expectedFirst);
        QFETCH(int, expectedCount);

        storeThree();
        {
            VQWatchersWorker worker;
            QVERIFY(worker.save());
            QVERIFY(!worker.hasUnsavedChanges());
            const std::lock_guard guard(worker.lock());
            change(worker);
        }
        const QStringList stored = storedList();
        QCOMPARE(stored.size(), expectedCount);
        QCOMPARE(stored.first(), expectedFirst);
    }

    void saveIfChangedWritesOnlyAChangedList()
    {
        storeThree();
        VQWatchersWorker worker;
        const quint64 before = fileId();
        // True with nothing written: the result says that the file is up to date, not that a save
        // took place.
        QVERIFY(worker.saveIfChanged());
        QCOMPARE(fileId(), before);
        {
            const std::lock_guard guard(worker.lock());
            // The list's rows stay the same here. The change is made on the watcher alone, and the
            // list still has to notice it.
            worker.watcherAtIndex(2)->setStatus(-1);
        }
        QVERIFY(worker.hasUnsavedChanges());
        QVERIFY(worker.saveIfChanged());
        QVERIFY(fileId() != before);
        QVERIFY(!worker.hasUnsavedChanges());
        QCOMPARE(storedList().at(2), QStringLiteral("c|http://c.example/|<null>|-1|-1|set"));
    }

    void fileRemovedOrReplacedMeanwhileIsWrittenAgain_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("removed") << true;
        QTest::newRow("replaced") << false;
    }

    // The worker loads the three watchers before the file is taken away, and its own list is never
    // touched. Unsaved changes must therefore be reported from the state of the file, and
    // destruction must bring the whole list back.
    void fileRemovedOrReplacedMeanwhileIsWrittenAgain()
    {
        QFETCH(bool, remove);
        storeThree();
        const QStringList stored = storedList();
        {
            VQWatchersWorker worker;
            QVERIFY(QFile::remove(watchersPath()));
            if (!remove) {
                // Closed at the end of this block, so the foreign content is on disk before the
                // worker is asked about it.
                QFile other(watchersPath());
                QVERIFY(other.open(QIODevice::WriteOnly));
                other.write("not a list");
            }
            QVERIFY(worker.hasUnsavedChanges());
        }
        QCOMPARE(storedList(), stored);
    }

    // The default watcher of a start without a file counts as unsaved from the beginning, so the
    // file appears although nobody changed the list.
    void defaultWatcherOfAnEmptyStartIsWritten()
    {
        QFile::remove(watchersPath());
        {
            VQWatchersWorker worker;
            QVERIFY(worker.hasUnsavedChanges());
        }
        QVERIFY(QFile::exists(watchersPath()));
        QCOMPARE(storedList().size(), 1);
    }
};

VQ_TEST_MAIN_CORE(tst_VQWatchersWorkerSaving)
#include "tst_VQWatchersWorkerSaving.moc"

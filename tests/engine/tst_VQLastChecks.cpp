// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks that found nothing else to store go to the small file of last checks beside the list,
// leaving the list file as it was; readers take an entry only when it is the later check; the
// next full save takes the entries in and removes the file.

#include "engine/VQLastChecks.h"
#include "engine/VQWatchersWorker.h"

#include "platform/PropertyList.h"

#include "VQTestMain.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Ends in a slash, so that the file names below can be appended directly. The path is worked out
// anew at each call from the data location in force at that moment.
QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmark/");
}
QString watchersPath()
{
    return folder() + VQWatchersWorker::fileName();
}
QString checksPath()
{
    return folder() + VQLastChecks::fileName();
}

// A file that cannot be opened gives the same empty result as an empty file, so tests that care
// about existence ask for it separately.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tells a file replaced by a new one from a file left alone, even when the bytes are equal.
// Answers 0 when stat() fails, for example because there is no such file.
quint64 inode(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// The default result, Unchanged, is what the list entries written by these tests carry; a test
// passes another result to tell where an outcome came from.
VQCheckOutcome checkedAt(qint64 secs,
                         VQCheckOutcome::Result result = VQCheckOutcome::Result::Unchanged)
{
    VQCheckOutcome outcome;
    outcome.result = result;
    outcome.checkedAt = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    return outcome;
}

// Stores a list of two watchers ("a" with the given last check, "b" never checked) with a full
// save and answers their identifiers.
QStringList storeTwo(const VQCheckOutcome& aCheck = {})
{
    // Both files go, or entries left by an earlier test would be merged into the new list.
    QFile::remove(checksPath());
    QFile::remove(watchersPath());
    VQWatchersWorker worker;
    {
        const std::lock_guard guard(worker.lock());
        // A list without a file starts with one default watcher, which is taken out so that "a"
        // and "b" get the indexes 0 and 1.
        worker.removeWorkerAtIndex(0);
        for (const char* name : {"a", "b"})
            worker.insertWatcher(std::make_shared<VQWatcher>(
                                     QStringLiteral("http://%1.example/").arg(QLatin1String(name)),
                                     QString::fromLatin1(name)),
                                 worker.watchersCount());
        worker.watcherAtIndex(0)->setLastCheck(aCheck);
    }
    // The lock has been given back by the end of the block above. An empty answer means that the
    // save failed, which callers test for before they go on.
    if (!worker.save())
        return {};
    const std::lock_guard guard(worker.lock());
    return {worker.watcherAtIndex(0)->identifier(), worker.watcherAtIndex(1)->identifier()};
}

// The last checks as a fresh reader of the list sees them.
QList<VQCheckOutcome> readChecks()
{
    // A new worker has only the files to go by, so the answer shows what was stored and not what
    // another worker still holds in memory.
    VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
    const std::lock_guard guard(reader.lock());
    QList<VQCheckOutcome> checks;
    for (qint32 i = 0; i < reader.watchersCount(); ++i)
        checks.append(reader.watcherAtIndex(i)->lastCheck());
    return checks;
}

// True only when all bytes were taken; the file is closed on return, before a reader looks at it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

// Lets the outcome travel through QVariant, as the data columns and QFETCH need. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(VQCheckOutcome)

class tst_VQLastChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksAloneLeaveTheListFileAsItWas()
    {
        // Two phases on one list: first checks alone, which must go to the small file, then a new
        // title, which must bring about a full save.
        QVERIFY(!storeTwo().isEmpty());
        const QByteArray listBefore = contents(watchersPath());
        const quint64 listInode = inode(watchersPath());
        {
            VQWatchersWorker worker;
            {
                const std::lock_guard guard(worker.lock());
                worker.watcherAtIndex(0)->setLastCheck(checkedAt(1000));
                worker.watcherAtIndex(1)->setLastCheck(
                    checkedAt(1001, VQCheckOutcome::Result::FirstContent));
            }
            QVERIFY(worker.saveIfChanged());
            // The same inode shows that the file was not replaced, the same bytes that it was not
            // rewritten in place.
            QCOMPARE(inode(watchersPath()), listInode);
            QCOMPARE(contents(watchersPath()), listBefore);
            QVERIFY(QFile::exists(checksPath()));
            struct stat st = {};
            QCOMPARE(::stat(QFile::encodeName(checksPath()).constData(), &st), 0);
            // Only the owner may read or write the file of last checks.
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QCOMPARE(readChecks(),
                     QList<VQCheckOutcome>(
                         {checkedAt(1000), checkedAt(1001, VQCheckOutcome::Result::FirstContent)}));
            // Nothing new since: nothing written, not even the small file.
            const quint64 checksInode = inode(checksPath());
            QVERIFY(worker.saveIfChanged());
            QCOMPARE(inode(checksPath()), checksInode);
        }
        // The worker is gone by now, so this also covers anything written when it was destroyed.
        QCOMPARE(contents(watchersPath()), listBefore);

        // A later change of anything else is a full save, which takes the checks in.
        {
            // A new worker has to pick up the checks from the small file first, or the full save
            // would lose them.
            VQWatchersWorker worker;
            {
                const std::lock_guard guard(worker.lock());
                worker.watcherAtIndex(1)->setTitle(QStringLiteral("b, renamed"));
            }
            QVERIFY(worker.saveIfChanged());
        }
        QVERIFY(inode(watchersPath()) != listInode);
        QVERIFY(!QFile::exists(checksPath()));
        // With the small file gone these outcomes can only come from the list itself.
        QCOMPARE(readChecks(),
                 QList<VQCheckOutcome>(
                     {checkedAt(1000), checkedAt(1001, VQCheckOutcome::Result::FirstContent)}));
    }

    void onlyTheLaterCheckIsTaken_data()
    {
        QTest::addColumn<VQCheckOutcome>("inList");
        QTest::addColumn<qint64>("entryTime");
        QTest::addColumn<VQCheckOutcome>("seen");
        QTest::newRow("list never checked") << VQCheckOutcome() << qint64(2000) << checkedAt(2000);
        QTest::newRow("entry later") << checkedAt(1500) << qint64(2000) << checkedAt(2000);
        QTest::newRow("entry left over from before")
            << checkedAt(2500) << qint64(2000) << checkedAt(2500);
        // Entries are written with the result Unchanged, so a Changed outcome shows that at equal
        // times the list's own check wins.
        QTest::newRow("same time")
            << checkedAt(2000, VQCheckOutcome::Result::Changed) << qint64(2000)
            << checkedAt(2000, VQCheckOutcome::Result::Changed);
    }

    void onlyTheLaterCheckIsTaken()
    {
        QFETCH(VQCheckOutcome, inList);
        QFETCH(qint64, entryTime);
        QFETCH(VQCheckOutcome, seen);
        const QStringList identifiers = storeTwo(inList);
        QCOMPARE(identifiers.size(), 2);
        // An entry for a watcher the list no longer holds changes nothing.
        const VQLastChecks::Entries entries{{identifiers[0], checkedAt(entryTime)},
                                            {QStringLiteral("gone"), checkedAt(9999)}};
        // Written by hand and not through a worker, which makes it possible to set up an entry
        // older than the list's check.
        QVERIFY(writeFile(checksPath(),
                          platform::serializePropertyList(VQLastChecks::archiveTree(entries),
                                                          platform::PropertyListFormat::Xml)));
        // The second outcome stays empty: the entry for "gone", although the latest of all, must
        // not land on "b".
        QCOMPARE(readChecks(), QList<VQCheckOutcome>({seen, VQCheckOutcome()}));
    }

    void twoRunsKeepEachOthersChecks()
    {
        QVERIFY(!storeTwo().isEmpty());
        // Both workers exist before either one saves. The second holds no check for "a" that it
        // made itself, and its save must still keep the 3000 that the first one stored.
        VQWatchersWorker first;
        VQWatchersWorker second;
        {
            const std::lock_guard guard(first.lock());
            first.watcherAtIndex(0)->setLastCheck(checkedAt(3000));
        }
        QVERIFY(first.saveIfChanged());
        {
            const std::lock_guard guard(second.lock());
            second.watcherAtIndex(1)->setLastCheck(checkedAt(3100));
        }
        QVERIFY(second.saveIfChanged());
        QCOMPARE(readChecks(), QList<VQCheckOutcome>({checkedAt(3000), checkedAt(3100)}));
    }

    void unreadableFileIsPassedOverAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("no property list") << QByteArray("not a list\n\x01\x02") << false;
        QTest::newRow("another archive")
            << platform::serializePropertyList(QVariantMap{{QStringLiteral("$top"), QVariantMap()}},
                                               platform::PropertyListFormat::Binary)
            << false;
        // The bytes are not used in this row; the flag makes the test create a FIFO instead.
        QTest::newRow("a FIFO") << QByteArray() << true;
    }

    void unreadableFileIsPassedOverAndReplaced()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fifo);
        QVERIFY(!storeTwo(checkedAt(4000)).isEmpty());
        // storeTwo() has removed the small file, so the name is free; mkfifo() fails on an
        // existing one. A plain blocking open of a FIFO for reading waits for a writer, so a
        // reader that did not look first would hang here.
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(checksPath()).constData(), 0600), 0);
        else
            QVERIFY(writeFile(checksPath(), bytes));
        // Whatever lies in its place, the checks in the list still count.
        QCOMPARE(readChecks(), QList<VQCheckOutcome>({checkedAt(4000), VQCheckOutcome()}));
        {
            VQWatchersWorker worker;
            {
                const std::lock_guard guard(worker.lock());
                worker.watcherAtIndex(1)->setLastCheck(checkedAt(4100));
            }
            QVERIFY(worker.saveIfChanged());
        }
        // 4000 comes from the list as before, while 4100 shows that the save got past the unusable
        // file.
        QCOMPARE(readChecks(), QList<VQCheckOutcome>({checkedAt(4000), checkedAt(4100)}));
    }
};

VQ_TEST_MAIN_CORE(tst_VQLastChecks)
#include "tst_VQLastChecks.moc"

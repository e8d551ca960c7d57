// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the list may hold and where it may come from: the file is never written beyond what
// its reader accepts, requests beyond the caps are refused, only regular files are read, and
// the files are the owner's alone.

#include "engine/VQListLimits.h"
#include "engine/VQWatchersWorker.h"
#include "platform/SystemLog.h"

#include "ArchiveFixtures.h"
#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/types.h>

using vqtest::appFolder;
using vqtest::archive;
using vqtest::classRecord;
using vqtest::readFile;
using vqtest::uid;
using vqtest::watchersPath;

namespace {

// Creates the parent folder first, since init() removes it before each run. QVERIFY and QCOMPARE
// leave only this helper when they fail, so the calling test goes on, though already marked as
// failed. The file is closed on return, so a worker built afterwards sees the bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// QDir::System is needed because what was moved aside may be a FIFO or a link to one. With
// QDir::Files alone such entries would not be listed, and the count in onlyRegularFilesAreRead
// would be 0.
QStringList asideFiles(const QString& prefix)
{
    return QDir(appFolder())
        .entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::System | QDir::Hidden);
}

// Uses lstat, so a link reports its own mode and not that of its target. The mask drops the file
// type bits, leaving a value that compares directly with 0600. A path that cannot be looked at
// gives 0, which makes such a comparison fail.
mode_t permissions(const QString& path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

QString lines(int count, const QString& stem = QStringLiteral("http://example.org/"))
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += stem + QString::number(i) + QLatin1Char('\n');
    return text;
}

// Limits small enough for small fixtures.
VQListLimits smallLimits()
{
    // Members not set below keep their defaults, among them maxStoredContentTotal, which the
    // budget test sets for itself.
    VQListLimits limits;
    // The list cap is above the request cap, so either one can be met without the other: a single
    // request of 6 breaks only the second, while three watchers followed by five more, on top of
    // the default one, break only the first.
    limits.maxWatchersPerList = 8;
    limits.maxWatchersPerRequest = 5;
    limits.maxStoredContentLength = 1000;
    limits.maxAddressLineLength = 200;
    limits.maxRequestTextLength = 2000;
    // 65,536 bytes. The texts in the tests are sized around this: 20,000 characters fit in binary
    // form, 100,000 do not.
    limits.file.maxInputBytes = 64 * 1024;
    limits.file.maxExpandedNodes = 4000;
    return limits;
}

// Takes the worker's lock itself, so the tests call it after their own guard has gone out of
// scope. It changes the first watcher, which in a fresh list is the default one.
void setContent(VQWatchersWorker& worker, const QString& content)
{
    std::lock_guard guard(worker.lock());
    worker.watcherAtIndex(0)->setLastContent(content);
}

} // namespace

// The limits are process-wide, while each test wants its own. Qt Test runs init() before every
// data row as well as every plain test, so a test may install other limits or leave odd entries in
// the folder without cleaning up after itself.
class TestVQWatchersWorkerLimits : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Must come before a test builds its first worker, since loading already applies the
        // limits.
        VQListLimits::overrideForTesting(smallLimits());
        // With no stored list, a new worker starts with just the default watcher. The counts in
        // the tests below include that one.
        QDir(appFolder()).removeRecursively();
    }

    // Drops the small limits after the last test; init() would otherwise leave them in force.
    void cleanupTestCase() { VQListLimits::overrideForTesting({}); }

    void requestsBeyondTheCapsAreRefused_data()
    {
        QTest::addColumn<int>("already");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("refusal");
        // The list starts with the default watcher.
        QTest::newRow("as many as one request may add") << 0 << 5 << 5 << QString();
        // Six addresses against a cap of 5 add none at all, not the first five.
        QTest::newRow("one more than a request may add") << 0 << 6 << 0 << "more than 5";
        // The default watcher, 2 added before and 5 now make 8, exactly the cap.
        QTest::newRow("up to the list's cap") << 2 << 5 << 5 << QString();
        // 1 + 3 + 5 = 9 is one too many. All five are refused, although four would still fit.
        QTest::newRow("beyond the list's cap") << 3 << 5 << 0 << "more than 8 watchers";
    }

    void requestsBeyondTheCapsAreRefused()
    {
        QFETCH(int, already);
        QFETCH(int, requested);
        QFETCH(int, added);
        QFETCH(QString, refusal);
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        // Declared after the worker, so it is released before the worker's destructor runs. The
        // tests that keep a guard to the end of a scope rely on this order.
        std::lock_guard guard(worker.lock());
        QString why;
        // The first batch has its own stem, so its addresses differ from those of the second. It
        // stays within both caps in each row and has to succeed, or the starting count would be
        // wrong.
        QCOMPARE(
            worker.addWatchersFromServiceText(lines(already, QStringLiteral("http://a/")), &why),
            already);
        const int before = worker.watchersCount();
        QCOMPARE(worker.addWatchersFromServiceText(lines(requested), &why), added);
        // The list is compared as well as the return value, so a refusal that had already inserted
        // some watchers would show.
        QCOMPARE(worker.watchersCount(), before + added);
        if (refusal.isEmpty())
            QVERIFY(why.isEmpty());
        else
            QVERIFY2(why.contains(refusal), qPrintable(why));
    }

    // A request's text is measured before any line of it is looked at: beyond the cap the
    // whole request is refused at once, by the service's check as by the list.
    void textsBeyondTheCapAreRefusedUnread_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("added");
        QTest::newRow("as long as a request may be") << 2000 << 1;
        QTest::newRow("one character more") << 2001 << 0;
    }

    void textsBeyondTheCapAreRefusedUnread()
    {
        QFETCH(int, length);
        QFETCH(int, added);
        QString text = QStringLiteral("http://example.org/\n");
        // The address line takes 20 characters, newline included. The other 1980 or 1981 are
        // spaces on a second line, which gives no watcher, so the two rows differ in length alone.
        text += QString(length - text.size(), QLatin1Char(' '));
        QCOMPARE(text.size(), length);
        const QString refusal =
            added > 0
                ? QString()
                : QStringLiteral("more than 2000 characters of text at once; nothing was added");
        // The wording is also offered by a static function that needs no worker. Both sources have
        // to give the same sentence, so it is compared here and again with the reason returned by
        // the list.
        if (!refusal.isEmpty())
            QCOMPARE(VQWatchersWorker::textTooLargeRefusal(), refusal);
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        std::lock_guard guard(worker.lock());
        QString why;
        QCOMPARE(worker.addWatchersFromServiceText(text, &why), added);
        QCOMPARE(why, refusal);
    }

    void overlongLinesAreNotTaken()
    {
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        std::lock_guard guard(worker.lock());
        // 19 + 300 = 319 characters, over the line limit of 200, while the whole text stays well
        // under 2000. Unlike the caps on a request, this limit drops just the line concerned: the
        // short address after it is still added, hence 1.
        const QString longLine = QStringLiteral("http://example.org/") + QString(300, u'x');
        QCOMPARE(worker.addWatchersFromServiceText(longLine + QStringLiteral("\nhttp://b/\n")), 1);
    }

    void textThatXmlWouldEscapeBeyondTheLimitIsWrittenBinary()
    {
        // 20,000 quotes: 120,000 bytes escaped in XML, 20,000 in the binary form.
        VQListLimits limits = smallLimits();
        // Raised so that the 20,000 quotes are not cut to 1000 characters. The file limit stays at
        // 65,536 bytes, between the two encoded sizes, so the binary form is the one that fits.
        limits.maxStoredContentLength = 100000;
        VQListLimits::overrideForTesting(limits);
        const QString quotes(20000, u'"');
        {
            VQWatchersWorker worker;
            setContent(worker, quotes);
            QVERIFY(worker.save());
        }
        // "bplist00" is the signature at the start of a binary property list.
        QVERIFY(readFile(watchersPath()).startsWith("bplist00"));
        QCOMPARE(permissions(watchersPath()), mode_t(0600));
        // Set up before the worker is built, because loading happens in the constructor and is
        // what must stay silent.
        platform::LogCapture log;
        VQWatchersWorker again;
        QCOMPARE(again.loadResult(), VQWatchersWorker::LoadResult::Loaded);
        QVERIFY(log.lines().isEmpty());
        std::lock_guard guard(again.lock());
        QCOMPARE(again.watcherAtIndex(0)->lastContent(), quotes);
    }

    void aListBeyondTheReaderIsRefusedAndThePreviousFileKept_data()
    {
        QTest::addColumn<int>("watchers");
        QTest::addColumn<int>("contentLength");
        QTest::addColumn<QString>("reason");
        // 100,000 ASCII characters take a byte each in the binary form, above the limit of 65,536,
        // so changing the form does not help.
        QTest::newRow("too many bytes even in binary") << 1 << 100000 << "larger than";
        // The limit of 4000 values leaves fewer than 20 for each of 200 watchers once the shared
        // parts are counted. Their texts are empty, so the byte size is not what this row is
        // about.
        QTest::newRow("too many values") << 200 << 0 << "more values";
    }

    void aListBeyondTheReaderIsRefusedAndThePreviousFileKept()
    {
        QFETCH(int, watchers);
        QFETCH(int, contentLength);
        QFETCH(QString, reason);
        VQListLimits limits = smallLimits();
        // The caps on texts, watchers and requests are lifted out of the way, so that what refuses
        // the save is the limit on the file. The request text needs it too: 199 address lines come
        // to 4467 characters, more than the usual 2000.
        limits.maxStoredContentLength = 1000000;
        limits.maxWatchersPerList = 1000;
        limits.maxWatchersPerRequest = 1000;
        limits.maxRequestTextLength = 1 << 20;
        VQListLimits::overrideForTesting(limits);
        {
            // Stores a small valid list, the previous file that the failed save must leave alone.
            VQWatchersWorker first;
            QVERIFY(first.save());
        }
        const QByteArray previous = readFile(watchersPath());
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            {
                std::lock_guard guard(worker.lock());
                // One less than the row asks for, as the default watcher is already in the list.
                // For a row of 1 the text is empty and nothing is added.
                worker.addWatchersFromServiceText(lines(watchers - 1));
            }
            setContent(worker, QString(contentLength, u'x'));
            QVERIFY(!worker.save());
            QVERIFY2(worker.lastSaveError().contains(reason), qPrintable(worker.lastSaveError()));
            // Counted while the worker still exists. A worker in the default mode tries to store
            // unsaved changes when it is destroyed, which could add lines to the log.
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().contains(QLatin1String("previous file is unchanged")));
        }
        // Read after the worker is gone, so this covers the refused save and also whatever its
        // destructor did.
        QCOMPARE(readFile(watchersPath()), previous);
        VQWatchersWorker again;
        QCOMPARE(again.loadResult(), VQWatchersWorker::LoadResult::Loaded);
    }

    void storedPageTextIsCapped()
    {
        vqtest::TestHttpServer server;
        server.setRoute("/long", vqtest::HttpResponse::html(QByteArray(5000, 'y')));
        VQWatcher watcher(server.url(QStringLiteral("/long")));
        QVERIFY(watcher.retrieveContentAndCompare());
        // The page has 5000 characters and 1000 are kept, the value of maxStoredContentLength in
        // smallLimits().
        QCOMPARE(watcher.lastContent(), QString(1000, u'y'));
        // The next check compares the same capped text: no change.
        watcher.setStatus(VQWatcher::StatusSeen);
        // If the full 5000 characters were compared with the stored 1000, every check of a long
        // page would report a change.
        QVERIFY(!watcher.retrieveContentAndCompare());
    }

    // A kind is either a word the test knows or the path a link shall point to. Opening a FIFO for
    // reading can block until a writer comes, and /dev/zero has no end. The entries under /proc
    // count as regular files by their type on Linux, yet are expected to be refused as well, so
    // the type alone cannot decide.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a fifo") << "link to fifo";
        QTest::newRow("link to /proc/kmsg") << "/proc/kmsg";
        QTest::newRow("link to /dev/zero") << "/dev/zero";
        QTest::newRow("link to /proc/self/status") << "/proc/self/status";
    }

    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        // init() has removed the folder, and neither mkfifo nor link creates it.
        QDir().mkpath(appFolder());
        const QByteArray path = QFile::encodeName(watchersPath());
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == QLatin1String("link to fifo")) {
            const QByteArray fifo = QFile::encodeName(appFolder() + QStringLiteral("/pipe"));
            QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
            // The target is relative, so it is resolved from the folder holding the link, where
            // the FIFO was just made.
            QVERIFY(QFile::link(QStringLiteral("pipe"), watchersPath()));
        } else {
            if (!QFileInfo::exists(kind))
                QSKIP("not on this system");
            QVERIFY(QFile::link(kind, watchersPath()));
        }
        platform::LogCapture log;
        {
            // The read-only worker reports the entry and leaves it in place. The next worker finds
            // it unreadable too, which it could not if this one had moved it.
            VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
            QCOMPARE(reader.loadResult(), VQWatchersWorker::LoadResult::Unreadable);
        }
        {
            // A worker that may write moves the entry aside, so its save creates a new regular
            // file at the path and does not write through the link or into the FIFO.
            VQWatchersWorker worker;
            QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Unreadable);
            QVERIFY(worker.save());
        }
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("not a regular file")));
        // Exactly one, for two workers that met the same entry: only the second may touch the
        // folder.
        QCOMPARE(asideFiles(QStringLiteral("Watchers.unreadable-")).size(), 1);
        VQWatchersWorker again;
        QCOMPARE(again.loadResult(), VQWatchersWorker::LoadResult::Loaded);
    }

    void aLinkToARegularListIsRead()
    {
        {
            VQWatchersWorker worker;
            QVERIFY(worker.save());
        }
        // The counterpart of the test above: a link is no reason for refusal, what it leads to
        // decides. The stored list is moved away and reached through a relative link.
        QVERIFY(QFile::rename(watchersPath(), appFolder() + QStringLiteral("/elsewhere")));
        QVERIFY(QFile::link(QStringLiteral("elsewhere"), watchersPath()));
        VQWatchersWorker reader(VQWatchersWorker::Mode::ReadOnly);
        QCOMPARE(reader.loadResult(), VQWatchersWorker::LoadResult::Loaded);
    }

    void theListAndItsCopiesAreTheOwnersAlone()
    {
        writeFile(watchersPath(), "a file of the old mode");
        // Mode 0604, readable by others, so a worker that took over the mode of the file it found
        // would fail the check below.
        QVERIFY(QFile::setPermissions(watchersPath(), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ReadOther));
        {
            VQWatchersWorker worker; // moves it aside
            QVERIFY(worker.save());
        }
        QCOMPARE(permissions(watchersPath()), mode_t(0600));
        {
            // Changes a title without calling save(): the destructor stores it at the end of the
            // scope. This covers the rewriting of an existing list, where the block above covers a
            // new one.
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            worker.watcherAtIndex(0)->setTitle(QStringLiteral("changed"));
        }
        QCOMPARE(permissions(watchersPath()), mode_t(0600));

        // A partly read list is copied aside before anything drops what was skipped.
        const QVariantList objects{
            QStringLiteral("$null"),
            QVariantMap{{QStringLiteral("NS.objects"), QVariantList{uid(2), uid(5)}},
                        {QStringLiteral("$class"), uid(4)}},
            QVariantMap{{QStringLiteral("VQ_title"), uid(3)}, {QStringLiteral("$class"), uid(6)}},
            QStringLiteral("kept"),
            classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
            QStringLiteral("not a record"),
            classRecord({QStringLiteral("VQWatcher"), QStringLiteral("NSObject")}),
        };
        writeFile(watchersPath(),
                  platform::serializePropertyList(
                      archive({{QStringLiteral("MR_watchersArray"), uid(1)}}, objects),
                      platform::PropertyListFormat::Xml));
        // No save follows: loading alone has to make the copy, since a later save would write the
        // list without the skipped entry.
        VQWatchersWorker worker;
        QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::PartlyRead);
        const QStringList copies = asideFiles(QStringLiteral("Watchers.partly-read-"));
        QCOMPARE(copies.size(), 1);
        QCOMPARE(permissions(appFolder() + QLatin1Char('/') + copies.first()), mode_t(0600));
    }

    // Many records holding one long text (one string object in the file): the text is
    // stored once again when the list is saved, in either form, and every record reads back
    // with it; identifiers derived for the records are the same in every reading.
    void aTextSharedByManyRecordsIsStoredOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("xml") << QString(20000, u'x');
        // U+0001 is not allowed in XML 1.0, so a list holding it has to be written in binary.
        QTest::newRow("binary, for a control character") << QString(20000, u'x') + QChar(1);
    }

    void aTextSharedByManyRecordsIsStoredOnce()
    {
        QFETCH(QString, text);
        VQListLimits limits = smallLimits();
        limits.maxStoredContentLength = 100000;
        limits.maxWatchersPerList = 1000;
        // 1,048,576 bytes: enough for one copy of the text with its 200 records, far too little
        // for 200 copies of 20,000 characters.
        limits.file.maxInputBytes = 1 << 20;
        limits.file.maxExpandedNodes = 1 << 20;
        VQListLimits::overrideForTesting(limits);
        constexpr int records = 200;
        QVariantList references;
        // Position 1 is held free for the array, which can be filled only when the references are
        // known. Position 2 is the shared text, 3 and 4 are the class records.
        QVariantList objects{
            QStringLiteral("$null"), QVariant(), text,
            classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
            classRecord({QStringLiteral("VQWatcher"), QStringLiteral("NSObject")})};
        for (int i = 0; i < records; ++i) {
            references.append(uid(quint64(objects.size())));
            // The size is read before the record is appended, so it is still the record's own
            // position and the address lands one further. The first record sits at 5 with its
            // address at 6, the next at 7 and 8.
            objects.append(QVariantMap{{QStringLiteral("VQ_url"), uid(quint64(objects.size() + 1))},
                                       {QStringLiteral("VQ_lastContent"), uid(2)},
                                       {QStringLiteral("$class"), uid(4)}});
            objects.append(QStringLiteral("http://example.org/%1").arg(i));
        }
        objects[1] = QVariantMap{{QStringLiteral("NS.objects"), references},
                                 {QStringLiteral("$class"), uid(3)}};
        writeFile(watchersPath(),
                  platform::serializePropertyList(
                      archive({{QStringLiteral("MR_watchersArray"), uid(1)}}, objects),
                      platform::PropertyListFormat::Binary));
        QStringList identifiers;
        {
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            QCOMPARE(worker.watchersCount(), records);
            for (qint32 i = 0; i < records; ++i)
                identifiers << worker.watcherAtIndex(i)->identifier();
        }
        // The records hold no identifier, so the worker derives one for each. They must all
        // differ, even though the texts are the same.
        QCOMPARE(QSet<QString>(identifiers.cbegin(), identifiers.cend()).size(), records);
        {
            VQWatchersWorker again(VQWatchersWorker::Mode::ReadOnly);
            std::lock_guard guard(again.lock());
            for (qint32 i = 0; i < records; ++i)
                QCOMPARE(again.watcherAtIndex(i)->identifier(), identifiers.at(i));
        }
        {
            VQWatchersWorker worker;
            {
                std::lock_guard guard(worker.lock());
                // Gives the worker something to save, so that the file is rewritten by it and no
                // longer the one built above.
                worker.watcherAtIndex(0)->setTitle(QStringLiteral("changed"));
            }
            QVERIFY2(worker.save(), qPrintable(worker.lastSaveError()));
        }
        // Once, not two hundred times.
        QVERIFY2(QFileInfo(watchersPath()).size() < 2 * text.size() + records * 1500,
                 QByteArray::number(QFileInfo(watchersPath()).size()).constData());
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        std::lock_guard guard(reread.lock());
        QCOMPARE(reread.watchersCount(), records);
        for (qint32 i = 0; i < records; ++i) {
            QCOMPARE(reread.watcherAtIndex(i)->lastContent(), text);
            QCOMPARE(reread.watcherAtIndex(i)->identifier(), identifiers.at(i));
        }
    }

    // The page texts of the whole list have a budget: past it the largest texts are kept only
    // as their digest (a text shared by watchers counting once; a record without a digest
    // keeping its text), and the list is saved.
    void pageTextsBeyondTheBudgetKeepTheirDigestOnly_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<bool>>("digests");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("within the budget") << QList<int>{800, 600, 400} << QList<bool>{1, 1, 1}
                                           << qint64(2000) << QList<int>{800, 600, 400};
        // 600 + 800 + 400 = 1800, which is 600 over. Dropping the 800 leaves 1000, so the others
        // stay.
        QTest::newRow("past the budget") << QList<int>{600, 800, 400} << QList<bool>{1, 1, 1}
                                         << qint64(1200) << QList<int>{600, 0, 400};
        // Dropping the 800 leaves 1000, still over 500. Dropping the 600 as well leaves 400, which
        // fits.
        QTest::newRow("the largest first, as far as needed")
            << QList<int>{600, 800, 400} << QList<bool>{1, 1, 1} << qint64(500)
            << QList<int>{0, 0, 400};
        // The 800 is the largest but has no digest to stand in for it, so the 600 goes instead.
        // What remains is 1200, exactly the budget, and that is allowed.
        QTest::newRow("a text without its digest stays")
            << QList<int>{800, 600, 400} << QList<bool>{0, 1, 1} << qint64(1200)
            << QList<int>{800, 0, 400};
        // Sizes of -1 share the text of the watcher before them.
        QTest::newRow("a shared text counts once")
            << QList<int>{800, -1, 300} << QList<bool>{1, 1, 1} << qint64(1200)
            << QList<int>{800, 800, 300};
    }

    void pageTextsBeyondTheBudgetKeepTheirDigestOnly()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QList<bool>, digests);
        QFETCH(qint64, budget);
        QFETCH(QList<int>, kept);
        VQListLimits limits = smallLimits();
        limits.maxStoredContentTotal = budget;
        VQListLimits::overrideForTesting(limits);
        QStringList written;
        {
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            worker.addWatchersFromServiceText(lines(int(sizes.size()) - 1));
            QCOMPARE(worker.watchersCount(), sizes.size());
            QString previous;
            for (qsizetype i = 0; i < sizes.size(); ++i) {
                const QString text =
                    sizes[i] < 0 ? previous : QString(sizes[i], QChar(u'a' + char16_t(i)));
                const VQWatcherPtr watcher = worker.watcherAtIndex(qint32(i));
                watcher->setLastContent(text);
                watcher->setContentDigest(digests[i] ? VQWatcher::digestOfText(text) : QString());
                written << watcher->contentDigest();
                previous = text;
            }
        }
        {
            // A second worker loads what the first stored when it was destroyed and saves it
            // again, this time with a result that can be checked.
            VQWatchersWorker worker;
            QVERIFY2(worker.save(), qPrintable(worker.lastSaveError()));
        }
        VQWatchersWorker reread(VQWatchersWorker::Mode::ReadOnly);
        std::lock_guard guard(reread.lock());
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const VQWatcherPtr watcher = reread.watcherAtIndex(qint32(i));
            QCOMPARE(watcher->lastContent().size(), kept[i]);
            // A dropped text comes back as an empty string, not a null one, and its digest is
            // unchanged by the drop.
            QVERIFY(!watcher->lastContent().isNull());
            QCOMPARE(watcher->contentDigest(), written[i]);
        }
    }

    void aRecordListedManyTimesLoadsOnce()
    {
        // The 50,000 references are far beyond the 4000 values of the small limits, which would
        // refuse the list before its repeats were looked at.
        VQListLimits::overrideForTesting({});
        QVariantList references;
        for (int i = 0; i < 50000; ++i)
            references.append(uid(2));
        const QVariantList objects{
            QStringLiteral("$null"),
            QVariantMap{{QStringLiteral("NS.objects"), references},
                        {QStringLiteral("$class"), uid(4)}},
            QVariantMap{{QStringLiteral("VQ_title"), uid(3)},
                        {QStringLiteral("VQ_lastContent"), uid(3)},
                        {QStringLiteral("$class"), uid(5)}},
            QStringLiteral("only one"),
            classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
            classRecord({QStringLiteral("VQWatcher"), QStringLiteral("NSObject")}),
        };
        writeFile(watchersPath(),
                  platform::serializePropertyList(
                      archive({{QStringLiteral("MR_watchersArray"), uid(1)}}, objects),
                      platform::PropertyListFormat::Binary));
        VQWatchersWorker worker;
        // All references lead to the same record, so one watcher is made and the repeats are left
        // out, which counts as a partial reading.
        QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::PartlyRead);
        std::lock_guard guard(worker.lock());
        QCOMPARE(worker.watchersCount(), 1);
        QCOMPARE(worker.watcherAtIndex(0)->title(), QStringLiteral("only one"));
    }
};

// Q_OBJECT is used in a source file here, so the .moc file has to be included after the class.
VQ_TEST_MAIN_CORE(TestVQWatchersWorkerLimits)
#include "tst_VQWatchersWorkerLimits.moc"

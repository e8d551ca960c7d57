// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatchersWorker.h"

#include "engine/VQFileManagement.h"
#include "platform/KeyedArchive.h"
#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

#include "ArchiveFixtures.h"
#include "ListFileFixtures.h"
#include "VQTestMain.h"
#include "WatcherTitles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>

#include <atomic>
#include <thread>
#include <unistd.h>

using platform::PropertyListFormat;
using platform::PropertyListUid;

using vqtest::appFolder;
using vqtest::archive;
using vqtest::classRecord;
using vqtest::readFile;
using vqtest::uid;
using vqtest::watchersPath;
using vqtest::watcherTitles;

namespace {

// Makes the parent folder first, because init() removes the application folder before each test.
// WriteOnly empties a file that is already there. A failed QVERIFY returns from this helper alone,
// so the calling test goes on and fails at its own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Files next to "Watchers" that start with prefix.
QStringList asideFiles(const QString& prefix)
{
    // QDir::Files leaves folders out, so a moved folder never shows up here. The prefix has to go
    // past "Watchers" (the tests pass "Watchers." or more), or the live list would match too.
    return QDir(appFolder()).entryList({prefix + QStringLiteral("*")}, QDir::Files);
}

void fill(VQWatchersWorker& worker, const QStringList& names)
{
    std::lock_guard guard(worker.lock());
    // A new worker already holds the default watcher, and it would come first in every expected
    // order if it stayed.
    while (worker.watchersCount() > 0)
        worker.removeWorkerAtIndex(0);
    // An index equal to the count is a valid place to insert and means the end, so the names keep
    // their order.
    for (const QString& name : names)
        worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://") + name, name),
                             worker.watchersCount());
}

// A list as the original platform writes it, in its binary form: NSArray and NSMutableString
// records, an inline string shared by two fields, a date record, an integer by reference, nil
// and a missing key.
QByteArray platformBinaryList()
{
    // Each uid(n) is a position in this list, counted from 0: 1 is the array, 2 and 8 the
    // watchers, 3 and 12 string records, 5 the date, 7 the shared inline string, 9 the integer,
    // and 4, 6, 10 and 11 the class records. An entry put in the middle shifts all later numbers,
    // so new ones belong at the end.
    const QVariantList objects{
        QStringLiteral("$null"),
        QVariantMap{{QStringLiteral("NS.objects"), QVariantList{uid(2), uid(8)}},
                    {QStringLiteral("$class"), uid(11)}},
        QVariantMap{{QStringLiteral("VQ_lastContent"), uid(3)},
                    {QStringLiteral("VQ_lastUpdate"), uid(5)},
                    {QStringLiteral("VQ_title"), uid(7)},
                    {QStringLiteral("VQ_url"), uid(7)},
                    {QStringLiteral("VQ_status"), qlonglong(-1)},
                    {QStringLiteral("$class"), uid(10)}},
        QVariantMap{{QStringLiteral("NS.string"), QStringLiteral("Reduced text \u00e9")},
                    {QStringLiteral("$class"), uid(4)}},
        classRecord({QStringLiteral("NSMutableString"), QStringLiteral("NSString"),
                     QStringLiteral("NSObject")}),
        QVariantMap{{QStringLiteral("NS.time"), 788023800.5}, {QStringLiteral("$class"), uid(6)}},
        classRecord({QStringLiteral("NSDate"), QStringLiteral("NSObject")}),
        QStringLiteral("http://example.org/news"),
        QVariantMap{{QStringLiteral("VQ_lastContent"), uid(0)},
                    {QStringLiteral("VQ_lastUpdate"), uid(0)},
                    {QStringLiteral("VQ_url"), uid(12)},
                    {QStringLiteral("VQ_status"), uid(9)},
                    {QStringLiteral("$class"), uid(10)}},
        qlonglong(0),
        classRecord({QStringLiteral("VQWatcher"), QStringLiteral("NSObject")}),
        classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
        QVariantMap{{QStringLiteral("NS.string"), QStringLiteral("http://example.org/")},
                    {QStringLiteral("$class"), uid(4)}},
    };
    // The first map holds the root keys: the list is a reference to object 1, while the version is
    // stored inline as a plain integer.
    return platform::serializePropertyList(archive({{QStringLiteral("MR_watchersArray"), uid(1)},
                                                    {QStringLiteral("VQ_version"), qlonglong(100)}},
                                                   objects),
                                           PropertyListFormat::Binary);
}

} // namespace

// Tests the watcher list against real files in the application folder. Most tests put a file at
// watchersPath() or let a worker write one, build a worker, and compare its load result, its
// watchers, the folder and the captured log lines. A worker not opened as ReadOnly saves when it
// is destroyed, so the inner scopes in the tests are part of the scenario: closing one is what
// writes the file.
class TestVQWatchersWorker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files left by the one before.
    void init()
    {
        // The folder's path can hold a folder or, after
        // plainFileInTheWayLosesTheSaveWithOneLine(), a plain file. removeRecursively() clears the
        // first and QFile::remove() the second; the call that does not apply changes nothing.
        QDir(appFolder()).removeRecursively();
        QFile::remove(appFolder());
    }

    void firstStartHasTheDefaultWatcher()
    {
        VQWatchersWorker worker;
        QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::NoFile);
        // The instance built by the test is the shared one; no second worker is created behind it.
        QCOMPARE(VQWatchersWorker::sharedInstance(), &worker);
        std::lock_guard guard(worker.lock());
        QCOMPARE(worker.watchersCount(), 1);
        const VQWatcherPtr watcher = worker.watcherAtIndex(0);
        QCOMPARE(watcher->title(), QStringLiteral("Apple Hotnews"));
        QCOMPARE(watcher->url(), QStringLiteral("http://www.apple.com/hotnews/"));
        QCOMPARE(watcher->status(), 0);
        // A watcher that has never been updated has null content and no date, which differs from
        // having been updated with an empty text.
        QVERIFY(watcher->lastContent().isNull());
        QVERIFY(!watcher->lastUpdate());
    }

    // The first worker saves an empty list on destruction. The second finds that file and reports
    // Loaded, not NoFile, yet still starts with the default watcher: the default depends on the
    // list being empty, not on the file being absent.
    void deletingEveryWatcherBringsTheDefaultBack()
    {
        {
            VQWatchersWorker worker;
            fill(worker, {QStringLiteral("a"), QStringLiteral("b")});
            // Declared after the worker, so it is destroyed first and the lock is free again when
            // the worker's destructor saves.
            std::lock_guard guard(worker.lock());
            // The higher index goes first, because removing index 0 would move the other watcher
            // down and leave nothing at index 1.
            worker.removeWorkerAtIndex(1);
            worker.removeWorkerAtIndex(0);
            QCOMPARE(worker.watchersCount(), 0);
        }
        VQWatchersWorker worker;
        QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Loaded);
        QCOMPARE(watcherTitles(worker), QStringList{QStringLiteral("Apple Hotnews")});
    }

    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        // The target is a gap between rows, counted before the source is taken out. Moving "c"
        // from 2 to 5 puts it before the row that was at 5, "f", which gives "abdecf"; c itself
        // ends at index 4.
        QTest::newRow("down 2 to 5") << 2 << 5 << "abdecf";
        QTest::newRow("up 4 to 1") << 4 << 1 << "aebcdf";
        // With six rows the gaps run from 0 to 6, so 6 is a valid target and means after the last
        // row.
        QTest::newRow("first to the end") << 0 << 6 << "bcdefa";
        QTest::newRow("3 to 3") << 3 << 3 << "abcdef";
        // Gap 1 lies directly below row 0, where the row already is, so nothing moves.
        QTest::newRow("to the next row") << 0 << 1 << "abcdef";
        // Rows end at 5 although gaps end at 6: 6 is refused as a source here but accepted as a
        // target above, and 7 is refused as both.
        QTest::newRow("source out of range") << 6 << 0 << "abcdef";
        QTest::newRow("target out of range") << 0 << 7 << "abcdef";
        QTest::newRow("negative") << -1 << 2 << "abcdef";
    }

    // Uses a ReadOnly worker, so the letters never reach the disk.
    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        // Splitting by an empty separator gives one string per character plus an empty one at each
        // end, and SkipEmptyParts drops those two.
        fill(worker, QString(QStringLiteral("abcdef")).split(QString(), Qt::SkipEmptyParts));
        {
            // The lock is given back before watcherTitles() is called; no test in this class calls
            // that helper while holding it.
            std::lock_guard guard(worker.lock());
            worker.moveWatcherFromIndex(from, to);
        }
        QCOMPARE(watcherTitles(worker).join(QString()), order);
    }

    void listOperations()
    {
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        fill(worker, {QStringLiteral("a"), QStringLiteral("b")});
        std::lock_guard guard(worker.lock());
        // The new watcher goes to the end, so with two in the list it lands at index 2.
        worker.createNewWatcher();
        QCOMPARE(worker.watchersCount(), 3);
        const VQWatcherPtr fresh = worker.watcherAtIndex(2);
        // Empty and null strings are different states here: createNewWatcher() gives empty ones,
        // VQWatcher::blank() null ones, and both survive saving.
        QVERIFY(fresh->url().isEmpty() && !fresh->url().isNull());
        QVERIFY(fresh->title().isEmpty() && !fresh->title().isNull());

        // Starting from three, "x" at the front makes four and "y" at index 4, now the end, makes
        // five. Index 9 lies past the end and the null pointer is no watcher, so both are ignored
        // and the count stays at five.
        worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("x")), 0);
        worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("y")), 4);
        worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("z")), 9);
        worker.insertWatcher(nullptr, 0);
        QCOMPARE(worker.watchersCount(), 5);
        QCOMPARE(worker.watcherAtIndex(0)->url(), QStringLiteral("x"));
        QCOMPARE(worker.watcherAtIndex(4)->url(), QStringLiteral("y"));
        // An index outside the list gives a null pointer, so a caller can test the result instead
        // of checking the range first.
        QVERIFY(!worker.watcherAtIndex(5));
        QVERIFY(!worker.watcherAtIndex(-1));

        // A watcher held elsewhere outlives its removal from the list.
        const VQWatcherPtr held = worker.watcherAtIndex(1);
        // Index 1 is "a", pushed down by the "x" put in front of it. Index 17 does not exist and
        // removes nothing, so five become four.
        worker.removeWorkerAtIndex(1);
        worker.removeWorkerAtIndex(17);
        QCOMPARE(worker.watchersCount(), 4);
        QCOMPARE(held->title(), QStringLiteral("a"));
    }

    // The titles column is the complete list expected afterwards, including the four watchers a to
    // d that the test starts with; refused is the number of lines that gave no watcher.
    void textBecomesWatchers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("refused");
        const QString three =
            QStringLiteral("http://one.example/\nhttps://two.example/\nhttp://three.example/ ");
        // The lines end up in reverse order, as if each were inserted at the same index and pushed
        // the earlier ones down. The space after the last address stays in the title.
        QTest::newRow("service: at the top, last line first")
            << three << 0
            << QStringList{QStringLiteral("http://three.example/ "),
                           QStringLiteral("https://two.example/"),
                           QStringLiteral("http://one.example/"),
                           QStringLiteral("a"),
                           QStringLiteral("b"),
                           QStringLiteral("c"),
                           QStringLiteral("d")}
            << 0;
        // Index 4 is the end of the four-watcher list, so the lines are appended, still in
        // reverse.
        QTest::newRow("drop at row 4") << three << 4
                                       << QStringList{QStringLiteral("a"),
                                                      QStringLiteral("b"),
                                                      QStringLiteral("c"),
                                                      QStringLiteral("d"),
                                                      QStringLiteral("http://three.example/ "),
                                                      QStringLiteral("https://two.example/"),
                                                      QStringLiteral("http://one.example/")}
                                       << 0;
        // Two lines are counted, "nothing" and "here". The blank line between them and the empty
        // piece after the last line feed add nothing to the count.
        QTest::newRow("no address: each line counted, blank ones passed over")
            << QStringLiteral("nothing\n\nhere\n") << 0
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}
            << 2;
        QTest::newRow("carriage return: a line end, in neither title nor address")
            << QStringLiteral("http://x.example/\r\n") << 2
            << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                           QStringLiteral("http://x.example/"), QStringLiteral("c"),
                           QStringLiteral("d")}
            << 0;
        // The first http or https address of a line, with words around it, becomes the
        // watcher's address and the whole line its title; a line with none is refused: a check
        // of a file: address would copy a private file into the list.
        QTest::newRow("addresses in lines taken, lines without one refused")
            << QStringLiteral("file:///home/u/.ssh/id_ed25519#http://\n"
                              "javascript:alert(1)//https://x.example/\n"
                              "see http://one.example/\n"
                              "http:///no-host\n"
                              "ftp://x.example/?http://\n"
                              "file:///etc/passwd\n"
                              "HTTPS://ok.example/path?q=1")
            << 0
            << QStringList{QStringLiteral("HTTPS://ok.example/path?q=1"),
                           QStringLiteral("see http://one.example/"),
                           QStringLiteral("javascript:alert(1)//https://x.example/"),
                           QStringLiteral("a"),
                           QStringLiteral("b"),
                           QStringLiteral("c"),
                           QStringLiteral("d")}
            << 4;
    }

    void textBecomesWatchers()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QStringList, titles);
        QFETCH(int, refused);
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        fill(worker,
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        {
            std::lock_guard guard(worker.lock());
            VQAddressLines::Refused notTaken;
            // Rows with index 0 go through the service entry point, which takes no index and
            // inserts at the top; the others test the insertion at a given row. Both report the
            // refused lines through the last argument.
            const int added = index == 0
                                  ? worker.addWatchersFromServiceText(text, nullptr, &notTaken)
                                  : worker.insertWatchersFromText(text, index, nullptr, &notTaken);
            // Four watchers were there before, so the first row expects 7 - 4 = 3 added.
            QCOMPARE(added, titles.size() - 4);
            QCOMPARE(notTaken.total(), refused);
            for (qint32 i = 0; i < worker.watchersCount(); ++i) {
                const VQWatcherPtr watcher = worker.watcherAtIndex(i);
                // Picks out the added watchers: their titles contain the address, while a to d
                // have one-letter titles although their addresses contain "://" too.
                if (watcher->title().contains(QLatin1String("://"))) {
                    QCOMPARE(watcher->url(),
                             VQAddressLines::addressInLine(watcher->title()).value_or(QString()));
                    QCOMPARE(watcher->status(), 0);
                }
            }
        }
        QCOMPARE(watcherTitles(worker), titles);
    }

    // The first worker writes the list when its scope closes and the second reads it back. The
    // four watchers cover full, empty and null fields and characters that XML handles badly.
    void writtenListReadsBackWithEveryField()
    {
        // The 345 milliseconds check that the fraction of a second survives the file.
        const QDateTime when(QDate(2026, 12, 18), QTime(15, 30, 12, 345), QTimeZone::utc());
        {
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            // Removes the default watcher, so that indexes 0 to 3 belong to the watchers added
            // below.
            worker.removeWorkerAtIndex(0);
            auto full = std::make_shared<VQWatcher>(QStringLiteral("http://a.example/"),
                                                    QStringLiteral("A \u00e9 \U0001F600"));
            // An XML parser turns a raw carriage return and line feed into a single line feed, and
            // <, & and quotes have meaning in markup, so this text comes back unchanged only if
            // the writer escapes it.
            full->setLastContent(QStringLiteral("line one\r\nline <two> & \"three\""));
            full->setLastUpdate(when);
            full->setStatus(-1);
            worker.insertWatcher(full, 0);
            worker.createNewWatcher(); // empty address and title
            auto blank = std::make_shared<VQWatcher>(VQWatcher::blank());
            worker.insertWatcher(blank, 2);
            auto control = std::make_shared<VQWatcher>(QStringLiteral("http://c.example/"));
            // XML 1.0 allows neither of these control characters, not even as a character
            // reference, so the writer needs some other form for them. The literal is in two
            // pieces because \x takes as many hexadecimal digits as follow: "\x0cfeed" would be
            // read as one number.
            control->setLastContent(QStringLiteral("form\x0c"
                                                   "feed \x01"));
            control->setTitle(QString());
            worker.insertWatcher(control, 3);
        }
        // Parses the file directly, because the version is a root key of the archive and no
        // watcher shows it.
        const QVariantMap file = platform::parsePropertyList(readFile(watchersPath())).toMap();
        QCOMPARE(file.value(QStringLiteral("$top"))
                     .toMap()
                     .value(QStringLiteral("VQ_version"))
                     .toLongLong(),
                 100);

        VQWatchersWorker worker;
        QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Loaded);
        std::lock_guard guard(worker.lock());
        QCOMPARE(worker.watchersCount(), 4);
        const VQWatcherPtr full = worker.watcherAtIndex(0);
        QCOMPARE(full->url(), QStringLiteral("http://a.example/"));
        QCOMPARE(full->title(), QStringLiteral("A \u00e9 \U0001F600"));
        QCOMPARE(full->lastContent(), QStringLiteral("line one\r\nline <two> & \"three\""));
        QCOMPARE(full->lastUpdate(), std::optional<QDateTime>(when));
        QCOMPARE(full->status(), -1);
        const VQWatcherPtr empty = worker.watcherAtIndex(1);
        // The watcher from createNewWatcher() comes back empty but not null, the blank one below
        // null; an archive that merged the two states would fail one of these checks.
        QVERIFY(empty->url().isEmpty() && !empty->url().isNull());
        QVERIFY(empty->title().isEmpty() && !empty->title().isNull());
        QVERIFY(empty->lastContent().isNull());
        QVERIFY(!empty->lastUpdate());
        const VQWatcherPtr blank = worker.watcherAtIndex(2);
        QVERIFY(blank->url().isNull() && blank->title().isNull());
        QCOMPARE(blank->status(), 0);
        const VQWatcherPtr control = worker.watcherAtIndex(3);
        QCOMPARE(control->lastContent(), QStringLiteral("form\x0c"
                                                        "feed \x01"));
        QVERIFY(control->title().isNull());
    }

    void writesXmlByDefault()
    {
        {
            // Building and destroying a worker is enough to write the file, here with the default
            // watcher.
            VQWatchersWorker worker;
        }
        const QByteArray bytes = readFile(watchersPath());
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<string>NSKeyedArchiver</string>"));
        QVERIFY(bytes.contains("<string>VQWatcher</string>"));
        // The worker writes its list as NSMutableArray. Reading accepts NSArray as well, as
        // platformBinaryList() shows.
        QVERIFY(bytes.contains("<string>NSMutableArray</string>"));
    }

    void readsThePlatformsBinaryForm()
    {
        writeFile(watchersPath(), platformBinaryList());
        platform::LogCapture log;
        VQWatchersWorker worker;
        QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Loaded);
        // The older records are no damage: a file in this form loads without a single log line.
        QVERIFY(log.lines().isEmpty());
        std::lock_guard guard(worker.lock());
        QCOMPARE(worker.watchersCount(), 2);
        const VQWatcherPtr first = worker.watcherAtIndex(0);
        QCOMPARE(first->lastContent(), QStringLiteral("Reduced text \u00e9"));
        // NS.time counts seconds from 1 January 2001 UTC. 788023800.5 is 9120 days (787968000 s)
        // plus 55800.5 s, which is 21 December 2025, 15:30:00.5.
        QCOMPARE(first->lastUpdate(),
                 std::optional<QDateTime>(
                     QDateTime(QDate(2025, 12, 21), QTime(15, 30, 0, 500), QTimeZone::utc())));
        // Title and address both refer to object 7, so one stored string has to fill two fields.
        QCOMPARE(first->title(), QStringLiteral("http://example.org/news"));
        QCOMPARE(first->url(), QStringLiteral("http://example.org/news"));
        QCOMPARE(first->status(), -1);
        const VQWatcherPtr second = worker.watcherAtIndex(1);
        // Both fields refer to object 0, "$null", which reads as nil rather than as the text
        // "$null". The title has no key in the record at all and reads as null too.
        QVERIFY(second->lastContent().isNull());
        QVERIFY(!second->lastUpdate());
        QVERIFY(second->title().isNull());
        QCOMPARE(second->url(), QStringLiteral("http://example.org/"));
        QCOMPARE(second->status(), 0);
    }

    void unreadableFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray noise(2000, Qt::Uninitialized);
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator rng(7);
        for (char& c : noise)
            c = char(rng.bounded(256));
        // archiveWatchers() builds the bytes without a worker, so preparing the rows leaves the
        // folder untouched.
        const QByteArray good = VQWatchersWorker::archiveWatchers({VQWatcher(QStringLiteral("u"))});
        const QByteArray goodBinary = platformBinaryList();
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("random bytes") << noise;
        QTest::newRow("truncated xml") << good.left(good.size() / 2);
        // A binary property list ends in a 32-byte trailer that says where everything else is.
        // Cutting 40 bytes removes all of it and the 8 bytes before it.
        QTest::newRow("truncated binary") << goodBinary.left(goodBinary.size() - 40);
        QTest::newRow("a property list that is no archive") << platform::serializePropertyList(
            QVariantList{QStringLiteral("x")}, PropertyListFormat::Xml);
        QTest::newRow("an archive without the list") << platform::serializePropertyList(
            archive({{QStringLiteral("VQ_version"), qlonglong(100)}}, {QStringLiteral("$null")}),
            PropertyListFormat::Xml);
        // The reference is valid but leads to a string, unlike the next row, where object 40 does
        // not exist in a list of one.
        QTest::newRow("a list that is no array") << platform::serializePropertyList(
            archive({{QStringLiteral("MR_watchersArray"), uid(1)}},
                    {QStringLiteral("$null"), QStringLiteral("oops")}),
            PropertyListFormat::Binary);
        QTest::newRow("list reference out of range") << platform::serializePropertyList(
            archive({{QStringLiteral("MR_watchersArray"), uid(40)}}, {QStringLiteral("$null")}),
            PropertyListFormat::Xml);
        // A parser that calls itself for each level without a limit would run out of stack here.
        // The expected result is an ordinary Unreadable, not a crash.
        QTest::newRow("nested 100000 deep")
            << QByteArray("<plist>") + QByteArray("<array>").repeated(100000) +
                   QByteArray("</array>").repeated(100000) + QByteArray("</plist>");
        QByteArray offsets = goodBinary;
        // The last 8 bytes of the trailer hold the position of the offset table, highest byte
        // first. Byte 5 of those counts in units of 65536, so 0x44 (68) puts the table at 4456448
        // or beyond, far past the end of this small file.
        offsets[offsets.size() - 32 + 24 + 5] = char(0x44); // offset table outside the file
        QTest::newRow("binary offsets outside the file") << offsets;
    }

    // An unreadable file must neither stop the start nor be lost: the worker renames it, logs one
    // line, goes on with the default watcher and saves a new list under the old name.
    void unreadableFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        writeFile(watchersPath(), content);
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Unreadable);
            QCOMPARE(watcherTitles(worker), QStringList{QStringLiteral("Apple Hotnews")});
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().contains(QLatin1String("moved to")));
        }
        const QStringList aside = asideFiles(QStringLiteral("Watchers.unreadable-"));
        // The name ends in a date of eight digits and a time of six, down to the second.
        QCOMPARE(aside.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^Watchers\\.unreadable-\\d{8}-\\d{6}$"))
                    .match(aside.first())
                    .hasMatch());
        // The moved file must hold the original bytes unchanged, so that something may still be
        // recovered from it.
        QCOMPARE(readFile(appFolder() + QLatin1Char('/') + aside.first()), content);
        // Start-up went on: the new list is saved and reads back.
        VQWatchersWorker again;
        QCOMPARE(again.loadResult(), VQWatchersWorker::LoadResult::Loaded);
        // The count is still one: loading the freshly saved list added no line.
        QCOMPARE(log.lines().size(), 1);
    }

    // The name of a moved file is exact to the second, and these two moves normally fall within
    // the same one. The second must then get another name instead of replacing the first.
    void twoUnreadableFilesInOneSecondKeepBoth()
    {
        platform::LogCapture log;
        writeFile(watchersPath(), "first");
        {
            VQWatchersWorker worker;
        }
        // The first worker left a valid list here on destruction; this replaces it with unreadable
        // content again.
        writeFile(watchersPath(), "second");
        {
            VQWatchersWorker worker;
        }
        const QStringList aside = asideFiles(QStringLiteral("Watchers.unreadable-"));
        QVERIFY(aside.size() == 2);
        QStringList contents;
        for (const QString& name : aside)
            contents.append(QString::fromLatin1(readFile(appFolder() + QLatin1Char('/') + name)));
        // The order of the listing depends on the names chosen, so the contents are sorted before
        // they are compared.
        contents.sort();
        QCOMPARE(contents, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    void aFolderNamedWatchersIsMovedAside()
    {
        // mkpath() creates "Watchers" itself as a folder, with a subfolder in it that shows later
        // whether the contents moved along.
        QDir().mkpath(watchersPath() + QStringLiteral("/inside"));
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Unreadable);
        }
        QCOMPARE(log.lines().size(), 1);
        // asideFiles() lists plain files only, so the moved folder needs its own listing. The dot
        // in the pattern keeps "Watchers" itself out.
        const QStringList aside =
            QDir(appFolder())
                .entryList({QStringLiteral("Watchers.*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(aside.size(), 1);
        QVERIFY(
            QFileInfo(appFolder() + QLatin1Char('/') + aside.first() + QStringLiteral("/inside"))
                .isDir());
        // With the folder out of the way, the save at destruction could create a plain file under
        // the name.
        QVERIFY(QFileInfo(watchersPath()).isFile());
    }

    // ReadOnly forbids every change on disk, including the move: save() returns false, destruction
    // writes nothing and the file keeps its place and content.
    void readOnlyWorkerLeavesAnUnreadableFileAlone()
    {
        writeFile(watchersPath(), "junk");
        platform::LogCapture log;
        {
            VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
            QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::Unreadable);
            QVERIFY(!worker.save());
        }
        QCOMPARE(readFile(watchersPath()), QByteArray("junk"));
        QVERIFY(asideFiles(QStringLiteral("Watchers.")).isEmpty());
        // Loading, the refused save and the destruction together log one line.
        QCOMPARE(log.lines().size(), 1);
    }

    void strayRecordsAreSkipped()
    {
        // The array refers to a good watcher (2), a string (5), a date (6), an object that does
        // not exist (77), itself (1) and a watcher with damaged fields (7). Four of the six are
        // skipped and two load; the reference to itself must not send the reader round in a loop.
        const QVariantList objects{
            QStringLiteral("$null"),
            QVariantMap{{QStringLiteral("NS.objects"),
                         QVariantList{uid(2), uid(5), uid(6), uid(77), uid(1), uid(7)}},
                        {QStringLiteral("$class"), uid(4)}},
            QVariantMap{{QStringLiteral("VQ_title"), uid(3)},
                        {QStringLiteral("VQ_url"), uid(3)},
                        {QStringLiteral("$class"), uid(8)}},
            QStringLiteral("kept"),
            classRecord({QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"),
                         QStringLiteral("NSObject")}),
            QStringLiteral("a string where a watcher belongs"),
            QVariantMap{{QStringLiteral("NS.time"), 1.0}, {QStringLiteral("$class"), uid(9)}},
            // A watcher with fields of the wrong kind: its other fields still load.
            QVariantMap{{QStringLiteral("VQ_title"), uid(6)},
                        {QStringLiteral("VQ_url"), uid(3)},
                        {QStringLiteral("VQ_lastUpdate"), uid(3)},
                        {QStringLiteral("VQ_status"), QStringLiteral("updated")},
                        {QStringLiteral("$class"), uid(8)}},
            classRecord({QStringLiteral("VQWatcher"), QStringLiteral("NSObject")}),
            classRecord({QStringLiteral("NSDate"), QStringLiteral("NSObject")}),
        };
        const QByteArray bytes = platform::serializePropertyList(
            archive({{QStringLiteral("MR_watchersArray"), uid(1)}}, objects),
            PropertyListFormat::Xml);
        writeFile(watchersPath(), bytes);
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::PartlyRead);
            // One line covers all four skipped entries.
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().contains(QLatin1String("skipped")));
            std::lock_guard guard(worker.lock());
            QCOMPARE(worker.watchersCount(), 2);
            QCOMPARE(worker.watcherAtIndex(0)->title(), QStringLiteral("kept"));
            const VQWatcherPtr damaged = worker.watcherAtIndex(1);
            // The title refers to a date, the last update to a string, and the status is text.
            // Each falls back to its blank value, null, no date and 0, while the valid address is
            // kept.
            QVERIFY(damaged->title().isNull());
            QCOMPARE(damaged->url(), QStringLiteral("kept"));
            QVERIFY(!damaged->lastUpdate());
            QCOMPARE(damaged->status(), 0);
        }
        // The save at destruction replaces the file with just the two watchers that loaded. The
        // copy made beforehand is then the one place where the skipped entries still exist.
        const QStringList copies = asideFiles(QStringLiteral("Watchers.partly-read-"));
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(appFolder() + QLatin1Char('/') + copies.first()), bytes);
    }

    // With a plain file where the folder should be, no list can exist below it, so loading reports
    // NoFile and logs nothing. Each failed save then logs one line and leaves the obstacle as it
    // is.
    void plainFileInTheWayLosesTheSaveWithOneLine()
    {
        QDir().mkpath(QFileInfo(appFolder()).path());
        writeFile(appFolder(), "in the way");
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            QCOMPARE(worker.loadResult(), VQWatchersWorker::LoadResult::NoFile);
            QVERIFY(!worker.save());
            QCOMPARE(log.lines().size(), 1);
            // Cleared so that the next count covers the destructor's save alone.
            log.clear();
        }
        QCOMPARE(log.lines().size(), 1); // the save at destruction
        QCOMPARE(readFile(appFolder()), QByteArray("in the way"));
    }

    void readOnlyFolderKeepsThePreviousFile()
    {
        if (::geteuid() == 0)
            QSKIP("a read-only folder does not stop root");
        {
            // Writes a list with the default watcher, the previous file that must survive.
            VQWatchersWorker worker;
        }
        const QByteArray before = readFile(watchersPath());
        // Without write permission on the folder, no file in it can be created, renamed or
        // removed, while reading the list still works.
        QFile::setPermissions(appFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        platform::LogCapture log;
        {
            VQWatchersWorker worker;
            fill(worker, {QStringLiteral("new")});
            QVERIFY(!worker.save());
        }
        // Restored before the checks, so that init() can empty the folder for the next test even
        // when one of them fails.
        QFile::setPermissions(appFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
        // One line for the explicit save and one for the save at destruction.
        QCOMPARE(log.lines().size(), 2);
        QCOMPARE(readFile(watchersPath()), before);
    }

    // save() is called here without the lock while another thread edits the list, so it has to
    // take the lock itself. Every save must succeed, and the last file must be a complete archive.
    void saveWhileAnotherThreadChangesTheList()
    {
        VQWatchersWorker worker;
        std::atomic<bool> stop = false;
        std::thread changer([&] {
            int n = 0;
            while (!stop) {
                // Taken anew on each pass and released at its end, which gives save() a chance to
                // get in between.
                std::lock_guard guard(worker.lock());
                worker.createNewWatcher();
                worker.watcherAtIndex(0)->setLastContent(QString::number(++n));
                // Keeps the list from growing without bound: at 51 one is removed, leaving 50.
                // Index 1 goes rather than 0, so the watcher edited above stays in the list.
                if (worker.watchersCount() > 50)
                    worker.removeWorkerAtIndex(1);
            }
        });
        for (int i = 0; i < 20; ++i)
            QVERIFY(worker.save());
        stop = true;
        // The thread uses the worker and the local variables by reference, so it has to end before
        // they go out of scope.
        changer.join();
        QList<VQWatcherPtr> read;
        QString error;
        QVERIFY(VQWatchersWorker::unarchiveWatchers(readFile(watchersPath()), &read, &error));
        QVERIFY(!read.isEmpty());
    }

    // The whole text's digest travels with the record; what is not a digest is dropped.
    void contentDigestRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        const QString digest = VQWatcher::digestOfText(QStringLiteral("text"));
        QTest::newRow("digest") << digest << digest;
        QTest::newRow("none") << QString() << QString();
        // A digest is 64 lowercase hexadecimal characters. The rows from here on each break one
        // part of that: the case, the length (63) and the alphabet ("g" at the right length).
        QTest::newRow("capitals") << digest.toUpper() << QString();
        QTest::newRow("too short") << digest.left(63) << QString();
        QTest::newRow("not hexadecimal") << QString(64, QLatin1Char('g')) << QString();
    }

    // Goes through archiveWatchers() and unarchiveWatchers() in memory, without a worker or a
    // file.
    void contentDigestRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        VQWatcher watcher(QStringLiteral("http://x/"));
        watcher.setLastContent(QStringLiteral("text"));
        watcher.setContentDigest(stored);
        QList<VQWatcherPtr> back;
        QString error;
        QVERIFY(VQWatchersWorker::unarchiveWatchers(VQWatchersWorker::archiveWatchers({watcher}),
                                                    &back, &error));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first()->contentDigest(), read);
        // Dropping a bad digest must not cost the watcher its text.
        QCOMPARE(back.first()->lastContent(), QStringLiteral("text"));
    }

    // A watcher stores its fields by key, which a sequential coder does not offer. Writing and
    // reading each log "Error" once and go on, and reading returns a watcher with null strings, no
    // date and status 0.
    void nonKeyedCoderLogsError()
    {
        platform::SequentialCoder coder;
        platform::LogCapture log;
        VQWatcher(QStringLiteral("http://x/")).encodeWithCoder(coder);
        const VQWatcher read = VQWatcher::initWithCoder(coder);
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("Error"), QStringLiteral("Error")}));
        QVERIFY(read.url().isNull() && read.title().isNull() && read.lastContent().isNull());
        QVERIFY(!read.lastUpdate());
        QCOMPARE(read.status(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included after the class, or the program does not link.
VQ_TEST_MAIN_CORE(TestVQWatchersWorker)
#include "tst_VQWatchersWorker.moc"

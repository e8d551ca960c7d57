// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The kept texts of changed pages: what a change keeps, the bounds on count and bytes per
// page and in total, files of pages no longer watched, damaged files, and the check cycle
// keeping a change against the local HTTP server.

#include "engine/VQChangeHistory.h"

#include "engine/VQCheckCycle.h"
#include "engine/VQFileManagement.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"

#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <QDataStream>

#include <atomic>
#include <thread>

using Version = VQChangeHistory::Version;
using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

// Both addresses are 21 characters long, so files kept for either page have headers of the same
// size in the byte sums below.
const QString pageA = QStringLiteral("https://example.org/a");
const QString pageB = QStringLiteral("https://example.org/b");

// The minute must stay below 60, or QTime and with it the date is invalid. UTC keeps the value
// independent of the machine's time zone. The third member, visibleText, is left unset, which
// matters to the rows about a first content.
Version at(int minute, const QString& text)
{
    return {QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC), text};
}

// Times and visible texts are left out, so a comparison of the result checks which texts were kept
// and in what order, and nothing else.
QStringList textsOf(const QList<Version>& versions)
{
    QStringList texts;
    for (const Version& version : versions)
        texts << version.text;
    return texts;
}

// Counts the plain files directly in the folder, without hidden files or subfolders. A folder that
// does not exist yet gives 0, which suits the rows where nothing is kept.
qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        total += file.size();
    return total;
}

} // namespace

// One call of recordChange. A null previous becomes std::nullopt in keepsChanges, while an empty
// but non-null one is passed on as a version with an empty text.
struct Step
{
    QString url;
    QString previous; // null: the page had no content before
    QString current;
};
// QTest columns carry their values by meta type, so both structs are declared here, outside any
// namespace. QList<Step> needs no line of its own once Step is declared.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(VQChangeHistory::Limits)
using Steps = QList<Step>;

// Most tests write through recordChange into a temporary folder and read back with versions. The
// damaged and older files are instead written by hand under the name the store would use. Two
// tests work in the application folder, which outlives a single test, so they have to clear what
// they find or leave there.
class TestVQChangeHistory : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every row starts with an empty folder.
    // Assigning the new directory destroys the former one together with its files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The limits are given as version count, bytes per page and bytes in total. Sums in the
    // comments use the layout written in readsOlderAndNewerFiles_data: 37 bytes of header for
    // these addresses, then 12 bytes plus the text for each version.
    void keepsChanges_data()
    {
        QTest::addColumn<VQChangeHistory::Limits>("limits");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("keptA");
        QTest::addColumn<QStringList>("keptB");

        // Five versions, 1 MiB per page and 4 MiB in total: with the short texts of these rows the
        // byte bounds do not come into play.
        const VQChangeHistory::Limits roomy{5, 1 << 20, 1 << 22};
        const QString big(400, QLatin1Char('x'));
        const QString bigger(600, QLatin1Char('y'));
        const auto s = [](const char* text) { return QString::fromUtf8(text); };

        QTest::newRow("a first change keeps both texts")
            << roomy << Steps{{pageA, s("one"), s("two")}} << QStringList{s("one"), s("two")}
            << QStringList{};
        // Two ways to have no earlier content: no previous version at all, and a previous version
        // whose text is empty. Neither step has a visible text, so the new content is not kept
        // alone either.
        QTest::newRow("a first content keeps nothing")
            << roomy << Steps{{pageA, QString(), s("one")}, {pageB, s(""), s("one")}}
            << QStringList{} << QStringList{};
        // The second step's previous text equals the newest kept one, so it is not added again.
        // Its time differs (minute 2 against minute 1), which shows that the match is made by
        // text.
        QTest::newRow("the next change adds only the new text")
            << roomy << Steps{{pageA, s("one"), s("two")}, {pageA, s("two"), s("three")}}
            << QStringList{s("one"), s("two"), s("three")} << QStringList{};
        // The newest kept text is "two", but the change starts from "other". That text is put in
        // before "three", so the history has no jump between neighbours.
        QTest::newRow("a previous text that was not kept comes in too")
            << roomy << Steps{{pageA, s("one"), s("two")}, {pageA, s("other"), s("three")}}
            << QStringList{s("one"), s("two"), s("other"), s("three")} << QStringList{};
        // Four changes bring five texts, "1" to "5". With room for three, "1" and "2" go.
        QTest::newRow("at most the version count, oldest dropped")
            << VQChangeHistory::Limits{3, 1 << 20, 1 << 22}
            << Steps{{pageA, s("1"), s("2")},
                     {pageA, s("2"), s("3")},
                     {pageA, s("3"), s("4")},
                     {pageA, s("4"), s("5")}}
            << QStringList{s("3"), s("4"), s("5")} << QStringList{};
        // The second step's previous text "one" is not the newest kept text, "two", so both of its
        // texts are added and four remain. A text that was kept earlier in the history does not
        // stop it from being added again.
        QTest::newRow("the same text twice is kept once")
            << roomy << Steps{{pageA, s("one"), s("two")}, {pageA, s("one"), s("two")}}
            << QStringList{s("one"), s("two"), s("one"), s("two")} << QStringList{};
        // The texts alone are 400 + 600 + 5 = 1005 bytes and would fit into 1050. The bound is on
        // the file: 37 + 412 + 612 + 17 = 1078 is too much, and without the oldest text it is 666.
        QTest::newRow("bytes per watcher drop the oldest")
            << VQChangeHistory::Limits{5, 1050, 1 << 22}
            << Steps{{pageA, big, bigger}, {pageA, bigger, s("small")}}
            << QStringList{bigger, s("small")} << QStringList{};
        // The 600 characters of the new text cannot fit into 500 bytes. The short previous text
        // would fit, but it is not kept without the new one.
        QTest::newRow("a text larger than a watcher's room is not kept")
            << VQChangeHistory::Limits{5, 500, 1 << 22} << Steps{{pageA, s("one"), bigger}}
            << QStringList{} << QStringList{};
        QTest::newRow("pages are kept apart")
            << roomy << Steps{{pageA, s("a1"), s("a2")}, {pageB, s("b1"), s("b2")}}
            << QStringList{s("a1"), s("a2")} << QStringList{s("b1"), s("b2")};
        // After two steps each page takes 37 + 412 + 612 = 1061 bytes, 2122 together. The third
        // step adds 412 and makes 2534, above 2200. Dropping the oldest text of page B brings it
        // back to 2122, and the page just changed loses nothing.
        QTest::newRow("the total drops the oldest texts of the other page first")
            << VQChangeHistory::Limits{5, 4000, 2200}
            << Steps{{pageB, big, bigger}, {pageA, big, bigger}, {pageA, bigger, big}}
            << QStringList{big, bigger, big} << QStringList{bigger};
        // Page B takes 37 + 412 + 413 = 862 bytes and page A 1061. Dropping one text of B still
        // leaves 1511, above 1100, so B goes entirely and 1061 bytes remain.
        QTest::newRow("the total takes a whole page when it must")
            << VQChangeHistory::Limits{5, 4000, 1100}
            << Steps{{pageB, big, big + s("!")}, {pageA, big, bigger}} << QStringList{big, bigger}
            << QStringList{};
    }

    void keepsChanges()
    {
        QFETCH(VQChangeHistory::Limits, limits);
        QFETCH(Steps, steps);
        QFETCH(QStringList, keptA);
        QFETCH(QStringList, keptB);
        // The History folder does not exist at this point; the store is given only its path.
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")), limits);
        int minute = 0;
        for (const Step& step : steps) {
            std::optional<Version> previous;
            // The test is isNull, not isEmpty: an empty previous text must still reach the store
            // as a version.
            if (!step.previous.isNull())
                previous = at(minute, step.previous);
            // A step uses two minutes, the even one for the previous text and the odd one for the
            // new text, so times rise through the whole row.
            history.recordChange(step.url, previous, at(minute + 1, step.current));
            minute += 2;
        }
        QCOMPARE(textsOf(history.versions(pageA)), keptA);
        QCOMPARE(textsOf(history.versions(pageB)), keptB);
        // The bounds are checked on the real file sizes too, so that bookkeeping bytes count and
        // not just the texts.
        QVERIFY(folderBytes(history.folder()) <= limits.bytesInTotal);
        for (const QFileInfo& file : QDir(history.folder()).entryInfoList(QDir::Files))
            QVERIFY2(file.size() <= limits.bytesPerWatcher, qPrintable(file.fileName()));
    }

    // A version must come back exactly, whatever its text holds and even when its time is not
    // known.
    void keepsTimesAndAnyText()
    {
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")));
        // The zero character is appended separately because fromUtf8 stops at the first zero byte
        // of a C string. Together with the non-ASCII letters and control characters it shows that
        // texts are stored by length, not up to a terminator.
        const QString odd = QString::fromUtf8("Grüße\t\x01\n") + QChar(0) + QStringLiteral("end");
        history.recordChange(pageA, Version{QDateTime(), QStringLiteral("before")}, at(5, odd));
        const QList<Version> versions = history.versions(pageA);
        QCOMPARE(versions.size(), 2);
        // An invalid time must stay invalid and not turn into some real date.
        QVERIFY(!versions[0].time.isValid());
        QCOMPARE(versions[1], at(5, odd));
    }

    // The file name comes from identifierForAddress and never from the address text itself, so
    // path separators, dots and line breaks in an address cannot choose where the file goes.
    void filesAreNamedByDigestAndPrivate()
    {
        const QString folder = m_dir->filePath(QStringLiteral("History"));
        VQChangeHistory history(folder);
        const QString hostile = QStringLiteral("../../Watchers/\n..%2F");
        history.recordChange(hostile, at(0, QStringLiteral("a")), at(1, QStringLiteral("b")));
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        // One change keeps two texts, but there is one file per address.
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.history$"))
                    .match(files[0].fileName())
                    .hasMatch());
        QCOMPARE(files[0].fileName(),
                 VQChangeHistory::identifierForAddress(hostile) + QStringLiteral(".history"));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Qt also reports what the current user may do, in separate flags. Masking with the owner,
        // group and other flags leaves those out; otherwise the comparison with plain owner read
        // and write would fail.
        QCOMPARE(files[0].permissions() & (others | QFileDevice::ReadOwner |
                                           QFileDevice::WriteOwner | QFileDevice::ExeOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The folder is closed to group and others as well, so the file names cannot be listed by
        // them.
        QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Watchers"))));
    }

    // Covers both ways to drop a history: retainOnly removes the pages missing from the given
    // list, and forget removes a single page.
    void deletedWatchersKeepNothing()
    {
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")));
        history.recordChange(pageA, at(0, QStringLiteral("a1")), at(1, QStringLiteral("a2")));
        history.recordChange(pageB, at(0, QStringLiteral("b1")), at(1, QStringLiteral("b2")));
        // Created after the first recordChange because opening a QFile does not create the folder.
        // The store must leave files alone that do not have its suffix.
        QFile stranger(history.folder() + QStringLiteral("/notes.txt"));
        QVERIFY(stranger.open(QIODevice::WriteOnly));
        stranger.close();

        // The list may name addresses that have no history; they neither fail nor get a file, as
        // the last check of this test shows.
        history.retainOnly({pageB, QStringLiteral("https://example.org/never-changed")});
        QVERIFY(history.versions(pageA).isEmpty());
        QCOMPARE(history.versions(pageB).size(), 2);
        QVERIFY(stranger.exists());
        history.forget(pageB);
        QVERIFY(history.versions(pageB).isEmpty());
        QCOMPARE(QDir(history.folder()).entryList({QStringLiteral("*.history")}).size(), 0);
    }

    // Each row is the whole content of a file found under the page's name.
    void damagedFilesReadAsNothingAndAreReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not ours") << QByteArray("<plist>hello</plist>");
        QTest::newRow("cut short") << QByteArray::fromHex("56514831000000010000001368");
        // In this row and the next the file announces far more data than it holds, so the number
        // read cannot be taken as the amount to read or reserve.
        QTest::newRow("huge count") << QByteArray::fromHex("5651483100000001000000007fffffff");
        QTest::newRow("huge text length")
            << QByteArray::fromHex("565148310000000100000000000000010000000000000000ffffff00");
        // 5000 bytes, above the 4096 bytes per page the test sets.
        QTest::newRow("too large") << QByteArray(5000, 'x');
    }

    // Damage must cost no more than the old history: the page reads as having none, and the next
    // change writes a good file in its place.
    void damagedFilesReadAsNothingAndAreReplaced()
    {
        QFETCH(QByteArray, bytes);
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")), {5, 4096, 1 << 20});
        // Nothing was recorded yet, so the folder has to be made before a file can be put into it.
        QVERIFY(QDir().mkpath(history.folder()));
        QFile file(history.folder() + QLatin1Char('/') +
                   VQChangeHistory::identifierForAddress(pageA) + QStringLiteral(".history"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes; the store opens the file by itself right
        // afterwards.
        file.close();
        QVERIFY(history.versions(pageA).isEmpty());
        history.recordChange(pageA, at(0, QStringLiteral("one")), at(1, QStringLiteral("two")));
        QCOMPARE(textsOf(history.versions(pageA)), QStringList({"one", "two"}));
    }

    // Another address whose file was put under this address's name reads as nothing.
    void aFileOfAnotherAddressReadsAsNothing()
    {
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")));
        history.recordChange(pageB, at(0, QStringLiteral("b1")), at(1, QStringLiteral("b2")));
        const QString dir = history.folder() + QLatin1Char('/');
        // The address is stored inside the file as well as digested into its name. After the
        // renaming the two disagree, and the content must not be shown as page A's.
        QVERIFY(QFile::rename(
            dir + VQChangeHistory::identifierForAddress(pageB) + QStringLiteral(".history"),
            dir + VQChangeHistory::identifierForAddress(pageA) + QStringLiteral(".history")));
        QVERIFY(history.versions(pageA).isEmpty());
    }

    // The checking thread keeps changes while the window reads them: every read sees a whole
    // file, in order.
    void readsWhileAnotherThreadKeeps()
    {
        // Both threads use this one object. With a limit of three the file is trimmed as well as
        // extended, so most writes replace its whole content.
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")), {3, 1 << 20, 1 << 22});
        std::atomic_bool done{false};
        std::thread writer([&] {
            // Each change starts from the newest kept text and so adds one number. The times
            // repeat, so the order that is read back is the order of recording.
            for (int i = 1; i <= 60; ++i)
                history.recordChange(pageA, at(0, QString::number(i - 1)),
                                     at(1, QString::number(i)));
            done = true;
        });
        int reads = 0;
        // The second condition forces at least one read even when the writer ends before this loop
        // starts.
        while (!done || reads == 0) {
            const QStringList texts = textsOf(history.versions(pageA));
            QVERIFY(texts.size() <= 3);
            // Neighbours must differ by exactly one, so a mixture of two states of the file would
            // show. An empty list, read before the first change, passes without a comparison.
            for (qsizetype i = 1; i < texts.size(); ++i)
                QCOMPARE(texts[i].toInt(), texts[i - 1].toInt() + 1);
            ++reads;
        }
        writer.join();
        QCOMPARE(textsOf(history.versions(pageA)), QStringList({"58", "59", "60"}));
    }

    // A check cycle keeps a page's first content with its visible text, and at a change the new
    // text beside it, in the application folder; it drops what it kept for pages that left the
    // list.
    void theCheckCycleKeepsChanges()
    {
        VQPreferences::checkVersionAndPref();
        VQPreferences::setCheckingMechanismPref(2);
        TestHttpServer server;
        server.setRoute("/page", HttpResponse::html("<p>first words</p><!-- 1 -->"));
        // The page is fetched from the local server, and the cycle itself decides what to keep.
        // The HTML comments are part of the kept source but not of the visible text, so the two
        // can be told apart.
        VQWatchersWorker worker(VQWatchersWorker::Mode::ReadOnly);
        VQWatcherPtr watcher;
        {
            // The list is edited under its lock, and the block ends before the cycle runs, so the
            // lock is not held meanwhile. Emptying the list first makes the returned counts speak
            // of this page alone.
            const std::lock_guard guard(worker.lock());
            while (worker.watchersCount() > 0)
                worker.removeWorkerAtIndex(0);
            watcher = std::make_shared<VQWatcher>(server.url(QStringLiteral("/page")),
                                                  QStringLiteral("Page"));
            worker.insertWatcher(watcher, 0);
        }
        // The cycle is not handed this object. What it keeps is seen here because both use the
        // same folder.
        VQChangeHistory history = VQChangeHistory::inApplicationFolder();
        QCOMPARE(history.folder(),
                 VQFileManagement::pathInApplicationFolderForFile(QStringLiteral("History")));
        QCOMPARE(VQCheckCycle::run(worker, {}), 1); // first content
        // A first content counts as a change and, having a visible text, is kept alone. Its time
        // must equal the watcher's last update after the trip through the file.
        QCOMPARE(
            history.versions(watcher->url()),
            QList<Version>({{*watcher->lastUpdate(), QStringLiteral("<p>first words</p><!-- 1 -->"),
                             QStringLiteral("first words")}}));
        // Copied now, because the next cycle moves the watcher's last update on.
        const QDateTime firstTime = *watcher->lastUpdate();

        server.setRoute("/page", HttpResponse::html("<p>second words</p><!-- 2 -->"));
        QCOMPARE(VQCheckCycle::run(worker, {}), 1);
        const QList<Version> versions = history.versions(watcher->url());
        QCOMPARE(textsOf(versions),
                 QStringList({"<p>first words</p><!-- 1 -->", "<p>second words</p><!-- 2 -->"}));
        QCOMPARE(versions[0].visibleText, QStringLiteral("first words"));
        QCOMPARE(versions[1].visibleText, QStringLiteral("second words"));
        QCOMPARE(versions[0].time, firstTime);
        QCOMPARE(versions[1].time, *watcher->lastUpdate());

        // An unchanged page counts as no change and adds no version.
        QCOMPARE(VQCheckCycle::run(worker, {}), 0);
        QCOMPARE(history.versions(watcher->url()).size(), 2);

        {
            const std::lock_guard guard(worker.lock());
            worker.removeWorkerAtIndex(0);
        }
        // Even with an empty list the cycle drops histories of pages that left it. The test's own
        // pointer keeps the watcher alive, so its address can still be asked for.
        VQCheckCycle::run(worker, {});
        QVERIFY(history.versions(watcher->url()).isEmpty());
    }

    // The versions preference bounds every page's history in the application folder: fifty
    // while never set, what the user chose between two and fifty otherwise.
    void keepsThePreferredNumberOfVersions_data()
    {
        // Too large a number becomes the most and 1 becomes the least, but a negative number is
        // not raised to 2: it reads like a preference never set and gives 50.
        QTest::addColumn<int>("stored"); // -1: never set
        QTest::addColumn<int>("kept");
        QTest::newRow("never set") << -1 << 50;
        QTest::newRow("ten") << 10 << 10;
        QTest::newRow("fifty") << 50 << 50;
        QTest::newRow("above the most") << 500 << 50;
        QTest::newRow("below the least") << 1 << 2;
        QTest::newRow("damaged") << -7 << 50;
    }
    void keepsThePreferredNumberOfVersions()
    {
        QFETCH(int, stored);
        QFETCH(int, kept);
        QSettings settings;
        if (stored == -1)
            settings.remove(VQPreferences::HistoryVersionsKey);
        else
            settings.setValue(VQPreferences::HistoryVersionsKey, stored);
        settings.sync();
        QCOMPARE(VQPreferences::getHistoryVersionsPref(), kept);
        // Made after the preference is stored, as the limits are checked on the new object.
        VQChangeHistory history = VQChangeHistory::inApplicationFolder();
        QCOMPARE(history.limits().versions, kept);
        // 256 MiB in total, whatever number of versions is preferred.
        QCOMPARE(history.limits().bytesInTotal, qint64(256) * 1024 * 1024);
        // The application folder is shared by all rows, unlike the temporary one, so texts left
        // there would spoil the counts.
        history.forget(pageA);
        for (int i = 1; i <= 60; ++i)
            history.recordChange(pageA, at(0, QString::number(i - 1)), at(1, QString::number(i)));
        const QStringList texts = textsOf(history.versions(pageA));
        QCOMPARE(texts.size(), kept);
        // The changes bring the texts "0" to "60". The newest ones stay, so with 10 kept the first
        // is 61 - 10 = "51", and with 2 kept it is "59".
        QCOMPARE(texts.first(), QString::number(61 - kept));
        QCOMPARE(texts.last(), QStringLiteral("60"));
        // Leaves neither texts nor the preference behind for later tests.
        history.forget(pageA);
        settings.remove(VQPreferences::HistoryVersionsKey);
    }

    // Visible texts go with their versions: kept, carried over when the newest version comes
    // back as the previous text, and absent where a version was kept without one.
    void keepsVisibleTexts()
    {
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")), {3, 1 << 20, 1 << 22});
        // A null pointer gives a null visible text, meaning not known. An empty literal gives an
        // empty, non-null one: the page is known to show nothing.
        const auto seen = [](int minute, const char* text, const char* visible) {
            Version version = at(minute, QString::fromUtf8(text));
            version.visibleText = visible ? QString::fromUtf8(visible) : QString();
            return version;
        };
        // A first content without a visible text keeps nothing, with one it is kept alone.
        history.recordChange(pageA, std::nullopt, seen(0, "<p>0</p>", nullptr));
        QVERIFY(history.versions(pageA).isEmpty());
        history.recordChange(pageA, std::nullopt, seen(0, "<p>0</p>", "0"));
        QCOMPARE(history.versions(pageA), QList<Version>({seen(0, "<p>0</p>", "0")}));
        // The previous text as the cycle knows it has no visible text: the kept one stays.
        history.recordChange(pageA, seen(0, "<p>0</p>", nullptr), seen(1, "<p>1</p>", "1"));
        // A previous text not kept before comes in without one; empty visible texts are known.
        history.recordChange(pageA, seen(2, "<p>x</p>", nullptr), seen(3, "<p></p>", ""));
        // Four versions came in and the limit is three, so the first content has gone. The version
        // for "x" was put in from the previous side of the last change, with its own time.
        QCOMPARE(history.versions(pageA),
                 QList<Version>({seen(1, "<p>1</p>", "1"), seen(2, "<p>x</p>", nullptr),
                                 seen(3, "<p></p>", "")}));
        // Read by a fresh store, as the window and the command line do.
        QCOMPARE(VQChangeHistory(history.folder()).versions(pageA), history.versions(pageA));
    }

    // Files written before visible texts were kept read as they always did; records of later
    // kinds that this reader does not know are passed over.
    void readsOlderAndNewerFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("visible");
        // Builds a file with two versions and then the given records, listed as kind, content,
        // kind, content. An empty list gives a file that ends after the versions.
        const auto file = [](const QList<QByteArray>& records) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Fixes the encoding, so the bytes do not depend on the Qt the test is built with.
            out.setVersion(QDataStream::Qt_6_4);
            out << quint32(0x56514831) << quint32(1) << pageA.toUtf8() << quint32(2);
            out << qint64(1000) << QByteArray("one") << qint64(2000) << QByteArray("two");
            for (qsizetype i = 0; i + 1 < records.size(); i += 2)
                out << records[i].toUInt() << records[i + 1];
            // Each record is its kind and then a byte array that begins with its length. That
            // length lets a reader step over a kind it does not know.
            return bytes;
        };
        // One entry per version: a flag byte, 0 where no visible text is known, then the bytes.
        // The count in front lets the reader check it against the number of versions.
        const auto visibleRecord = [](const QList<QByteArray>& texts) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_4);
            out << quint32(texts.size());
            for (const QByteArray& text : texts)
                out << quint8(text.isNull() ? 0 : 1) << text;
            return bytes;
        };
        QTest::newRow("first format")
            << file({}) << QStringList{"one", "two"} << QStringList{QString(), QString()};
        QTest::newRow("visible texts")
            << file({"1", visibleRecord({QByteArray(), "Two"})}) << QStringList{"one", "two"}
            << QStringList{QString(), "Two"};
        QTest::newRow("an unknown record before them")
            << file({"77", "whatever", "1", visibleRecord({"One", "Two"})})
            << QStringList{"one", "two"} << QStringList{"One", "Two"};
        // One visible text for two versions leaves it open which one it belongs to, so the whole
        // record is ignored and not even the first version gets it.
        QTest::newRow("visible texts that do not fit the versions are not known")
            << file({"1", visibleRecord({"One"})}) << QStringList{"one", "two"}
            << QStringList{QString(), QString()};
    }
    void readsOlderAndNewerFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, visible);
        VQChangeHistory history(m_dir->filePath(QStringLiteral("History")));
        QVERIFY(QDir().mkpath(history.folder()));
        QFile file(history.folder() + QLatin1Char('/') +
                   VQChangeHistory::identifierForAddress(pageA) + QStringLiteral(".history"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QList<Version> versions = history.versions(pageA);
        // Also guards the indexing below: on a wrong number of versions the test returns here.
        QCOMPARE(textsOf(versions), texts);
        QStringList visibleTexts;
        for (const Version& version : versions)
            visibleTexts << version.visibleText;
        QCOMPARE(visibleTexts, visible);
        // QString compares null and empty as equal, so the list comparison above cannot tell a
        // text that is not known from an empty one.
        for (qsizetype i = 0; i < visible.size(); ++i)
            QCOMPARE(versions[i].visibleText.isNull(), visible[i].isNull());
    }

private:
    // Removes its folder and everything in it when replaced or destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

VQ_TEST_MAIN_CORE(TestVQChangeHistory)
#include "tst_VQChangeHistory.moc"

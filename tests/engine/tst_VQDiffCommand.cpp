// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// `vantquill --diff INDEX`, run on the real executable with this test's temporary home.

#include "engine/VQChangeHistory.h"
#include "engine/VQWatchersWorker.h"

#include "ChildProcess.h"
#include "ListFileFixtures.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using vqtest::appFolder;

namespace {

using vqtest::ProgramRun;
using Run = ProgramRun;

// Runs the program with the test's environment. It reads the watchers and the kept versions from
// the files that initTestCase() wrote.
Run vantquill(const QStringList& arguments)
{
    vqtest::ProgramRunOptions options;
    options.environment = vqtest::commandEnvironment();
    return vqtest::runVantquill(arguments, options);
}

} // namespace

// The watchers and their history are written once, in initTestCase(), and the tests only read
// them, so they do not depend on each other's order. Watcher 0 has three versions without visible
// text, watcher 1 has none, and watcher 2 has three versions with visible text. The expected
// outputs follow from exactly this data, so a change there means new numbers here.
class TestVQDiffCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        // Removes lists and versions left by an earlier run, which would shift the indexes and
        // version numbers.
        QDir(appFolder()).removeRecursively();
        {
            VQWatchersWorker worker;
            // Declared after the worker, so it is destroyed first and releases the lock while the
            // worker still exists.
            std::lock_guard guard(worker.lock());
            // A new worker already holds one watcher. With that one gone, A, B and C get the
            // indexes 0, 1 and 2.
            worker.removeWorkerAtIndex(0);
            worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://a.example/"),
                                                             QStringLiteral("A")),
                                 0);
            worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://b.example/"),
                                                             QStringLiteral("B")),
                                 1);
            worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://c.example/"),
                                                             QStringLiteral("C")),
                                 2);
        }
        // The times are given in UTC because the program prints them with a Z. Only the time and
        // the text are set, so these versions have no visible text.
        const auto at = [](int hour, const char* text) {
            return VQChangeHistory::Version{QDateTime(QDate(2026, 12, 18), QTime(hour, 0), Qt::UTC),
                                            QString::fromUtf8(text)};
        };
        VQChangeHistory history = VQChangeHistory::inApplicationFolder();
        // The second change starts from the version the first one ended with, same time and same
        // text. It is kept once, so the two calls leave three versions, not four.
        history.recordChange(QStringLiteral("http://a.example/"), at(9, "price 10 euro, sold"),
                             at(10, "price 12 euro"));
        history.recordChange(QStringLiteral("http://a.example/"), at(10, "price 12 euro"),
                             at(11, "price 12 euro <b>new</b>"));
        // Pages kept with their visible text: twenty lines, one of them changing.
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("line %1").arg(i);
        // Builds a version of the page in which only the tenth line differs, at index 9. Each call
        // changes a copy of the lines, so the versions do not affect each other.
        const auto page = [&](int hour, const QString& line10) {
            QStringList text = lines;
            text[9] = line10;
            VQChangeHistory::Version version = at(hour, "");
            // The HTML and the visible text are kept side by side. The HTML is all on one line,
            // while the visible text has a line for each paragraph, which is what allows the diff
            // to be folded by lines.
            version.text = QStringLiteral("<p>") + text.join(QStringLiteral("</p><p>"));
            version.visibleText = text.join(u'\n');
            return version;
        };
        // No earlier version is passed in these three calls, so each adds just the one page:
        // versions 1, 2 and 3, from 8, 9 and 12 o'clock.
        history.recordChange(QStringLiteral("http://c.example/"), std::nullopt,
                             page(8, QStringLiteral("line ten")));
        history.recordChange(QStringLiteral("http://c.example/"), std::nullopt,
                             page(9, QStringLiteral("line 10")));
        history.recordChange(QStringLiteral("http://c.example/"), std::nullopt,
                             page(12, QStringLiteral("line X")));
    }

    void printsVisibleTextFolded_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("latest change")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("2")}
            << QByteArray("--- 2026-12-18T09:00:00Z\n"
                          "+++ 2026-12-18T12:00:00Z\n"
                          "\xe2\x80\xa6 6 unchanged lines \xe2\x80\xa6\n"
                          "line 7\nline 8\nline 9\nline [-10-]{+X+}\nline 11\nline 12\nline 13\n"
                          "\xe2\x80\xa6 7 unchanged lines \xe2\x80\xa6\n");
        // Versions are numbered from 1, the oldest first. Comparing 1 with 3 passes over version
        // 2, so "ten" becomes "X" and the "10" between them does not show.
        QTest::newRow("two chosen versions")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("3")}
            << QByteArray("--- 2026-12-18T08:00:00Z\n"
                          "+++ 2026-12-18T12:00:00Z\n"
                          "\xe2\x80\xa6 6 unchanged lines \xe2\x80\xa6\n"
                          "line 7\nline 8\nline 9\nline [-ten-]{+X+}\nline 11\nline 12\n"
                          "line 13\n\xe2\x80\xa6 7 unchanged lines \xe2\x80\xa6\n");
        // Without a change there is nothing to show lines around, so all 20 lines fold into one.
        QTest::newRow("the same version twice")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("2"), QStringLiteral("2"),
                           QStringLiteral("2")}
            << QByteArray("--- 2026-12-18T09:00:00Z\n"
                          "+++ 2026-12-18T09:00:00Z\n"
                          "\xe2\x80\xa6 20 unchanged lines \xe2\x80\xa6\n");
        QTest::newRow("versions listed")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("2"),
                           QStringLiteral("--versions")}
            << QByteArray("1\t2026-12-18T08:00:00Z\t268\n"
                          "2\t2026-12-18T09:00:00Z\t267\n"
                          "3\t2026-12-18T12:00:00Z\t266\n");
        // The order of the two options does not matter. The sizes are the lengths of the texts
        // themselves: "price 12 euro" has 13 characters.
        QTest::newRow("versions of a page kept without visible texts")
            << QStringList{QStringLiteral("--versions"), QStringLiteral("--diff=0")}
            << QByteArray("1\t2026-12-18T09:00:00Z\t19\n"
                          "2\t2026-12-18T10:00:00Z\t13\n"
                          "3\t2026-12-18T11:00:00Z\t24\n");
        // An empty list of versions is a valid answer with exit code 0, whereas a diff of the same
        // watcher is refused in refusals().
        QTest::newRow("no versions kept")
            << QStringList{QStringLiteral("--diff=1"), QStringLiteral("--versions")}
            << QByteArray();
    }
    void printsVisibleTextFolded()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        const Run run = vantquill(arguments);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
    }

    // Watcher 0 has no visible text, so the kept text itself is compared and its tags show up in
    // the output. Only the last two of its three versions matter here.
    void printsTheLatestChange()
    {
        const Run run = vantquill({QStringLiteral("--diff"), QStringLiteral("0")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("--- 2026-12-18T10:00:00Z\n"
                                     "+++ 2026-12-18T11:00:00Z\n"
                                     "price 12 euro {+<b>new</b>+}\n"));
        // The index may also be attached to the option with an equals sign.
        QCOMPARE(vantquill({QStringLiteral("--diff=0")}).out, run.out);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("nothing kept")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("1")}
            << QByteArray("vantquill: no change of watcher 1 is kept yet\n");
        // Watcher indexes count from 0, so with three watchers 3 is the first one past the end.
        QTest::newRow("past the end")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("3")}
            << QByteArray("vantquill: there is no watcher 3 (see --list)\n");
        QTest::newRow("negative") << QStringList{QStringLiteral("--diff=-1")}
                                  << QByteArray("vantquill: there is no watcher -1 (see --list)\n");
        QTest::newRow("not a number")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("first")}
            << QByteArray("vantquill: --diff takes the index of a watcher (see --list)\n");
        QTest::newRow("a version past the end")
            << QStringList{QStringLiteral("--diff=2"), QStringLiteral("1"), QStringLiteral("4")}
            << QByteArray("vantquill: there is no version 4 of watcher 2 (see --diff 2 "
                          "--versions)\n");
        // Version numbers count from 1, unlike watcher indexes, so 0 is refused in the same way as
        // 4.
        QTest::newRow("version zero")
            << QStringList{QStringLiteral("--diff=2"), QStringLiteral("0"), QStringLiteral("1")}
            << QByteArray("vantquill: there is no version 0 of watcher 2 (see --diff 2 "
                          "--versions)\n");
        // A diff needs either no version number, for the latest change, or both ends.
        QTest::newRow("one version number")
            << QStringList{QStringLiteral("--diff=2"), QStringLiteral("1")}
            << QByteArray("vantquill: --diff takes a watcher's index and then none or two "
                          "version numbers (see --diff INDEX --versions)\n");
        QTest::newRow("versions with numbers")
            << QStringList{QStringLiteral("--diff=2"), QStringLiteral("--versions"),
                           QStringLiteral("1"), QStringLiteral("2")}
            << QByteArray("vantquill: --versions takes no version numbers\n");
        // --versions only modifies --diff. Alone it names no command, so the general message
        // appears. That message lists all commands, so a new command changes this text as well.
        QTest::newRow("versions alone")
            << QStringList{QStringLiteral("--versions")}
            << QByteArray("vantquill: give exactly one of --check, --list, --reduce, --diff, "
                          "--add-urls, --add-selection, --import, --export, --configure (see "
                          "--help)\n");
    }

    // Compares the whole error output, including its final newline, and requires that nothing was
    // printed on the standard output.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        const Run run = vantquill(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, error);
    }
};

VQ_TEST_MAIN_CORE(TestVQDiffCommand)
#include "tst_VQDiffCommand.moc"

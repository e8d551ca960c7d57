// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// `vantquill --diff INDEX`, run on the real executable with this test's temporary home.

#include "engine/VQChangeHistory.h"
#include "engine/VQWatchersWorker.h"

#include "ListFileFixtures.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using vqtest::appFolder;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run vantquill(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                  arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestVQDiffCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        QDir(appFolder()).removeRecursively();
        {
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            worker.removeWorkerAtIndex(0);
            worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://a.example/"),
                                                             QStringLiteral("A")),
                                 0);
            worker.insertWatcher(std::make_shared<VQWatcher>(QStringLiteral("http://b.example/"),
                                                             QStringLiteral("B")),
                                 1);
        }
        const auto at = [](int hour, const char* text) {
            return VQChangeHistory::Version{QDateTime(QDate(2026, 12, 18), QTime(hour, 0), Qt::UTC),
                                            QString::fromUtf8(text)};
        };
        VQChangeHistory history = VQChangeHistory::inApplicationFolder();
        history.recordChange(QStringLiteral("http://a.example/"), at(9, "price 10 euro, sold"),
                             at(10, "price 12 euro"));
        history.recordChange(QStringLiteral("http://a.example/"), at(10, "price 12 euro"),
                             at(11, "price 12 euro <b>new</b>"));
    }

    void printsTheLatestChange()
    {
        const Run run = vantquill({QStringLiteral("--diff"), QStringLiteral("0")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("--- 2026-12-18T10:00:00Z\n"
                                     "+++ 2026-12-18T11:00:00Z\n"
                                     "price 12 euro {+<b>new</b>+}\n"));
        QCOMPARE(vantquill({QStringLiteral("--diff=0")}).out, run.out);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("nothing kept")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("1")}
            << QByteArray("vantquill: no change of watcher 1 is kept yet\n");
        QTest::newRow("past the end")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("2")}
            << QByteArray("vantquill: there is no watcher 2 (see --list)\n");
        QTest::newRow("negative") << QStringList{QStringLiteral("--diff=-1")}
                                  << QByteArray("vantquill: there is no watcher -1 (see --list)\n");
        QTest::newRow("not a number")
            << QStringList{QStringLiteral("--diff"), QStringLiteral("first")}
            << QByteArray("vantquill: --diff takes the index of a watcher (see --list)\n");
    }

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

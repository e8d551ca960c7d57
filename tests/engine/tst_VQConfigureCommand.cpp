// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// --configure, the settings' column of --list --long, --check against paused and not yet due
// watchers, and --reduce with a region and ignore patterns, run on the real executable with
// this test's temporary home.

#include "engine/VQWatchersWorker.h"

#include "ChildProcess.h"
#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

using Run = vqtest::ProgramRun;

// Runs one command in a process of its own and returns its exit code and output. What one call
// leaves for the next is therefore in the files under the test's home, not in memory. Entries of
// extraEnvironment have the form NAME=value.
Run vantquill(const QStringList& arguments, const QStringList& extraEnvironment = {})
{
    vqtest::ProgramRunOptions options;
    // No session bus and no display: the commands work on the file alone.
    options.environment = vqtest::commandEnvironment();
    // Splits at the first equals sign only: section 0 is the name and everything from section 1 on
    // is the value, so a value may contain further equals signs.
    for (const QString& entry : extraEnvironment)
        options.environment.insert(entry.section(QLatin1Char('='), 0, 0),
                                   entry.section(QLatin1Char('='), 1));
    // A proxy set on the machine would come between the program and the test server. The removal
    // runs after the extra entries are added, so a proxy variable passed in extraEnvironment is
    // dropped too.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        options.environment.remove(QString::fromLatin1(name));
    return vqtest::runVantquill(arguments, options);
}

// Gives the page two parts that change independently: the counter stands outside the element that
// #price selects, the price inside it, followed by the " EUR" that the ignore pattern removes.
QByteArray shopPage(const char* counter, const char* price)
{
    // The first piece has to be a QByteArray: adding a const char* to a bare string literal would
    // not compile.
    return QByteArray("<html><body><p id=\"counter\">Visitors: ") + counter +
           "</p><span id=\"price\">" + price + " EUR</span></body></html>";
}

// The last column of --list --long for each watcher.
QList<QByteArray> settingsColumn()
{
    // Collects one entry per row, in the order listed, so entry 0 belongs to watcher 0. If the
    // command prints nothing the list stays empty, and a comparison with two expected entries
    // fails.
    QList<QByteArray> column;
    const Run listed = vantquill({QStringLiteral("--list"), QStringLiteral("--long")});
    // The output ends in a newline, so split() yields an empty last piece, which is skipped.
    // value(7) is the eighth field and gives an empty array when a row has fewer fields, where
    // at(7) would assert.
    for (const QByteArray& row : listed.out.split('\n'))
        if (!row.isEmpty())
            column.append(row.split('\t').value(7));
    return column;
}

} // namespace

// Each test starts from the list that init() saves: Shop is watcher 0 and News is watcher 1, both
// already checked once. The tests then alternate between changing what the server answers and
// running the program, so the order of steps within a test matters: a check that reports a change
// also makes the new page the base for the next check.
class TestVQConfigureCommand : public QObject
{
    Q_OBJECT

private:
    // One server serves all tests. init() sets /shop and /news again, so a page changed by one
    // test does not reach the next.
    TestHttpServer m_server;

    QString url(const char* path) const { return m_server.url(QString::fromLatin1(path)); }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, so running the test by hand
        // without the variable gives no failures.
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        QVERIFY(QFileInfo(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"))
                    .isExecutable());
    }

    // Runs before every test function and also before every data row, so each row of
    // refusedChanges() gets a list of its own.
    void init()
    {
        // Has to come before the worker is made, so that it does not start from the list an
        // earlier test saved.
        QFile::remove(vqtest::watchersPath());
        VQWatchersWorker worker;
        {
            // The list is changed only while this lock is held. The inner scope ends before
            // save(), so the lock is released by then.
            const std::lock_guard guard(worker.lock());
            // Removes whatever the new worker starts with, so that the two insertions below get
            // exactly the indexes 0 and 1 that the commands name.
            while (worker.watchersCount() > 0)
                worker.removeWorkerAtIndex(0);
            worker.insertWatcher(std::make_shared<VQWatcher>(url("/shop"), QStringLiteral("Shop")),
                                 0);
            worker.insertWatcher(std::make_shared<VQWatcher>(url("/news"), QStringLiteral("News")),
                                 1);
        }
        // The program is another process and sees the watchers only through the saved file, so
        // this must succeed before the first command runs.
        QVERIFY(worker.save());
        m_server.setRoute("/shop", HttpResponse::html(shopPage("1", "10")));
        m_server.setRoute("/news", HttpResponse::html("<p>news one</p>"));
        // Gives both watchers a first page to compare with. Without this check, a later one would
        // have no base against which to report a change.
        QCOMPARE(vantquill({QStringLiteral("--check")}).exitCode, 0);
    }

    void configuredWatchersAreCheckedTheirWay()
    {
        const QByteArray shopLine = "Shop\t" + url("/shop").toUtf8() + '\n';
        const QByteArray newsLine = "News\t" + url("/news").toUtf8() + '\n';

        // Plain, so that the digits of the price count (site-aware, the preference, drops them).
        Run run = vantquill(
            {"--configure", "0", "--mechanism", "2", "--region", "#price", "--ignore", " EUR"});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray("Watcher 0: mechanism 2, region #price, 1 ignored\n"));
        // News has no settings of its own, so its column is empty.
        QCOMPARE(settingsColumn(),
                 (QList<QByteArray>{"mechanism 2, region #price, 1 ignored", ""}));

        // The first check with the region keeps its text as the base; then the counter
        // outside the region changes nothing, the price inside it does.
        QCOMPARE(vantquill({"--check"}).out, QByteArray());
        // Only the counter moves, from 1 to 2. The price stays at 10, so the text of the region is
        // the same as the base.
        m_server.setRoute("/shop", HttpResponse::html(shopPage("2", "10")));
        QCOMPARE(vantquill({"--check"}).out, QByteArray());
        // The price goes from 10 to 11 inside the region. The counter changes as well, but the
        // report is due to the price alone, as the step before showed.
        m_server.setRoute("/shop", HttpResponse::html(shopPage("3", "11")));
        QCOMPARE(vantquill({"--check"}).out, shopLine);

        // Paused: --check passes it over, --check --all does not.
        QCOMPARE(vantquill({"--configure", "1", "--pause"}).out, QByteArray("Watcher 1: paused\n"));
        m_server.setRoute("/news", HttpResponse::html("<p>news two</p>"));
        // Forgets the requests of the earlier checks, which did fetch /news, so that the test
        // below looks at the next check only.
        m_server.clearRequests();
        QCOMPARE(vantquill({"--check"}).out, QByteArray());
        // Empty output alone could also mean that a change was fetched and missed. The request
        // list proves that the paused page was not fetched at all.
        QVERIFY(!m_server.requestedTargets().contains("/news"));
        // Shop is checked here too but still serves price 11, its current base, so News is the
        // only line.
        QCOMPARE(vantquill({"--check", "--all"}).out, newsLine);

        // A period of its own: not checked again before it passed.
        QCOMPARE(vantquill({"--configure", "0", "--every", "60"}).exitCode, 0);
        // Shop was checked a moment ago, so with a period of 60 it is not due. The price 12 goes
        // unnoticed by --check and is found by --check --all, which does not wait for the period.
        // From then on 12 is the base.
        m_server.setRoute("/shop", HttpResponse::html(shopPage("3", "12")));
        QCOMPARE(vantquill({"--check"}).out, QByteArray());
        QCOMPARE(vantquill({"--check", "--all"}).out, shopLine);

        // A trigger: a change marks only once the text appears.
        QCOMPARE(vantquill({"--configure", "0", "--every", "default", "--trigger", "13"}).out,
                 QByteArray("Watcher 0: mechanism 2, region #price, 1 ignored, trigger +13\n"));
        // The command above also put the period back with --every default. Otherwise the two
        // checks that follow would not be due and would print nothing whatever the trigger did.
        m_server.setRoute("/shop", HttpResponse::html(shopPage("3", "14")));
        QCOMPARE(vantquill({"--check"}).out, QByteArray());
        // 14 differed from 12 but did not contain the trigger text, so nothing was reported. Now
        // 13 appears in the region and the change counts.
        m_server.setRoute("/shop", HttpResponse::html(shopPage("3", "13")));
        QCOMPARE(vantquill({"--check"}).out, shopLine);

        // Everything back to the preferences.
        run = vantquill({"--configure", "0", "--mechanism", "default", "--region", "none",
                         "--no-ignore", "--no-trigger"});
        // With no setting left, the answer is a sentence of its own instead of an empty list of
        // settings. The period was already back at its default from the trigger step.
        QCOMPARE(run.out, QByteArray("Watcher 0 is checked as the preferences say\n"));
        QCOMPARE(vantquill({"--configure", "1", "--resume"}).exitCode, 0);
        // News is empty as well because --resume took away "paused", the only setting it had.
        QCOMPARE(settingsColumn(), (QList<QByteArray>{"", ""}));
    }

    // The error column holds a part of the expected message, not all of it. Where two options
    // exclude each other the part is just "not both", which fits either pair.
    void refusedChanges_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("no such watcher")
            << QStringList{"--configure", "9", "--pause"} << QByteArray("there is no watcher 9");
        QTest::newRow("not an index") << QStringList{"--configure", "first", "--pause"}
                                      << QByteArray("--configure takes the index");
        QTest::newRow("nothing to change")
            << QStringList{"--configure", "0"} << QByteArray("needs a setting to change");
        QTest::newRow("unsupported selector")
            << QStringList{"--configure", "0", "--region", "li:first-child"}
            << QByteArray("pseudo-classes");
        // The slashes mark the pattern as a regular expression, and the parenthesis in it is never
        // closed. The pattern " EUR" in the other tests has no slashes and is taken as plain text.
        QTest::newRow("invalid expression") << QStringList{"--configure", "0", "--ignore", "/(/"}
                                            << QByteArray("is no valid regular expression");
        // 3 is the first value past the range 0 to 2.
        QTest::newRow("mechanism out of range")
            << QStringList{"--configure", "0", "--mechanism", "3"}
            << QByteArray("--mechanism takes 0, 1, 2 or default");
        QTest::newRow("no period")
            << QStringList{"--configure", "0", "--every", "0"} << QByteArray("--every takes 1 to");
        QTest::newRow("pause and resume")
            << QStringList{"--configure", "0", "--pause", "--resume"} << QByteArray("not both");
        QTest::newRow("trigger-gone alone") << QStringList{"--configure", "0", "--trigger-gone"}
                                            << QByteArray("--trigger-gone goes with --trigger");
        QTest::newRow("pause without configure")
            << QStringList{"--list", "--pause"} << QByteArray("--pause goes with --configure");
        QTest::newRow("render and no-render")
            << QStringList{"--configure", "0", "--render", "--no-render"} << QByteArray("not both");
        QTest::newRow("no-render without configure")
            << QStringList{"--list", "--no-render"}
            << QByteArray("--no-render goes with --configure");
        QTest::newRow("render without configure or reduce")
            << QStringList{"--list", "--render"}
            << QByteArray("--render goes with --configure or --reduce");
        // --check is a valid command by itself, so the refusal comes from the combination with
        // --region.
        QTest::newRow("region without configure or reduce")
            << QStringList{"--check", "--region", "#a"}
            << QByteArray("--region goes with --configure or --reduce");
    }

    // A refused command must exit with 1, explain itself on the error output and leave the list
    // file as it was, byte for byte.
    void refusedChanges()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        // Read after init() has saved and checked the list, so any later difference comes from the
        // refused command.
        const QByteArray before = vqtest::readFile(vqtest::watchersPath());
        const Run run = vantquill(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("vantquill: ") && run.err.contains(error), run.err.constData());
        QCOMPARE(vqtest::readFile(vqtest::watchersPath()), before);
    }

    // A page whose text only its script writes: --reduce shows it only with --render, and a
    // watcher set to render sees a change of the data the script reads. Without the web
    // engine's helper program the rendered watcher fails with that reason; the other works.
    void renderedWatchersSeeWhatScriptsWrite()
    {
        // The served text says "loading…" until the script has fetched /price.json. The source
        // holds 'Price ' and the number apart, so "Price 10" can appear only if the script ran.
        m_server.setRoute("/shop",
                          HttpResponse::html("<html><body><p id=\"price\">loading…</p><script>"
                                             "fetch('/price.json').then(r => r.json()).then(d "
                                             "=> { document.getElementById('price')."
                                             "textContent = 'Price ' + d.price; });"
                                             "</script></body></html>"));
        m_server.setRoute("/price.json", HttpResponse::html("{\"price\": 10}", "application/json"));

        Run run = vantquill({"--reduce", url("/shop"), "--mechanism", "2"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.out.contains("Price 10"));
        run = vantquill({"--reduce", "--render", url("/shop"), "--mechanism", "2"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("<p id=\"price\">Price 10</p>"), run.out.constData());

        run = vantquill({"--configure", "0", "--render", "--mechanism", "2"});
        QCOMPARE(run.out, QByteArray("Watcher 0: mechanism 2, rendered\n"));
        QCOMPARE(settingsColumn(), (QList<QByteArray>{"mechanism 2, rendered", ""}));
        // Makes the rendered page with price 10 the base. The page that init() checked was a
        // different one, so only the exit code is compared here.
        QCOMPARE(vantquill({"--check"}).exitCode, 0);
        // The bytes served for /shop stay the same and only the data behind the script changes. A
        // report for Shop therefore proves that the check compares the rendered page.
        m_server.setRoute("/price.json", HttpResponse::html("{\"price\": 11}", "application/json"));
        QCOMPARE(vantquill({"--check"}).out, "Shop\t" + url("/shop").toUtf8() + '\n');

        // Gives News a change to report, to show that one watcher's failure does not stop the
        // other.
        m_server.setRoute("/news", HttpResponse::html("<p>news two</p>"));
        // The variable tells Qt WebEngine where its helper program is. The path does not exist, so
        // rendering cannot start in this one run.
        run = vantquill({"--check"},
                        {QStringLiteral("QTWEBENGINE_PROCESS_PATH=/nonexistent/helper")});
        // 3 stands for a check in which a watcher failed, unlike the 1 of a refused command. The
        // change found is still on the standard output, while the failed watcher's name, address
        // and reason go to the error output, separated by tabs.
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, "News\t" + url("/news").toUtf8() + '\n');
        QVERIFY2(run.err.contains("Shop\t" + url("/shop").toUtf8() +
                                  "\tthe page could not be rendered: Qt WebEngine cannot start"),
                 run.err.constData());

        QCOMPARE(vantquill({"--configure", "0", "--no-render", "--mechanism", "default"}).out,
                 QByteArray("Watcher 0 is checked as the preferences say\n"));
    }

    // --reduce takes the address and the rules from its arguments. The region cuts the page down
    // to the span, and the ignore pattern then turns "10 EUR" into "10". The output is compared
    // whole, so no newline may follow it.
    void reducePreviewsTheRules()
    {
        Run run = vantquill({"--reduce", url("/shop"), "--mechanism", "2", "--region", "#price",
                             "--ignore", " EUR"});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray("<span id=\"price\">10</span>"));

        // shopPage() has no element with this id. The result is an error with exit code 1, so an
        // empty output is not mistaken for an empty region.
        run = vantquill({"--reduce", url("/shop"), "--region", "#missing"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 "vantquill: the region matched nothing in " + url("/shop").toUtf8() + '\n');
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included here, after the class.
VQ_TEST_MAIN_CORE(TestVQConfigureCommand)
#include "tst_VQConfigureCommand.moc"

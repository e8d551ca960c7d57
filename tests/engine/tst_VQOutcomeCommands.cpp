// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --check's failure report, --list --long, --reduce's reason, --import and --export, run on
// the real executable with this test's temporary home.

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "platform/PreferencesStore.h"

#include "ChildProcess.h"
#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

namespace {

using vqtest::ProgramRun;
using Run = ProgramRun;

// Runs the built program as a child process and hands back its exit code and its two output
// streams. The child sees only what is already on disk, so lists and preferences must be saved
// before the call. An empty language leaves the locale as commandEnvironment() set it, and input
// is what the command reads from its standard input.
Run vantquill(const QStringList& arguments, const QString& language = {},
              const QByteArray& input = {})
{
    vqtest::ProgramRunOptions options;
    // No session bus and no display: the commands must work on the file alone.
    options.environment = vqtest::commandEnvironment();
    QProcessEnvironment& env = options.environment;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value left in the environment would
    // beat the language asked for here. With "de" the child gets LANGUAGE=de and LANG=de.UTF-8.
    if (!language.isEmpty()) {
        env.insert(QStringLiteral("LANGUAGE"), language);
        env.insert(QStringLiteral("LANG"), language + QStringLiteral(".UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
    }
    // The test server listens on this machine. A proxy taken from the developer's environment
    // would get the requests instead, and would also change the reasons reported for unknown hosts
    // and refused connections. Both spellings go, because environment names are case-sensitive on
    // Unix.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        env.remove(QString::fromLatin1(name));
    options.input = input;
    return vqtest::runVantquill(arguments, options);
}

// The stored list holds exactly these watchers (address, title).
void storeList(const QList<QPair<QString, QString>>& watchers)
{
    // The file of an earlier test goes first, and the loop below then empties whatever the worker
    // still holds, so no watcher or outcome carries over.
    QFile::remove(vqtest::watchersPath());
    VQWatchersWorker worker;
    {
        // The list is changed only under the worker's lock. The inner block ends the guard before
        // save() is called.
        const std::lock_guard guard(worker.lock());
        while (worker.watchersCount() > 0)
            worker.removeWorkerAtIndex(0);
        // Inserting at the current count appends, so the stored order is the order of the
        // argument. The tests rely on this when they address rows by index.
        for (const auto& [url, title] : watchers)
            worker.insertWatcher(std::make_shared<VQWatcher>(url, title), worker.watchersCount());
    }
    // Without this the child process would not see the list, since the worker lives only in the
    // test's memory.
    worker.save();
}

// Writes the file anew, replacing one of the same name, and returns its full path, or a null
// string when it cannot be opened or written whole. The file is closed on return, so a command
// started afterwards reads all the data.
QString writeHomeFile(const QString& name, const QByteArray& data)
{
    const QString path = QDir::home().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

// Splits output into lines without counting the final line break as one more: "a\nb\n" gives two
// lines and empty output gives none. Only one empty piece is dropped, so a blank line at the end
// of the output still counts and a test on the number of lines notices it.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

// Each test stores a known list, starts the program once or several times, and compares exit
// codes, output and files byte for byte. State passes between those runs only through the files in
// the temporary home, as it would for a user. Tests that need a list call storeList() themselves,
// so they do not depend on one another's watchers. The web server is shared by all of them.
class TestVQOutcomeCommands : public QObject
{
    Q_OBJECT

private:
    // Routes stay set for the whole run. A test that changes a route or reads the request counters
    // must use paths of its own or clear the counters first.
    TestHttpServer m_server;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests of the class, so running the binary by hand
        // without the variable gives a skip and not a row of failures.
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        // A missing executable fails once here, before the tests that would all fail for the same
        // reason.
        QVERIFY(QFileInfo(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"))
                    .isExecutable());
        m_server.setRoute("/fine", HttpResponse::html("<p>fine</p>"));
        m_server.setRoute("/gone", HttpResponse::error(404));
        m_server.setRoute("/broken", HttpResponse::error(500));
    }

    void checkReportsFailuresAndExitsThree()
    {
        // One page that loads, one HTTP error and one name that cannot resolve, since .invalid is
        // a reserved top-level domain. The tab in the second title is deliberate: columns are
        // separated by tabs, so the report must print "Gone page" with a blank.
        storeList({{m_server.url(QStringLiteral("/fine")), QStringLiteral("Fine")},
                   {m_server.url(QStringLiteral("/gone")), QStringLiteral("Gone\tpage")},
                   {QStringLiteral("http://no-such-host.vantquill-test.invalid/"),
                    QStringLiteral("Typo")}});
        const Run run = vantquill({QStringLiteral("--check")});
        // Exit code 3 stands for failed pages even though one page loaded. Bad arguments and
        // failed commands give 1 in the tests below.
        QCOMPARE(run.exitCode, 3);
        // Pages with news go to standard output and failures to standard error, so a script can
        // read one without filtering out the other.
        QCOMPARE(run.out, "Fine\t" + m_server.url(QStringLiteral("/fine")).toUtf8() + '\n');
        QCOMPARE(
            lines(run.err),
            QList<QByteArray>({"Gone page\t" + m_server.url(QStringLiteral("/gone")).toUtf8() +
                                   "\tHTTP status 404 Not Found",
                               "Typo\thttp://no-such-host.vantquill-test.invalid/\tname not found: "
                               "no-such-host.vantquill-test.invalid"}));

        // A new process prints the outcomes, so this also shows that --check stored them in the
        // file.
        const Run listed = vantquill({QStringLiteral("--list"), QStringLiteral("--long")});
        QCOMPARE(listed.exitCode, 0);
        const QList<QByteArray> rows = lines(listed.out);
        QCOMPARE(rows.size(), 3);
        // Splitting keeps empty fields, so the empty last column still counts towards the eight.
        const QList<QByteArray> fine = rows[0].split('\t');
        QCOMPARE(fine.size(), 8);
        QVERIFY(QDateTime::fromString(QString::fromLatin1(fine[5]), Qt::ISODate).isValid());
        QCOMPARE(fine[6], "First content");
        QCOMPARE(fine[7], ""); // no settings of its own
        // value(6) gives an empty array for a row that is too short, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(rows[1].split('\t').value(6), "Failed: HTTP status 404 Not Found");

        // --list itself keeps its five columns.
        const Run plain = vantquill({QStringLiteral("--list")});
        for (const QByteArray& row : lines(plain.out))
            QCOMPARE(row.split('\t').size(), 5);

        // A second check: the fine page is unchanged now.
        storeList({{m_server.url(QStringLiteral("/fine")), QStringLiteral("Fine")}});
        // Two runs are needed: the first has no earlier content to compare with, and only the
        // second can find the page unchanged. Neither outcome is a failure, so both exit with 0.
        QCOMPARE(vantquill({QStringLiteral("--check")}).exitCode, 0);
        QCOMPARE(vantquill({QStringLiteral("--check")}).exitCode, 0);
        QVERIFY(vantquill({QStringLiteral("--list"), QStringLiteral("--long")})
                    .out.endsWith("\tUnchanged\t\n"));
    }

    // What scripts read (the outcome column of --list --long, the reasons of --check's failure
    // lines) is the documented English in every language; the messages for people are not.
    void machineWordsAreEnglishInEveryLanguage_data()
    {
        // The translated message is the control: it shows that the child really ran in that
        // language.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("translatedMessage");
        QTest::newRow("en") << "en" << QByteArray("Added 1 watcher");
        QTest::newRow("de") << "de" << QByteArray("1 Wächter hinzugefügt");
        QTest::newRow("fr") << "fr" << QByteArray("1 page surveillée ajoutée");
    }

    // Two checks with a changed page in between bring out four outcomes: first content, unchanged,
    // changed and failed, the last with two different reasons. Each must read the same in every
    // language row.
    void machineWordsAreEnglishInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, translatedMessage);
        // The server outlives the row, so each language gets a path of its own, such as
        // "/moving-de".
        const QString moving = QStringLiteral("/moving-") + language;
        m_server.setRoute(moving.toUtf8(), HttpResponse::html("<p>first</p>"));
        // Listening makes the system pick a free port, and closing the socket leaves a port where
        // connections are refused. The port must be read before close(), because serverPort() is 0
        // once the server no longer listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
        const QString fine = m_server.url(QStringLiteral("/fine"));
        const QString gone = m_server.url(QStringLiteral("/gone"));
        storeList({{fine, QStringLiteral("Steady")},
                   {m_server.url(moving), QStringLiteral("Moving")},
                   {gone, QStringLiteral("Gone")},
                   {refused, QStringLiteral("Refused")}});
        // Both checks are compared with this list, so a failure has to be reported again on the
        // second run, not only when it is new.
        const QList<QByteArray> failures{"Gone\t" + gone.toUtf8() + "\tHTTP status 404 Not Found",
                                         "Refused\t" + refused.toUtf8() + "\tconnection refused"};

        const Run first = vantquill({QStringLiteral("--check")}, language);
        QCOMPARE(first.exitCode, 3);
        QCOMPARE(lines(first.err), failures);
        const QList<QByteArray> firstRows =
            lines(vantquill({QStringLiteral("--list"), QStringLiteral("--long")}, language).out);
        QCOMPARE(firstRows.size(), 4);
        QCOMPARE(firstRows[0].split('\t').value(6), "First content");

        // Replacing the route between the runs is what turns this one page into "Changed" while
        // "/fine" stays as it was.
        m_server.setRoute(moving.toUtf8(), HttpResponse::html("<p>second</p>"));
        const Run second = vantquill({QStringLiteral("--check")}, language);
        QCOMPARE(lines(second.err), failures);
        QList<QByteArray> outcomes;
        for (const QByteArray& row :
             lines(vantquill({QStringLiteral("--list"), QStringLiteral("--long")}, language).out))
            outcomes << row.split('\t').value(6);
        QCOMPARE(outcomes,
                 (QList<QByteArray>{"Unchanged", "Changed", "Failed: HTTP status 404 Not Found",
                                    "Failed: connection refused"}));

        // The same run speaks the language to people.
        const QByteArray added =
            vantquill({QStringLiteral("--add-urls")}, language, "http://added.example/\n").out;
        // This comes last because --add-urls puts a fifth watcher into the list, which would upset
        // the row comparisons above.
        QCOMPARE(added, translatedMessage + '\n');
    }

    // --check fetches as many pages at once as the preference says, one per host at a time.
    void checkFetchesAtOnceAsThePreferenceSays_data()
    {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<int>("mostAtOnce");
        // Zero means that the preference is left unset, which must give one request at a time.
        QTest::newRow("never set: one after another") << 0 << 1;
        // Four are allowed, but each host takes one at a time and there are two hosts, so no more
        // than two requests can overlap.
        QTest::newRow("four at once, two hosts") << 4 << 2;
    }

    void checkFetchesAtOnceAsThePreferenceSays()
    {
        QFETCH(int, atOnce);
        QFETCH(int, mostAtOnce);
        // The key is cleared first so that the row for an unset preference tests the default and
        // not a leftover value.
        platform::PreferencesStore::removeKey(VQPreferences::SimultaneousChecksKey);
        if (atOnce > 0)
            VQPreferences::setSimultaneousChecksPref(atOnce);
        // The preference must reach the disk before the child starts, as the child reads it in its
        // own process.
        platform::PreferencesStore::synchronize();
        QList<QPair<QString, QString>> watchers;
        for (int i = 0; i < 6; ++i) {
            const QString path = QStringLiteral("/slow%1").arg(i);
            HttpResponse response = HttpResponse::html("slow");
            // The delay keeps each request open long enough for others to overlap with it. With
            // instant answers the highest count could stay at 1 even when pages are fetched side
            // by side.
            response.delayMs = 100;
            m_server.setRoute(path.toLatin1(), response);
            // Two hosts on this machine: the loopback address and its name.
            QString address = m_server.url(path);
            // Odd pages use the name and even ones the address, three each, so one server counts
            // as two hosts.
            if (i % 2)
                address.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
            watchers.append({address, QStringLiteral("Slow %1").arg(i)});
        }
        storeList(watchers);
        // Drops the counts of earlier tests, so the figures below belong to this check alone.
        m_server.clearRequests();
        const Run run = vantquill({QStringLiteral("--check")});
        // The preference is removed before the first comparison, because a failed QCOMPARE leaves
        // the function at once and the key would then affect later tests.
        platform::PreferencesStore::removeKey(VQPreferences::SimultaneousChecksKey);
        platform::PreferencesStore::synchronize();
        QCOMPARE(run.exitCode, 0);
        // The report lists the pages in list order.
        QCOMPARE(lines(run.out).size(), 6);
        // Pages may finish in another order when two hosts are fetched side by side, and the
        // report must not show that.
        for (int i = 0; i < 6; ++i)
            QVERIFY(lines(run.out).at(i).startsWith(QStringLiteral("Slow %1\t").arg(i).toUtf8()));
        // Six requests for six pages: none is fetched twice and none is left out.
        QCOMPARE(m_server.requestCount(), 6);
        QCOMPARE(m_server.maxConcurrentRequestsPerHost(), 1);
        QCOMPARE(m_server.maxConcurrentRequests(), mostAtOnce);
    }

    // The whole message is compared, program name and line break included. A page that cannot be
    // fetched gives 1 here, not the 3 of --check.
    void reduceNamesTheReason()
    {
        const Run run =
            vantquill({QStringLiteral("--reduce"), m_server.url(QStringLiteral("/broken"))});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "vantquill: cannot fetch " +
                              m_server.url(QStringLiteral("/broken")).toUtf8() +
                              ": HTTP status 500 Internal Server Error\n");
    }

    void importThenExport()
    {
        storeList({{QStringLiteral("http://a.example/"), QStringLiteral("A")}});
        // Three YAML documents: an address already in the list, a new one, and a job with a
        // command and no address. Only the second may add a watcher, hence "Added 1 watcher".
        const QString jobs = writeHomeFile(
            QStringLiteral("urls.yaml"),
            "name: A again\nurl: http://a.example/\n---\nname: B\nurl: http://b.example/\n---\n"
            "command: uptime\n");
        const Run imported = vantquill({QStringLiteral("--import"), jobs});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.out.startsWith("Added 1 watcher"), imported.out.constData());

        const Run exported = vantquill({QStringLiteral("--export"), QStringLiteral("-"),
                                        QStringLiteral("--format"), QStringLiteral("text")});
        QCOMPARE(exported.exitCode, 0);
        // "-" sends the export to standard output. The first address appears once, so importing it
        // again under another title made no duplicate.
        QCOMPARE(exported.out, "http://a.example/\nhttp://b.example/\n");

        const QString opml = QDir::home().filePath(QStringLiteral("list.opml"));
        QCOMPARE(vantquill({QStringLiteral("--export"), opml, QStringLiteral("--format"),
                            QStringLiteral("opml")})
                     .exitCode,
                 0);
        QVERIFY(vqtest::readFile(opml).contains("<outline text=\"B\" title=\"B\" type=\"link\" "
                                                "url=\"http://b.example/\"/>"));
    }

    // Without --format the file's name decides, and the line says which format was written.
    void exportTakesTheFormatOfTheName_data()
    {
        QTest::addColumn<QString>("name");
        // Extra arguments for the command line. An empty list leaves the choice of format to the
        // name.
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<QByteArray>("starts");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("opml") << "list.opml" << QStringList() << QByteArray("<?xml")
                              << QByteArray("as OPML outline");
        QTest::newRow("yaml") << "urls.yaml" << QStringList() << QByteArray("name: \"A\"")
                              << QByteArray("as urlwatch job list");
        QTest::newRow("yml, format agreeing")
            << "urls.yml" << QStringList{"--format", "urlwatch"} << QByteArray("name: \"A\"")
            << QByteArray("as urlwatch job list");
        // The ending counts regardless of case.
        QTest::newRow("txt") << "urls.TXT" << QStringList() << QByteArray("http://a.example/\n")
                             << QByteArray("as addresses, one a line");
        QTest::newRow("other name, format given")
            << "urls.list" << QStringList{"--format", "text"} << QByteArray("http://a.example/\n")
            << QByteArray("as addresses, one a line");
    }

    void exportTakesTheFormatOfTheName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, format);
        QFETCH(QByteArray, starts);
        QFETCH(QByteArray, said);
        storeList({{QStringLiteral("http://a.example/"), QStringLiteral("A")}});
        const QString path = QDir::home().filePath(name);
        // The file may be left from another test, as importThenExport() also writes list.opml, and
        // old content must not pass for this export.
        QFile::remove(path);
        const Run run = vantquill(QStringList{QStringLiteral("--export"), path} + format);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(said), run.out.constData());
        QVERIFY2(vqtest::readFile(path).startsWith(starts), vqtest::readFile(path).constData());
    }

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("format");
        QTest::newRow("cut-off opml")
            << QByteArray("<opml><body><outline url=\"http://c.example/\"")
            << QStringLiteral("opml");
        QTest::newRow("yaml that is no job list")
            << QByteArray("- http://c.example/\n") << QStringLiteral("urlwatch");
        // The explicit length keeps the two NUL bytes, where a plain C string would end before
        // them: 17 characters of address, the line break and 2 NULs make 20. The valid first line
        // must not be imported either.
        QTest::newRow("binary as text")
            << QByteArray("http://c.example/\n\0\0", 20) << QStringLiteral("text");
    }

    // An import is all or nothing. Each input holds an address that a lenient reader could pick
    // up, so the list file is compared byte for byte with its state before the command.
    void badInputChangesNothing()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, format);
        storeList({{QStringLiteral("http://a.example/"), QStringLiteral("A")}});
        const QByteArray before = vqtest::readFile(vqtest::watchersPath());
        const QString path = writeHomeFile(QStringLiteral("bad-input"), data);
        const Run run =
            vantquill({QStringLiteral("--import"), path, QStringLiteral("--format"), format});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(lines(run.err).size(), 1);
        QVERIFY2(run.err.startsWith("vantquill: cannot import "), run.err.constData());
        QCOMPARE(vqtest::readFile(vqtest::watchersPath()), before);
    }

    void optionsThatDoNotGoTogether_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Standard output has no file name to take a format from.
        QTest::newRow("export without format") << QStringList{"--export", "-"};
        QTest::newRow("export to a name of no known format") << QStringList{"--export", "list.xml"};
        QTest::newRow("export with a format the name contradicts")
            << QStringList{"--export", "list.opml", "--format", "text"};
        QTest::newRow("unknown format") << QStringList{"--export", "-", "--format", "csv"};
        QTest::newRow("format alone") << QStringList{"--list", "--format", "text"};
        QTest::newRow("long without list") << QStringList{"--check", "--long"};
    }

    // Each combination must end with exit code 1 and exactly one line on standard error, so an
    // extra warning or a usage text would fail the test.
    void optionsThatDoNotGoTogether()
    {
        QFETCH(QStringList, arguments);
        const Run run = vantquill(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(lines(run.err).size(), 1);
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header.
VQ_TEST_MAIN_CORE(TestVQOutcomeCommands)
#include "tst_VQOutcomeCommands.moc"

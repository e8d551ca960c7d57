// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --list and --add-urls, run on the real executable with this test's temporary home.

#include "engine/VQWatchersWorker.h"

#include "ChildProcess.h"
#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>

#include <memory>
#include <vector>

#include <QTemporaryDir>

#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using vqtest::appFolder;
using vqtest::readFile;
using vqtest::watchersPath;

namespace {

using vqtest::ProgramRun;
using Run = ProgramRun;

// A pseudo-terminal in raw mode (no line-ending translation) for a child's standard output.
class Terminal
{
public:
    // Opens the master side, then the slave side, and sets raw mode. A step that fails ends the
    // constructor with m_ready still false. grantpt() and unlockpt() have to come before the slave
    // is opened, and O_NOCTTY keeps the terminal from becoming the controlling one of the test
    // process.
    Terminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open, so that what the child wrote stays readable after it ends.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        // The current settings are read first, because cfmakeraw() changes flags in an existing
        // mode and does not fill in a whole one.
        termios mode{};
        if (m_slave < 0 || ::tcgetattr(m_slave, &mode) != 0)
            return;
        ::cfmakeraw(&mode);
        // Set last, so ready() is true only when every step before it worked.
        m_ready = ::tcsetattr(m_slave, TCSANOW, &mode) == 0;
    }
    // A descriptor still at -1 was never opened; this also tidies up after a constructor that
    // stopped halfway.
    ~Terminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    // To be asked before the terminal is handed to a run: path() may be empty, or name a terminal
    // that is not in raw mode, when this is false.
    bool ready() const { return m_ready; }
    QString path() const { return m_path; }
    // Everything written so far.
    QByteArray readAll()
    {
        QByteArray all;
        // The slave is held open here, so no end of file arrives when the child exits. Instead,
        // 200 milliseconds without new data count as the end.
        pollfd wait{m_master, POLLIN, 0};
        while (::poll(&wait, 1, 200) > 0 && (wait.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            // An error or an empty read ends the loop with what has been gathered so far.
            if (got <= 0)
                break;
            all.append(buffer, qsizetype(got));
        }
        return all;
    }

private:
    // The side the test reads from; -1 stands for not open, for the slave as well.
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    bool m_ready = false;
};

// Runs the program once and gathers its output. With a terminal for a stream, that stream is
// opened by path and its text is fetched from the terminal afterwards, so callers find it in
// run.out or run.err either way. The terminal is read only once the run is over, so what goes to
// it should stay small enough for its buffer.
Run vantquill(const QStringList& arguments, const QByteArray& input = {},
              Terminal* terminal = nullptr, Terminal* errorTerminal = nullptr)
{
    vqtest::ProgramRunOptions options;
    // No session bus and no display: the commands must work on the file alone.
    options.environment = vqtest::commandEnvironment();
    options.input = input;
    if (terminal)
        options.standardOutputFile = terminal->path();
    if (errorTerminal)
        options.standardErrorFile = errorTerminal->path();
    Run run = vqtest::runVantquill(arguments, options);
    // With an exit code of -1 the run is handed back as it came and the terminals are not read.
    if (run.exitCode != -1) {
        if (terminal)
            run.out = terminal->readAll();
        if (errorTerminal)
            run.err = errorTerminal->readAll();
    }
    return run;
}

} // namespace

class TestVQListCommands : public QObject
{
    Q_OBJECT

private slots:
    // Skipping in initTestCase() skips all tests of the class, since none of them can do without
    // the built program.
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        QVERIFY(QFileInfo(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"))
                    .isExecutable());
    }

    // Runs before each test and each data row, so each starts without a list. Both removals are
    // needed: the path is normally a folder, but one test puts a plain file there, which the first
    // call does not remove.
    void init()
    {
        QDir(appFolder()).removeRecursively();
        QFile::remove(appFolder());
    }

    void listOnAFreshHome()
    {
        const Run run = vantquill({QStringLiteral("--list")});
        QCOMPARE(run.exitCode, 0);
        // The columns are index, status, last update, title and address. The default watcher has
        // never been updated, hence the two tabs in a row.
        QCOMPARE(run.out, QByteArray("0\t0\t\tApple Hotnews\thttp://www.apple.com/hotnews/\n"));
        QVERIFY(!QFileInfo::exists(watchersPath())); // listing writes nothing
    }

    void listShowsEveryField()
    {
        {
            // Nothing here calls save(): the list is stored when the worker goes out of scope, so
            // the block has to end before the program runs. The guard is declared after the worker
            // and therefore lets go of the lock first.
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            worker.removeWorkerAtIndex(0);
            auto updated = std::make_shared<VQWatcher>(QStringLiteral("http://a.example/"),
                                                       QStringLiteral("Caf\u00e9\tnews"));
            // The 250 milliseconds are there to be dropped: the listing shows whole seconds, in
            // UTC.
            updated->setLastUpdate(
                QDateTime(QDate(2026, 12, 18), QTime(15, 30, 0, 250), QTimeZone::utc()));
            updated->setStatus(-1);
            worker.insertWatcher(updated, 0);
            // A blank watcher has neither title nor address nor update, and its line must still
            // have all its tabs.
            worker.insertWatcher(std::make_shared<VQWatcher>(VQWatcher::blank()), 1);
        }
        const Run run = vantquill({QStringLiteral("--list")});
        QCOMPARE(run.exitCode, 0);
        // The tab in the first title comes out as a space, or that line would have six columns
        // instead of five.
        QCOMPARE(QString::fromUtf8(run.out),
                 QStringLiteral("0\t-1\t2026-12-18T15:30:00Z\tCaf\u00e9 news\thttp://a.example/\n"
                                "1\t0\t\t\t\n"));
    }

    void addUrlsThenList()
    {
        // CR LF input; an https line is taken like an http one, words around the address too
        // (the whole line is the title); every line without a web address is counted with its
        // reason.
        const Run add = vantquill({QStringLiteral("--add-urls")},
                                  "see http://one.example/\r\nhttps://two.example/\r\n"
                                  "file:///home/u/.ssh/id_ed25519#http://\r\n"
                                  "no address\r\nfile:///etc/passwd\r\n"
                                  "HTTP://three.example/\r\n");
        // Lines without a usable address do not make the command fail as long as the rest is
        // stored.
        QCOMPARE(add.exitCode, 0);
        QCOMPARE(add.out, QByteArray("Added 3 watchers\n"));
        QCOMPARE(add.err, QByteArray("vantquill: 2 lines not added: no http or https address\n"
                                     "vantquill: 1 line not added: its http or https address is "
                                     "not a valid web address\n"));
        const Run list = vantquill({QStringLiteral("--list")});
        QCOMPARE(list.exitCode, 0);
        // New watchers stand before the older ones, the last line of the input first, so the
        // default watcher moves from index 0 to 3. The scheme is put in lower case in the address,
        // while the title keeps the line as typed.
        QCOMPARE(list.out, QByteArray("0\t0\t\tHTTP://three.example/\thttp://three.example/\n"
                                      "1\t0\t\thttps://two.example/\thttps://two.example/\n"
                                      "2\t0\t\tsee http://one.example/\thttp://one.example/\n"
                                      "3\t0\t\tApple Hotnews\thttp://www.apple.com/hotnews/\n"));
    }

    // A line too long to be an address was meant to be one: the others are added, and the
    // exit status says that one was not.
    void addUrlsFailsForAnOverlongLine()
    {
        // 20 characters of address and 40000 more make 40020, well above the limit of 32768.
        const QByteArray overlong = "http://long.example/" + QByteArray(40000, 'x') + '\n';
        const Run add =
            vantquill({QStringLiteral("--add-urls")}, "http://short.example/\n" + overlong);
        QCOMPARE(add.exitCode, 1);
        QCOMPARE(add.out, QByteArray("Added 1 watcher\n"));
        QCOMPARE(add.err,
                 QByteArray("vantquill: 1 line not added: longer than 32768 characters\n"));
        // The short address and the default watcher; nothing of the long line, not even a
        // shortened form, was stored.
        QCOMPARE(vantquill({QStringLiteral("--list")}).out.count('\n'), 2);
    }

    // Page text, titles and addresses may carry terminal escapes: a terminal gets U+FFFD for
    // every control character but tab and line feed; a pipe gets the bytes as they are.
    void terminalGetsNoControlCharacters_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("terminal");
        // Three commands, each to a terminal and to a pipe, make six rows.
        for (const char* command : {"--list", "--reduce", "--check"}) {
            QTest::addRow("%s to a terminal", command) << QString::fromLatin1(command) << true;
            QTest::addRow("%s to a pipe", command) << QString::fromLatin1(command) << false;
        }
    }

    // Plants the same text as the title of a watcher and as the content of a page, since --list
    // and --check print the title while --reduce prints the page.
    void terminalGetsNoControlCharacters()
    {
        QFETCH(QString, command);
        QFETCH(bool, terminal);
        // Split into pieces because a hex escape in C++ takes in all hex digits that follow:
        // "\x07B" would be read as one escape. The bytes c2 9b are U+009B, a single control
        // character in UTF-8.
        const QByteArray hostile = "A\x1b]0;owned\x07"
                                   "B\x1b[2J\xc2\x9b"
                                   "31mC\x7f\x08"
                                   "D";
        // Six control characters become six replacement characters of three bytes each. The two
        // bytes of U+009B give one replacement, not two, and the printable rest of the sequences
        // stays.
        const QByteArray shown = "A\xef\xbf\xbd]0;owned\xef\xbf\xbd"
                                 "B\xef\xbf\xbd[2J\xef\xbf\xbd"
                                 "31mC\xef\xbf\xbd\xef\xbf\xbd"
                                 "D";
        vqtest::TestHttpServer server;
        server.setRoute("/page", vqtest::HttpResponse::html(hostile + "\tx\ny", "text/plain"));
        const QString address = server.url(QStringLiteral("/page"));
        {
            // The watcher has to be in the file before the program starts, which the end of this
            // block sees to.
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            worker.removeWorkerAtIndex(0);
            worker.insertWatcher(std::make_shared<VQWatcher>(address, QString::fromUtf8(hostile)),
                                 0);
        }
        QStringList arguments{command};
        // Only --reduce is given the address; the other two commands find it in the list.
        if (command == QLatin1String("--reduce"))
            arguments << QStringLiteral("--mechanism") << QStringLiteral("2") << address;

        // Made for the pipe rows as well, but handed over only when the row asks for a terminal.
        Terminal tty;
        QVERIFY(tty.ready());
        const Run run = vantquill(arguments, {}, terminal ? &tty : nullptr);
        QCOMPARE(run.exitCode, 0);
        const QByteArray expected = terminal ? shown : hostile;
        const QByteArray line = address.toUtf8() + '\n';
        // The title is followed by a tab and the address in both listings. For --reduce the tab
        // and the line feed of the page must come through even on a terminal.
        if (command == QLatin1String("--list"))
            QCOMPARE(run.out, "0\t0\t\t" + expected + '\t' + line);
        else if (command == QLatin1String("--check"))
            QCOMPARE(run.out, expected + '\t' + line);
        else
            QCOMPARE(run.out, expected + "\tx\ny");
    }

    // Standard error (a check's failure lines) and an export to standard output carry titles
    // from outside too: a terminal gets U+FFFD for their control characters, a pipe the bytes.
    void terminalErrorsAndExportsGetNoControlCharacters_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("toStandardError");
        QTest::addColumn<bool>("terminal");
        const QStringList check{QStringLiteral("--check")};
        const QStringList exportDash{QStringLiteral("--export"), QStringLiteral("-"),
                                     QStringLiteral("--format"), QStringLiteral("opml")};
        const QStringList exportStdout{QStringLiteral("--export"), QStringLiteral("/dev/stdout"),
                                       QStringLiteral("--format"), QStringLiteral("opml")};
        // A failing check puts the title on standard error, an export puts it on standard output.
        // The path /dev/stdout is tried as well as the dash, since both can lead to a terminal.
        QTest::newRow("--check failure to a terminal") << check << true << true;
        QTest::newRow("--check failure to a pipe") << check << true << false;
        QTest::newRow("--export - to a terminal") << exportDash << false << true;
        QTest::newRow("--export - to a pipe") << exportDash << false << false;
        QTest::newRow("--export /dev/stdout to a terminal") << exportStdout << false << true;
    }

    void terminalErrorsAndExportsGetNoControlCharacters()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, toStandardError);
        QFETCH(bool, terminal);
        const QByteArray hostile = "T\x1b]0;owned\x07U\xc2\x9bV";
        vqtest::TestHttpServer server;
        // No route is set for this path, so the check of the watcher fails and its title gets into
        // the error line.
        const QString address = server.url(QStringLiteral("/gone"));
        {
            VQWatchersWorker worker;
            std::lock_guard guard(worker.lock());
            worker.removeWorkerAtIndex(0);
            worker.insertWatcher(std::make_shared<VQWatcher>(address, QString::fromUtf8(hostile)),
                                 0);
        }
        Terminal tty;
        QVERIFY(tty.ready());
        // At most one of the two is set; the stream that is not under test is captured as usual.
        Terminal* out = terminal && !toStandardError ? &tty : nullptr;
        Terminal* err = terminal && toStandardError ? &tty : nullptr;
        const Run run = vantquill(arguments, {}, out, err);
        // The check ends with 3 because its only watcher failed, the export with 0.
        QCOMPARE(run.exitCode, toStandardError ? 3 : 0);
        const QByteArray& shown = toStandardError ? run.err : run.out;
        // Proves that the title was printed at all; without it the loop below would also pass on
        // empty output.
        QVERIFY2(shown.contains(terminal ? QByteArray("U\xef\xbf\xbdV") : QByteArray("U\xc2\x9bV")),
                 shown.constData());
        // Goes by code points and not bytes, because the bytes 80 to 9f also occur inside ordinary
        // UTF-8 characters. Tab and line feed are allowed; the other characters below 20, 7f and
        // the range 80 to 9f are not.
        for (const char32_t c : QString::fromUtf8(shown).toUcs4())
            if (terminal)
                QVERIFY2(c == U'\t' || c == U'\n' ||
                             (c >= 0x20 && c != 0x7f && (c < 0x80 || c > 0x9f)),
                         shown.constData());
    }

    // An export into something that is not a regular file writes into it: a FIFO stays a FIFO
    // and its reader gets the list; a device is written, not replaced.
    void exportWritesIntoWhatIsNotARegularFile()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("list.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray read;
        // Opening a FIFO waits until the other end is opened too, so the reader needs a thread of
        // its own while this one runs the program.
        std::thread reader([&] {
            QFile in(fifo);
            if (in.open(QIODevice::ReadOnly))
                read = in.readAll();
        });
        const Run run = vantquill(
            {QStringLiteral("--export"), fifo, QStringLiteral("--format"), QStringLiteral("text")});
        // The thread writes to read, so it may be looked at only after the join.
        reader.join();
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(read.contains("http://www.apple.com/hotnews/\n"), read.constData());
        struct stat status = {};
        // lstat() looks at the name itself, so a regular file or a link put in its place would be
        // noticed.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));

        const Run null = vantquill({QStringLiteral("--export"), QStringLiteral("/dev/null"),
                                    QStringLiteral("--format"), QStringLiteral("text")});
        QCOMPARE(null.exitCode, 0);
        QCOMPARE(::lstat("/dev/null", &status), 0);
        QVERIFY(S_ISCHR(status.st_mode));
        // Writing to /dev/full fails as on a full disk, which shows that a failed write reaches
        // the exit code and the message.
        const Run full = vantquill({QStringLiteral("--export"), QStringLiteral("/dev/full"),
                                    QStringLiteral("--format"), QStringLiteral("text")});
        QCOMPARE(full.exitCode, 1);
        QVERIFY2(full.err.contains("cannot write /dev/full"), full.err.constData());
        QCOMPARE(::lstat("/dev/full", &status), 0);
        QVERIFY(S_ISCHR(status.st_mode));
    }

    void unreadableFile()
    {
        // The folder was removed before the test, and QFile does not create missing folders.
        QDir().mkpath(appFolder());
        QFile file(watchersPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();

        const Run list = vantquill({QStringLiteral("--list")});
        // A command that only reads refuses and leaves the damaged file untouched.
        QCOMPARE(list.exitCode, 1);
        QVERIFY(list.err.contains("vantquill: the watcher list cannot be read"));
        QCOMPARE(readFile(watchersPath()), QByteArray("garbage"));

        // A command that writes goes on instead: it moves the damaged file aside under a new name,
        // its bytes kept, and starts over with the default list.
        const Run add = vantquill({QStringLiteral("--add-urls")}, "http://new.example/\n");
        QCOMPARE(add.exitCode, 0);
        const QStringList aside =
            QDir(appFolder()).entryList({QStringLiteral("Watchers.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(appFolder() + QLatin1Char('/') + aside.first()), QByteArray("garbage"));
        // The default watcher and the added one.
        QCOMPARE(vantquill({QStringLiteral("--list")}).out.count('\n'), 2);
    }

    void addUrlsFailsWhenTheListCannotBeSaved()
    {
        // Only the parent is created, so that a plain file can take the name of the folder; the
        // program then has nowhere to put its list.
        QDir().mkpath(QFileInfo(appFolder()).path());
        QFile file(appFolder());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("in the way");
        file.close();
        const Run add = vantquill({QStringLiteral("--add-urls")}, "http://new.example/\n");
        QCOMPARE(add.exitCode, 1);
        QVERIFY(add.err.contains("vantquill: the watcher list could not be saved"));
        // The failed save must not remove or overwrite what stands in the way.
        QCOMPARE(readFile(appFolder()), QByteArray("in the way"));
    }

    // Another machine's writer holds the lock: a few seconds' wait, then a refusal that names
    // the lock and its holder, and nothing saved behind the refusal's back.
    void addUrlsRefusesWhileAnotherHostHoldsTheLock()
    {
        QVERIFY(QDir().mkpath(appFolder()));
        const QString lockPath = appFolder() + QStringLiteral("/Watchers.lock");
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Process number, program and host name, one on each line. The host is not this machine,
        // so whether process 4242 still runs cannot be found out here and the lock has to be
        // respected.
        lock.write("4242\nvantquill\notherhost\n");
        lock.close();
        const Run refused = vantquill({QStringLiteral("--add-urls")}, "http://new.example/\n");
        QCOMPARE(refused.exitCode, 1);
        // The log's line first, then the command's own.
        const QString refusal =
            QStringLiteral("\nvantquill: the watcher list could not be saved: the lock file %1 "
                           "is held by vantquill, process 4242 on otherhost\n")
                .arg(lockPath);
        // The text begins with a line break, so the comparison asks for an earlier line on
        // standard error and for this message as the very last one.
        QVERIFY2(QString::fromUtf8(refused.err).endsWith(refusal), refused.err.constData());
        QCOMPARE(refused.out, QByteArray());
        // Neither the list nor a copy of the unsaved state may be left, or a refused address could
        // turn up later.
        QVERIFY(!QFileInfo::exists(watchersPath()));
        QVERIFY(QDir(appFolder()).entryList({QStringLiteral("Watchers.unsaved-*")}).isEmpty());

        // With the lock gone the same command succeeds, so the lock alone was the reason for the
        // refusal.
        QVERIFY(QFile::remove(lockPath));
        const Run added = vantquill({QStringLiteral("--add-urls")}, "http://new.example/\n");
        QCOMPARE(added.exitCode, 0);
        // One watcher, counted twice: its line holds the address as the title and again as the
        // address.
        QCOMPARE(vantquill({QStringLiteral("--list")}).out.count("http://new.example/"), 2);
    }

    void twentyConcurrentAddUrlsLoseNothing()
    {
        constexpr int runs = 20;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the programs at a bus that does not exist; together with the missing display this
        // leaves them the file as their only common ground.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") +
                                                                   QDir::tempPath() +
                                                                   QStringLiteral("/no-such-bus"));
        env.remove(QStringLiteral("DISPLAY"));
        // Held by pointer because a QProcess can be neither copied nor moved.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < runs; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                           {QStringLiteral("--add-urls")});
            QVERIFY(process->waitForStarted(10000));
            process->write(QStringLiteral("http://example.org/%1\n").arg(i).toUtf8());
            // Ends the input of this run. The loop does not wait for the run to finish, so the
            // programs overlap and compete for the list.
            process->closeWriteChannel();
            processes.push_back(std::move(process));
        }
        for (const auto& process : processes) {
            // The runs take turns at the one list, so a late one may need far longer than a single
            // run would.
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitCode(), 0);
        }
        const Run list = vantquill({QStringLiteral("--list")});
        QCOMPARE(list.exitCode, 0);
        // The tab before and the line break after make the match exact; otherwise number 1 would
        // also be found in 10 to 19.
        for (int i = 0; i < runs; ++i)
            QVERIFY2(list.out.contains(QStringLiteral("\thttp://example.org/%1\n").arg(i).toUtf8()),
                     qPrintable(QStringLiteral("watcher %1 lost").arg(i)));
        // Twenty added watchers and the default one.
        QCOMPARE(list.out.count('\n'), runs + 1);
    }

    // Forty writers at once: each run's exit status says what happened to its watcher, which
    // is in the list exactly once when the run said it was added and not at all otherwise.
    void competingAddUrlsExitAsTheyDid()
    {
        constexpr int runs = 40;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") +
                                                                   QDir::tempPath() +
                                                                   QStringLiteral("/no-such-bus"));
        env.remove(QStringLiteral("DISPLAY"));
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < runs; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                           {QStringLiteral("--add-urls")});
            QVERIFY(process->waitForStarted(10000));
            process->write(QStringLiteral("http://competing.example/%1\n").arg(i).toUtf8());
            process->closeWriteChannel();
            processes.push_back(std::move(process));
        }
        // Filled in the order in which the processes were started, so index i belongs to the
        // address with number i.
        QList<int> exitCodes;
        for (const auto& process : processes) {
            QVERIFY(process->waitForFinished(60000));
            exitCodes << process->exitCode();
        }
        const QByteArray list = vantquill({QStringLiteral("--list")}).out;
        for (int i = 0; i < runs; ++i) {
            // Only the address column is followed by a line break, so the title with the same text
            // is not counted and a watcher stored once gives 1.
            const qsizetype found =
                list.count(QStringLiteral("\thttp://competing.example/%1\n").arg(i).toUtf8());
            // A run may add its watcher or give up with 1; any other code, such as that of a
            // crash, fails.
            QVERIFY2(exitCodes[i] == 0 || exitCodes[i] == 1, qPrintable(QString::number(i)));
            // Catches both kinds of wrong report: a watcher lost or stored twice after exit code
            // 0, and one stored although the run said it failed.
            QVERIFY2(found == (exitCodes[i] == 0 ? 1 : 0),
                     qPrintable(QStringLiteral("run %1 exited %2, its watcher is there %3 times")
                                    .arg(i)
                                    .arg(exitCodes[i])
                                    .arg(found)));
        }
    }

    void addUrlsRefusesMoreThanOneRequestMayAdd()
    {
        QByteArray input;
        // Counting from 0 up to and including 10000 gives 10001 addresses, one more than a request
        // may add.
        for (int i = 0; i <= 10000; ++i)
            input += "http://example.org/" + QByteArray::number(i) + '\n';
        const Run run = vantquill({QStringLiteral("--add-urls")}, input);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("more than 10000 addresses"), run.err.constData());
        // The request is refused as a whole, so not even the first 10000 addresses are stored.
        const Run list = vantquill({QStringLiteral("--list")});
        QCOMPARE(list.out.count('\n'), 1); // the default watcher only
    }
};

VQ_TEST_MAIN_CORE(TestVQListCommands)
#include "tst_VQListCommands.moc"

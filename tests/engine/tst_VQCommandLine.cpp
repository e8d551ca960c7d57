// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, run on the real executable: options it does not know stop it
// with the usage before any window starts, and its texts come in the user's language.

#include "ChildProcess.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

using Run = vqtest::ProgramRun;

// The offscreen platform stays set: a program that started its window would not end, and the
// run would time out instead of answering.
Run vantquill(const QStringList& arguments, const QString& language = {},
              const QByteArray& input = {})
{
    vqtest::ProgramRunOptions options;
    // A reference into the options, so the changes below reach the program's environment without
    // being copied back.
    QProcessEnvironment& env = options.environment;
    // Points to a socket that should not exist, which keeps the program away from the session bus
    // of whoever runs the tests.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Fixes the locale so that results do not depend on the machine, with UTF-8 for the accented
    // texts. The language of the texts is chosen by LANGUAGE alone.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Removed, not just left unset by the test: a value inherited from the user's session would
    // turn the expected English texts into another language.
    if (language.isEmpty())
        env.remove(QStringLiteral("LANGUAGE"));
    else
        env.insert(QStringLiteral("LANGUAGE"), language);
    options.input = input;
    options.timeoutMs = 30000;
    return vqtest::runVantquill(arguments, options);
}

// Without a line break indexOf() gives -1 and left() returns an empty array, so an unfinished
// first line does not pass for a whole one.
QByteArray firstLine(const QByteArray& text)
{
    return text.left(text.indexOf('\n'));
}

} // namespace

// Starts the built program once for each data row and checks its exit code and what it writes to
// each stream. Exit code 2 stands for a command line that cannot be parsed, 1 for one that parses
// but asks for something refused, and 0 for success.
class TestVQCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a run without the variable reports no
        // failures. With the variable set, a missing program is a failure.
        if (qEnvironmentVariableIsEmpty("VQ_BINARY_DIR"))
            QSKIP("VQ_BINARY_DIR names the build folder (set by CTest)");
        QVERIFY(QFileInfo(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"))
                    .isExecutable());
    }

    void unusableCommandLineShowsTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")}
                                        << QByteArray("vantquill: Unknown option 'bogus'.");
        // A word after a single dash is read as one long option: the message names 'bogus', not
        // the letter b.
        QTest::newRow("unknown single-dash word")
            << QStringList{QStringLiteral("-bogus")}
            << QByteArray("vantquill: Unknown option 'bogus'.");
        QTest::newRow("unknown option beside a command")
            << QStringList{QStringLiteral("--list"), QStringLiteral("--bogus")}
            << QByteArray("vantquill: Unknown option 'bogus'.");
        QTest::newRow("unknown option beside an address")
            << QStringList{QStringLiteral("http://a.test/"), QStringLiteral("--bogus")}
            << QByteArray("vantquill: Unknown option 'bogus'.");
        // The option is known but stands last with nothing after it, so the message is about the
        // value and not about the option.
        QTest::newRow("missing value")
            << QStringList{QStringLiteral("--reduce"), QStringLiteral("--mechanism")}
            << QByteArray("vantquill: Missing value after '--mechanism'.");
    }

    void unusableCommandLineShowsTheUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        const Run run = vantquill(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(firstLine(run.err), error);
        // Everything after the first line. The usage has to follow the error directly, with no
        // blank line between them.
        const QByteArray usage = run.err.mid(run.err.indexOf('\n') + 1);
        QVERIFY2(usage.startsWith("Usage: "), run.err.constData());
        QVERIFY(usage.contains("--add-urls"));
        // Standard output stays empty, so a script reading it does not take the usage for a
        // result.
        QVERIFY(run.out.isEmpty());
    }

    // Arguments of the window are addresses to watch: one that holds none starts nothing.
    void anArgumentThatIsNoWebAddressIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("a word") << QStringList{QStringLiteral("notaurl")}
                                << QByteArray(
                                       "vantquill: notaurl is not a web address to watch (no "
                                       "http or https address); nothing was started\n");
        // One bad argument is enough to refuse the whole command line, even after a good address.
        QTest::newRow("a file address after a good one")
            << QStringList{QStringLiteral("http://a.test/"), QStringLiteral("file:///etc/passwd")}
            << QByteArray("vantquill: file:///etc/passwd is not a web address to watch (no http "
                          "or https address); nothing was started\n");
        QTest::newRow("no host")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"),
                           QStringLiteral("http:///x")}
            << QByteArray("vantquill: http:///x is not a web address to watch (its http or https "
                          "address is not a valid web address); nothing was started\n");
    }

    void anArgumentThatIsNoWebAddressIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, error);
        const Run run = vantquill(arguments);
        QCOMPARE(run.exitCode, 1);
        // Compares the whole error output, line break included, so the usage must not follow here
        // as it does after a parsing error.
        QCOMPARE(run.err, error);
        QVERIFY(run.out.isEmpty());
    }

    void helpAndErrorsInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("expected");
        // The expected text is only a piece of the output, so other changes to the help do not
        // break the row.
        QTest::newRow("English help") << QString() << QStringList{QStringLiteral("--help")} << 0
                                      << QByteArray("Check the watchers once (not paused ones");
        QTest::newRow("German help")
            << QStringLiteral("de") << QStringList{QStringLiteral("--help")} << 0
            << QByteArray("Die Wächter einmal prüfen");
        QTest::newRow("French help")
            << QStringLiteral("fr") << QStringList{QStringLiteral("--help")} << 0
            << QByteArray("Vérifier les pages surveillées une fois");
        // Qt's own texts come from Qt's translations.
        QTest::newRow("German unknown option")
            << QStringLiteral("de") << QStringList{QStringLiteral("--bogus")} << 2
            << QByteArray("vantquill: Unbekannte Option 'bogus'.\nAufruf: ");
        // LANGUAGE may list several languages in order of preference; French comes first and wins
        // over German. The exit code is 1 because both options are known but cannot be used
        // together.
        QTest::newRow("French usage error")
            << QStringLiteral("fr:de")
            << QStringList{QStringLiteral("--list"), QStringLiteral("--check")} << 1
            << QByteArray("vantquill: indiquez exactement une option parmi --check");
        QTest::newRow("a language without translation falls back to English")
            << QStringLiteral("eo") << QStringList{QStringLiteral("--help")} << 0
            << QByteArray("Check the watchers once (not paused ones");
    }

    void helpAndErrorsInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, expected);
        const Run run = vantquill(arguments, language);
        QCOMPARE(run.exitCode, exitCode);
        // Help that was asked for goes to standard output and errors go to standard error, so the
        // expected exit code also tells which stream to read.
        const QByteArray text = exitCode == 0 ? run.out : run.err;
        QVERIFY2(text.contains(expected), text.constData());
    }

    // The singular and plural forms, English included, come from the translations.
    void countsTakeTheLanguagesPluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // The input holds one address on each line, as --add-urls reads it from standard input.
        const QByteArray one = "http://one.test/\n";
        const QByteArray two = "http://one.test/\nhttp://two.test/\n";
        QTest::newRow("English one") << QString() << one << QByteArray("Added 1 watcher\n");
        QTest::newRow("English two") << QString() << two << QByteArray("Added 2 watchers\n");
        // A line without an address adds nothing but is no error: the count is 0 and the program
        // still ends with 0. English uses the plural for 0, while French, below, uses the
        // singular.
        QTest::newRow("English none")
            << QString() << QByteArray("no address\n") << QByteArray("Added 0 watchers\n");
        QTest::newRow("German one")
            << QStringLiteral("de") << one << QByteArray("1 Wächter hinzugefügt\n");
        QTest::newRow("French one")
            << QStringLiteral("fr") << one << QByteArray("1 page surveillée ajoutée\n");
        QTest::newRow("French none takes the singular")
            << QStringLiteral("fr") << QByteArray("no address\n")
            << QByteArray("0 page surveillée ajoutée\n");
        QTest::newRow("French two")
            << QStringLiteral("fr") << two << QByteArray("2 pages surveillées ajoutées\n");
    }

    void countsTakeTheLanguagesPluralForms()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const Run run = vantquill({QStringLiteral("--add-urls")}, language, input);
        QCOMPARE(run.exitCode, 0);
        // The whole output is compared, so the count line has to be the only thing written there.
        QCOMPARE(run.out, expected);
    }
};

VQ_TEST_MAIN_CORE(TestVQCommandLine)
#include "tst_VQCommandLine.moc"

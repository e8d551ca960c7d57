// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// urlwatch's job filters as regions and ignore patterns: imported, named when left out,
// exported so that urlwatch itself reads them (checked with urlwatch where it is installed).

#include "engine/VQListExport.h"
#include "engine/VQListImport.h"
#include "engine/VQWatchersWorker.h"

#include "ListFileFixtures.h"
#include "TestHttpServer.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using vqtest::HttpResponse;
using vqtest::TestHttpServer;

// Checks how urlwatch jobs turn into this program's regions and ignore patterns, and back. Table
// rows feed one YAML job each to VQListImport::parse() and compare the rules taken over and the
// filters dropped. Another test appends parsed entries to a worker and reads the summary shown for
// them. The remaining two go the other way: entries are written by VQListExport and read again,
// first by this program's own import in each format, then by an installed urlwatch fetching from a
// local server.
class TestVQUrlwatchFilters : public QObject
{
    Q_OBJECT

private slots:
    void filtersImportAsRules_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("ignored");
        // Names of the filters that could not be turned into a rule. An empty list means that the
        // job was taken over without loss.
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("no filter") << QByteArray("url: http://a.example/\n") << QString()
                                   << QStringList{} << QStringList{};
        // In the one-line form, commas separate the filters. html2text and strip yield no rule but
        // aren't listed as dropped either.
        QTest::newRow("css in a string, text around it")
            << QByteArray("url: http://a.example/\nfilter: css:#price,html2text,strip\n")
            << "#price" << QStringList{} << QStringList{};
        // The "xpath:" prefix is what tells an XPath region from a CSS one, which is stored bare.
        QTest::newRow("xpath in a list")
            << QByteArray("url: http://a.example/\nfilter:\n  - xpath: '//div[@id=\"a\"]'\n"
                          "  - html2text\n")
            << "xpath://div[@id=\"a\"]" << QStringList{} << QStringList{};
        // The option "method: html" is accepted without being reported; only the selector ends up
        // in the region.
        QTest::newRow("css with its options")
            << QByteArray("url: http://a.example/\nfilter:\n  - css:\n      selector: ul > li\n"
                          "      method: html\n")
            << "ul > li" << QStringList{} << QStringList{};
        // A region has no way to express the exclusion. Keeping just "div" would watch the .ad
        // parts as well, so the whole filter is dropped and the region stays empty.
        QTest::newRow("css with exclusions is left out")
            << QByteArray("url: http://a.example/\nfilter:\n  - css:\n      selector: div\n"
                          "      exclude: .ad\n")
            << QString() << QStringList{} << QStringList{"css"};
        // grepi removes whole lines, so its expression is widened with .* on both sides. re.sub
        // without a replacement removes just the match, so its pattern is only put between
        // slashes.
        QTest::newRow("removals as ignore patterns")
            << QByteArray("url: http://a.example/\nfilter:\n  - css: .main\n  - html2text\n"
                          "  - grepi: 'Visitors'\n  - re.sub: '[0-9]+ comments'\n"
                          "  - re.sub:\n      pattern: 'Updated .*'\n")
            << ".main" << QStringList{"/.*(?:Visitors).*/", "/[0-9]+ comments/", "/Updated .*/"}
            << QStringList{};
        // An ignore pattern can only take text away, so a substitution that puts "b" in its place
        // has no equivalent.
        QTest::newRow("a replacement is not a removal")
            << QByteArray("url: http://a.example/\nfilter:\n  - re.sub:\n      pattern: a\n"
                          "      repl: b\n")
            << QString() << QStringList{} << QStringList{"re.sub"};
        // Order matters: html2text has already turned the page into text by the time css would
        // run, whereas a region selects from the markup. The filter can't simply be moved to the
        // front.
        QTest::newRow("a selection after the text is left out")
            << QByteArray("url: http://a.example/\nfilter: html2text,css:#a\n") << QString()
            << QStringList{} << QStringList{"css"};
        QTest::newRow("a selector this program cannot use")
            << QByteArray("url: http://a.example/\nfilter: css:li:first-child\n") << QString()
            << QStringList{} << QStringList{"css"};
        // Dropped names keep their order and their repeats, so "sort" is listed twice; the summary
        // relies on this to count them.
        QTest::newRow("other filters named")
            << QByteArray("url: http://a.example/\nfilter:\n  - css: '#a'\n  - sort\n"
                          "  - shellpipe: 'wc -l'\n  - sort\n")
            << "#a" << QStringList{} << QStringList{"sort", "shellpipe", "sort"};
    }

    void filtersImportAsRules()
    {
        QFETCH(QByteArray, job);
        QFETCH(QString, region);
        QFETCH(QStringList, ignored);
        QFETCH(QStringList, dropped);
        const VQListImport::Parsed parsed = VQListImport::parse(job, VQListFormat::Urlwatch);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        // QCOMPARE leaves the function when it fails, so entries[0] below is read only when there
        // is exactly one entry.
        QCOMPARE(parsed.entries.size(), 1);
        QCOMPARE(parsed.entries[0].region, region);
        QCOMPARE(parsed.entries[0].ignorePatterns, ignored);
        QCOMPARE(parsed.droppedFilters, dropped);
    }

    void theImportNamesWhatItLeftOut()
    {
        // The line of three dashes separates two YAML documents, one per job. The filters dropped
        // from both are gathered into a single list: sort, hexdump, sort.
        const VQListImport::Parsed parsed =
            VQListImport::parse("url: http://a.example/\nfilter: css:#a,sort,hexdump\n---\n"
                                "url: http://b.example/\nfilter: sort\n",
                                VQListFormat::Urlwatch);
        QVERIFY(parsed.ok());
        auto worker = std::make_unique<VQWatchersWorker>(VQWatchersWorker::Mode::ReadOnly);
        // Held until the test ends. It is declared after the worker, so the lock is released
        // before the worker that owns it is destroyed.
        const std::lock_guard guard(worker->lock());
        // Empties the list of whatever watchers the worker started with, taking the first one
        // until the count reaches zero.
        while (worker->watchersCount() > 0)
            worker->removeWorkerAtIndex(0);
        const VQListImport::Appended appended = VQListImport::appendTo(*worker, parsed.entries);
        QCOMPARE(appended.added, 2);
        QCOMPARE(appended.watchers[0]->settings().region, QStringLiteral("#a"));
        // This job's only filter was dropped, so the import must leave the watcher with default
        // settings and no trace of the unsupported filter.
        QVERIFY(appended.watchers[1]->settings().isDefault());
        // The total counts every drop, three here, while the names are grouped in order of first
        // appearance. A number follows only a name that occurred more than once.
        QCOMPARE(VQListImport::summary(parsed, appended),
                 QStringLiteral("Added 2 watcher(s), left out 3 urlwatch filter(s) that have no "
                                "counterpart here: sort (2), hexdump."));
    }

    void rulesTravelThroughUrlwatchListsOnly_data()
    {
        QTest::addColumn<VQListFormat>("format");
        QTest::addColumn<bool>("keepsRules");
        QTest::newRow("urlwatch") << VQListFormat::Urlwatch << true;
        QTest::newRow("opml") << VQListFormat::Opml << false;
        QTest::newRow("text") << VQListFormat::Text << false;
    }

    void rulesTravelThroughUrlwatchListsOnly()
    {
        QFETCH(VQListFormat, format);
        QFETCH(bool, keepsRules);
        // The rules are chosen for characters that could break on the way: a comma in the
        // selector, which also separates filters in the one-line form, quotes and brackets in the
        // XPath, and regular expression characters in a literal text.
        const QList<VQListEntry> entries{
            {QStringLiteral("Shop"),
             QStringLiteral("http://a.example/"),
             QStringLiteral("div.price > span, #total"),
             {QStringLiteral("/[0-9]+ visitors/"), QStringLiteral("Price: $1.50 (old)")}},
            {QStringLiteral("XPath"),
             QStringLiteral("http://b.example/"),
             QStringLiteral("xpath://p[@class=\"a\"]/text()"),
             {}},
            {QStringLiteral("Plain"), QStringLiteral("http://c.example/")}};
        const VQListImport::Parsed parsed =
            VQListImport::parse(VQListExport::write(entries, format), format);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(parsed.entries.size(), 3);
        // Whatever the export writes, the import must be able to take back, so no filter may be
        // reported as dropped even where the format carries no rules.
        QVERIFY(parsed.droppedFilters.isEmpty());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(parsed.entries[i].region, keepsRules ? entries[i].region : QString());
            // A literal text comes back as the expression that matches it.
            QCOMPARE(parsed.entries[i].ignorePatterns.size(),
                     keepsRules ? entries[i].ignorePatterns.size() : 0);
        }
        if (keepsRules) {
            // Index 1 is the literal pattern. mid(1, size - 2) strips the enclosing slashes, and
            // the rest must have its $, dot and parentheses escaped: a bare $ would mean the end
            // of the text and the match would fail.
            const QString literal = parsed.entries[0].ignorePatterns.value(1);
            QVERIFY(QRegularExpression(literal.mid(1, literal.size() - 2))
                        .match(QStringLiteral("x Price: $1.50 (old) y"))
                        .hasMatch());
        }
    }

    // urlwatch itself reads the exported job and, filtering the page, gets what this
    // program's own preview of the same rules gives.
    void urlwatchReadsTheExportedFilters()
    {
        // Looks along PATH. Without urlwatch the test ends as skipped, not as passed.
        const QString urlwatch = QStandardPaths::findExecutable(QStringLiteral("urlwatch"));
        if (urlwatch.isEmpty())
            QSKIP("urlwatch is not installed");
        TestHttpServer server;
        server.setRoute("/shop",
                        HttpResponse::html("<html><body><p>12 visitors</p><div class=\"price\">"
                                           "<span>10 EUR</span></div></body></html>"));
        // The leading space belongs to the pattern: removing " EUR" from "10 EUR" leaves "10" with
        // nothing trailing. The visitors line of the page lies outside the region.
        const QList<VQListEntry> entries{{QStringLiteral("Shop"),
                                          server.url(QStringLiteral("/shop")),
                                          QStringLiteral("div.price > span"),
                                          {QStringLiteral(" EUR")}}};
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString jobs = folder.filePath(QStringLiteral("urls.yaml"));
        QString error;
        QVERIFY2(VQListExport::writeFile(jobs, entries, VQListFormat::Urlwatch, &error),
                 qPrintable(error));

        QProcess process;
        // Starts from a copy of the real environment, so urlwatch still finds what it needs to
        // run, and changes only the entries below.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home, configuration and cache all point into the temporary folder, so the user's own
        // urlwatch files are neither read nor written.
        env.insert(QStringLiteral("HOME"), folder.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        // With a proxy set, the request for the local server could be sent there instead. Both
        // spellings are removed because programs differ in which one they read.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            env.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        // Every file is named explicitly inside the temporary folder. --test-filter 1 picks the
        // first job, counting from one, and prints its filtered content.
        process.start(urlwatch,
                      {QStringLiteral("--urls"), jobs, QStringLiteral("--config"),
                       folder.filePath(QStringLiteral("urlwatch.yaml")), QStringLiteral("--hooks"),
                       folder.filePath(QStringLiteral("hooks.py")), QStringLiteral("--cache"),
                       folder.filePath(QStringLiteral("cache.db")), QStringLiteral("--test-filter"),
                       QStringLiteral("1")});
        // Waits up to two minutes. It also returns false if the process never started.
        QVERIFY(process.waitForFinished(120000));
        // The tags are still in what urlwatch prints, since a css filter without html2text after
        // it gives the selected markup; hence the span around the 10.
        const QByteArray out = process.readAllStandardOutput();
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // On its first run urlwatch says first that it wrote a default configuration.
        QCOMPARE(out.trimmed().split('\n').last(), QByteArray("<span>10</span>"));
    }
};

VQ_TEST_MAIN_CORE(TestVQUrlwatchFilters)
#include "tst_VQUrlwatchFilters.moc"

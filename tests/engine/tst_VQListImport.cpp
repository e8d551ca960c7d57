// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListExport.h"
#include "engine/VQListImport.h"
#include "engine/VQListLimits.h"
#include "engine/VQWatchersWorker.h"

#include "ListFileFixtures.h"
#include "VQTestMain.h"

#include <QDir>
#include <QFile>

// Checks reading a watcher list from OPML, urlwatch YAML or plain text, adding the result to a
// worker's list, and writing a list out again. Most tests are table driven: a slot ending in _data
// fills named columns, and the slot of the same name without the suffix runs once per row. Bytes
// go through parse to a result holding either entries or an error, and appendTo or appendAnnounced
// then puts the entries into a worker. The worker's list is shared state behind its lock, and the
// stored file and the overridden limits outlive a single test, so tests reset them. The two
// metatype declarations let formats and entry lists be table columns.
Q_DECLARE_METATYPE(VQListFormat)
Q_DECLARE_METATYPE(QList<VQListEntry>)

namespace {

// Title comes first, address second. Both are decoded as UTF-8, so literals with non-ASCII letters
// arrive intact.
VQListEntry entry(const char* title, const char* url)
{
    return {QString::fromUtf8(title), QString::fromUtf8(url)};
}

// A worker holding exactly these addresses (titled by themselves), not tied to any file.
std::unique_ptr<VQWatchersWorker> workerWith(const QStringList& urls)
{
    // The stored list goes first, so nothing an earlier test saved can be loaded by the new
    // worker.
    QFile::remove(vqtest::watchersPath());
    auto worker = std::make_unique<VQWatchersWorker>(VQWatchersWorker::Mode::ReadOnly);
    // The guard is declared after the worker and so releases the lock before the worker could be
    // destroyed. Returning the pointer moves only the pointer, not the locked object.
    const std::lock_guard guard(worker->lock());
    // A fresh worker need not be empty: with no stored file it starts with a default watcher, as
    // the last test shows.
    while (worker->watchersCount() > 0)
        worker->removeWorkerAtIndex(0);
    // Inserting at the current count appends, so rows keep the order of the given addresses.
    for (const QString& url : urls)
        worker->insertWatcher(std::make_shared<VQWatcher>(url, url), worker->watchersCount());
    return worker;
}

// One outline with this many attributes, its address among them.
QByteArray opmlWithAttributes(int count)
{
    // Counting starts at 1 because the url attribute is the last of the count: for 3 the outline
    // gets a1, a2 and url. The numbered names keep attributes distinct, since XML refuses a
    // repeated one.
    QByteArray outline = "<outline";
    for (int i = 1; i < count; ++i)
        outline += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    return "<opml><body>" + outline + " url=\"http://a.example/\"/></body></opml>";
}

// A document whose every level aliases the one before it ten times: few bytes, ten to the
// power of levels nodes.
QByteArray aliasLadder(int levels)
{
    // The lowest rung holds ten scalars. Each later rung is a list of ten aliases to the rung
    // before it.
    QByteArray yaml = "l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n";
    // Rungs are written in ascending order because a YAML anchor must come before its aliases.
    // With 12 levels, l1 stands for 100 scalars and l11 for 10 to the power of 12, from less than
    // a kilobyte of text.
    for (int i = 1; i < levels; ++i) {
        const QByteArray previous = "*l" + QByteArray::number(i - 1);
        yaml += "l" + QByteArray::number(i) + ": &l" + QByteArray::number(i) + " [" +
                (previous + ", ").repeated(9) + previous + "]\n";
    }
    // The url key makes the document an otherwise valid job, so a refusal can't be put down to a
    // missing address.
    return yaml + "url: http://a.example/\n";
}

// Takes the lock itself, so the tests call it only after their own guarded block has ended.
QStringList urlsOf(VQWatchersWorker& worker)
{
    const std::lock_guard guard(worker.lock());
    QStringList urls;
    for (qint32 i = 0; i < worker.watchersCount(); ++i)
        urls << worker.watcherAtIndex(i)->url();
    return urls;
}

} // namespace

// The string given to QFETCH must match a column name, and its type must match the column's type,
// or the test fails at run time. Q_OBJECT in a .cpp file also needs the .moc include at the end.
class TestVQListImport : public QObject
{
    Q_OBJECT

private slots:
    // Input that must be accepted, with the entries expected in document order and the counts of
    // what was passed over without an error.
    void readsEachFormat_data()
    {
        QTest::addColumn<VQListFormat>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<VQListEntry>>("entries");
        // Jobs passed over because they are not plain url jobs. They are counted apart from
        // addresses with an unsuitable scheme.
        QTest::addColumn<int>("otherJobs");
        // Addresses passed over because they are not http or https.
        QTest::addColumn<int>("notWebAddresses");

        // The News and Deeper outlines have no address: they give no entry and are not counted,
        // but their children are read. Feed A shows xmlUrl winning over htmlUrl, the second entry
        // shows title winning over text, and the third shows htmlUrl used when nothing else is
        // there. The file address makes the one in the last column.
        QTest::newRow("opml, nested outlines, title else text")
            << VQListFormat::Opml
            << QByteArray("<?xml version=\"1.0\"?>\n<opml version=\"2.0\"><head><title>x</title>"
                          "</head><body>"
                          "<outline text=\"News\">"
                          "  <outline text=\"Feed A\" type=\"rss\" xmlUrl=\"http://a.example/rss\""
                          "   htmlUrl=\"http://a.example/\"/>"
                          "  <outline text=\"Deeper\"><outline title=\"B &amp; C\" text=\"bc\""
                          "   type=\"link\" url=\"https://b.example/c\"/></outline>"
                          "</outline>"
                          "<outline text=\"Site only\" htmlUrl=\"http://d.example/\"/>"
                          "<outline text=\"Local\" url=\"file:///etc/passwd\"/>"
                          "</body></opml>")
            << QList<VQListEntry>{entry("Feed A", "http://a.example/rss"),
                                  entry("B & C", "https://b.example/c"),
                                  entry("Site only", "http://d.example/")}
            << 0 << 1;
        // The break is written as a character reference because an XML parser turns a raw newline
        // in an attribute into a space by itself. The reference survives parsing, so the reader
        // has to replace it. The spaces around the address are trimmed too.
        QTest::newRow("opml title with a line break")
            << VQListFormat::Opml
            << QByteArray("<opml><body><outline text=\"two&#10;lines\" url=\" http://e.example/ "
                          "\"/></body></opml>")
            << QList<VQListEntry>{entry("two lines", "http://e.example/")} << 0 << 0;
        // The three other jobs are the command, the navigate job and the one of kind browser,
        // which is skipped although it has a url. Kind url is accepted, a job without a name gets
        // an empty title, and the closing separator adds no faulty job.
        QTest::newRow("urlwatch jobs, other kinds counted")
            << VQListFormat::Urlwatch
            << QByteArray("name: \"First\"\nurl: \"http://a.example/\"\n---\n"
                          "url: https://b.example/x?y=1\n---\n"
                          "name: Disk\ncommand: df -h\n---\n"
                          "name: Rendered\nnavigate: http://c.example/\n---\n"
                          "kind: browser\nname: New browser\nurl: http://d.example/\n---\n"
                          "kind: url\nname: Kind url\nurl: http://e.example/\n"
                          "filter: html2text\n---\n")
            << QList<VQListEntry>{entry("First", "http://a.example/"),
                                  entry("", "https://b.example/x?y=1"),
                                  entry("Kind url", "http://e.example/")}
            << 3 << 0;
        // A well-formed job with a file address is no error: it gives no entry and counts once.
        QTest::newRow("urlwatch file address")
            << VQListFormat::Urlwatch << QByteArray("url: file:///etc/shadow\n")
            << QList<VQListEntry>{} << 0 << 1;
        // The byte order mark has to go before the comment check, or the line would no longer
        // begin with a hash and the count would be 3. Carriage returns and outer spaces are
        // trimmed, blanks are ignored, and the ftp address and the plain words make 2.
        QTest::newRow("text, comments and blanks")
            << VQListFormat::Text
            << QByteArray("\xEF\xBB\xBF# my pages\nhttp://a.example/\r\n\n  https://b.example/  \n"
                          "ftp://c.example/\nnot an address\n")
            << QList<VQListEntry>{entry("", "http://a.example/"), entry("", "https://b.example/")}
            << 0 << 2;
        // An empty text file is a valid, empty list, unlike blank OPML, which is refused.
        QTest::newRow("empty text")
            << VQListFormat::Text << QByteArray() << QList<VQListEntry>{} << 0 << 0;
        // Invisible characters that change text direction are dropped from titles and the letters
        // around them stay, so the four letters join up as abcd.
        QTest::newRow("opml title with direction overrides")
            << VQListFormat::Opml
            << QByteArray("<opml><body><outline text=\"a&#x202E;b&#x2066;c&#x200F;d\" "
                          "url=\"http://a.example/\"/></body></opml>")
            << QList<VQListEntry>{entry("abcd", "http://a.example/")} << 0 << 0;
        // The doubled backslash leaves the escapes for the YAML parser to decode, so the
        // characters must be removed from the decoded name and not from the raw bytes.
        QTest::newRow("urlwatch name with direction overrides")
            << VQListFormat::Urlwatch
            << QByteArray("name: \"x\\u202Ey\\u061Cz\"\nurl: http://a.example/\n")
            << QList<VQListEntry>{entry("xyz", "http://a.example/")} << 0 << 0;
        // Exactly at the limit still passes; the malformed rows use the same helper with one
        // attribute more.
        QTest::newRow("opml with as many attributes as allowed")
            << VQListFormat::Opml << opmlWithAttributes(VQListImport::MaxAttributesPerElement)
            << QList<VQListEntry>{entry("", "http://a.example/")} << 0 << 0;
        // A prefixed outline element still counts as an outline, but p:title is not taken for
        // title, so the second entry gets its title from text.
        QTest::newRow("opml names with prefixes are names")
            << VQListFormat::Opml
            << QByteArray("<opml xmlns:p=\"urn:x\"><body><p:outline url=\"http://b.example/\"/>"
                          "<outline p:title=\"t\" text=\"T\" url=\"http://a.example/\"/>"
                          "</body></opml>")
            << QList<VQListEntry>{entry("", "http://b.example/"), entry("T", "http://a.example/")}
            << 0 << 0;
        // There are 200 equals signs each in a comment, in text and inside one value, all above
        // the limit of 100, yet the outline has a single attribute. This fails if attributes are
        // estimated by counting equals signs across the file. The address comes back with its
        // ampersands decoded.
        QTest::newRow("opml equals signs in comments and text do not count")
            << VQListFormat::Opml
            << QByteArray("<opml><!-- ") + QByteArray("a=1 ").repeated(200) +
                   QByteArray(" --><body>") + QByteArray("b=2 ").repeated(200) +
                   QByteArray("<outline url=\"http://a.example/?") +
                   QByteArray("c=3&amp;").repeated(200) + QByteArray("\"/></body></opml>")
            << QList<VQListEntry>{entry("",
                                        "http://a.example/?" + QByteArray("c=3&").repeated(200))}
            << 0 << 0;
        // The opml, body and innermost outline elements take three levels, so MaxDepth - 3
        // wrappers put the innermost one exactly at the limit.
        QTest::newRow("opml nested as deep as allowed")
            << VQListFormat::Opml
            << "<opml><body>" +
                   QByteArray("<outline text=\"x\">").repeated(VQListImport::MaxDepth - 3) +
                   "<outline url=\"http://a.example/\"/>" +
                   QByteArray("</outline>").repeated(VQListImport::MaxDepth - 3) + "</body></opml>"
            << QList<VQListEntry>{entry("", "http://a.example/")} << 0 << 0;
        // Empty documents are neither jobs nor errors, even 50000 of them.
        QTest::newRow("yaml of empty documents only")
            << VQListFormat::Urlwatch << QByteArray("---\n").repeated(50000) << QList<VQListEntry>{}
            << 0 << 0;
    }

    void readsEachFormat()
    {
        QFETCH(VQListFormat, format);
        QFETCH(QByteArray, data);
        QFETCH(QList<VQListEntry>, entries);
        QFETCH(int, otherJobs);
        QFETCH(int, notWebAddresses);
        const VQListImport::Parsed parsed = VQListImport::parse(data, format);
        // Checked before the entries, so a failing row prints the parser's own reason and not just
        // a list that differs.
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(parsed.entries, entries);
        QCOMPARE(parsed.otherJobs, otherJobs);
        QCOMPARE(parsed.notWebAddresses, notWebAddresses);
    }

    void malformedFilesGiveOneLine_data()
    {
        QTest::addColumn<VQListFormat>("format");
        QTest::addColumn<QByteArray>("data");
        // The start of the expected message. Rows ending in a colon leave the rest open, since
        // that part depends on the detail of the failure.
        QTest::addColumn<QString>("error");
        QTest::newRow("opml cut off")
            << VQListFormat::Opml << QByteArray("<opml><body><outline url=\"http://a.example/\">")
            << QStringLiteral("not an OPML file: ");
        QTest::newRow("opml unclosed attribute")
            << VQListFormat::Opml << QByteArray("<opml><body><outline url=\"http://a/></body>")
            << QStringLiteral("not an OPML file: ");
        // Well-formed XML with another root element is refused too, and the message names the root
        // it found.
        QTest::newRow("other xml") << VQListFormat::Opml << QByteArray("<rss><channel/></rss>")
                                   << QStringLiteral("not an OPML file: its outermost element is "
                                                     "<rss>, not <opml>");
        QTest::newRow("opml of nothing")
            << VQListFormat::Opml << QByteArray("   ") << QStringLiteral("not an OPML file: ");
        QTest::newRow("yaml syntax")
            << VQListFormat::Urlwatch << QByteArray("name: [unclosed\nurl: http://a.example/\n")
            << QStringLiteral("not a urlwatch job list: ");
        // Jobs are numbered from 1 in messages, and a whole top-level list counts as one job.
        QTest::newRow("yaml list, not jobs")
            << VQListFormat::Urlwatch << QByteArray("- http://a.example/\n- http://b.example/\n")
            << QStringLiteral("not a urlwatch job list: job 1 is not a set of keys");
        // One faulty job refuses the file: the good job before it must not be imported either.
        QTest::newRow("job without url")
            << VQListFormat::Urlwatch << QByteArray("url: http://a.example/\n---\nname: lonely\n")
            << QStringLiteral("not a urlwatch job list: job 2 has no url");
        // A url key whose value is not a plain scalar is treated like a missing one.
        QTest::newRow("url that is a list")
            << VQListFormat::Urlwatch << QByteArray("url: [http://a.example/]\n")
            << QStringLiteral("not a urlwatch job list: job 1 has no url");
        // A reader that recursed once per bracket could run out of stack here; the test asks for
        // an ordinary error instead.
        QTest::newRow("deep nesting") << VQListFormat::Urlwatch << QByteArray(100000, '[')
                                      << QStringLiteral("not a urlwatch job list: ");
        QTest::newRow("opml element with too many attributes")
            << VQListFormat::Opml << opmlWithAttributes(VQListImport::MaxAttributesPerElement + 1)
            << QStringLiteral("not an OPML file: an element has more than 100 attributes");
        // With opml and body around them, MaxDepth outlines reach two levels beyond the limit.
        QTest::newRow("opml nested too deep")
            << VQListFormat::Opml
            << "<opml><body>" +
                   QByteArray("<outline text=\"x\">").repeated(VQListImport::MaxDepth) +
                   QByteArray("</outline>").repeated(VQListImport::MaxDepth) + "</body></opml>"
            << QStringLiteral("not an OPML file: elements are nested deeper than 256");
        // The declaration itself is refused, however little it expands to: here it would give only
        // 16 letters.
        QTest::newRow("opml declaring its own entities")
            << VQListFormat::Opml
            << QByteArray("<!DOCTYPE opml [<!ENTITY e \"eeeeeeee\">]><opml><body>"
                          "<outline text=\"&e;&e;\" url=\"http://a.example/\"/></body></opml>")
            << QStringLiteral("not an OPML file: the file declares entities or attributes");
        QTest::newRow("opml declaring default attributes")
            << VQListFormat::Opml
            << QByteArray("<!DOCTYPE opml [<!ATTLIST outline a CDATA \"1\">]><opml/>")
            << QStringLiteral("not an OPML file: the file declares entities or attributes");
        QTest::newRow("yaml anchor on an empty key")
            << VQListFormat::Urlwatch << QByteArray(",&x : ")
            << QStringLiteral("not a urlwatch job list: ");
        // The nodes have to be counted while aliases are expanded, because the size of the text
        // says nothing about them.
        QTest::newRow("yaml aliases of aliases")
            << VQListFormat::Urlwatch << aliasLadder(12)
            << QStringLiteral("not a urlwatch job list: more nodes than");
        // Each repetition opens another mapping inside the one before, so this is 20000 levels
        // deep and never closed.
        QTest::newRow("yaml unclosed flow mapping")
            << VQListFormat::Urlwatch << QByteArray("{a: b, ").repeated(20000)
            << QStringLiteral("not a urlwatch job list: ");
        // The length is given because construction from a plain string would stop at the zero
        // byte: 18 bytes of address line and 3 binary ones.
        QTest::newRow("binary as text")
            << VQListFormat::Text << QByteArray("http://a.example/\n\0\x01\x02", 21)
            << QStringLiteral("not a list of addresses: the file holds binary data");
        // The byte E9 would begin a three-byte UTF-8 sequence, but a newline follows, so decoding
        // has to fail.
        QTest::newRow("latin-1 as text")
            << VQListFormat::Text << QByteArray("http://a.example/caf\xe9\n")
            << QStringLiteral("not a list of addresses: the file is not UTF-8 text");
        // One byte above the cap. The content would otherwise pass as a line that is no address,
        // so only the size can cause this error.
        QTest::newRow("too large")
            << VQListFormat::Text << QByteArray(VQListImport::MaxFileBytes + 1, 'a')
            << QStringLiteral("the file is larger than");
    }

    void malformedFilesGiveOneLine()
    {
        QFETCH(VQListFormat, format);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        const VQListImport::Parsed parsed = VQListImport::parse(data, format);
        QVERIFY(!parsed.ok());
        // Only the beginning is compared, and the full message is printed if it differs.
        QVERIFY2(parsed.error.startsWith(error), qPrintable(parsed.error));
        QVERIFY(!parsed.error.contains(QLatin1Char('\n')));
        // Nothing read before the fault may leak out, so a caller can't import half a file.
        QVERIFY(parsed.entries.isEmpty());
    }

    // Every form stops when its progress asks it to and then imports nothing; a progress that
    // goes on sees the reading reach the end.
    void stopsWhenTheProgressSaysSo_data()
    {
        QTest::addColumn<VQListFormat>("format");
        QTest::addColumn<QByteArray>("data");
        // How many progress calls answer true before one answers false; 0 refuses the very first
        // call.
        QTest::addColumn<int>("callsBeforeStop");
        QByteArray jobs;
        QByteArray outlines = "<opml><body>";
        // The lists are long so that reading asks for progress often enough: the midway rows need
        // at least 101 calls for urlwatch and 2 for OPML.
        for (int i = 0; i < 3000; ++i) {
            jobs += "url: http://a.example/" + QByteArray::number(i) + "\n---\n";
            outlines += "<outline url=\"http://a.example/" + QByteArray::number(i) + "\"/>";
        }
        outlines += "</body></opml>";
        QTest::newRow("urlwatch, at once") << VQListFormat::Urlwatch << jobs << 0;
        QTest::newRow("urlwatch, midway") << VQListFormat::Urlwatch << jobs << 100;
        QTest::newRow("opml, at once") << VQListFormat::Opml << outlines << 0;
        QTest::newRow("opml, midway") << VQListFormat::Opml << outlines << 1;
        QTest::newRow("text, at once")
            << VQListFormat::Text << QByteArray("http://a.example/\n") << 0;
    }

    void stopsWhenTheProgressSaysSo()
    {
        QFETCH(VQListFormat, format);
        QFETCH(QByteArray, data);
        QFETCH(int, callsBeforeStop);
        int calls = 0;
        qint64 reached = -1;
        const VQListImport::Parsed stopped =
            VQListImport::parse(data, format, [&](qint64 done, qint64 total) {
                // Progress that runs backwards or reports a wrong total stops the reading without
                // being counted, so the comparison of calls below fails.
                if (done < reached || total != data.size())
                    return false;
                reached = done;
                // The refusing call is counted as well. With 100, calls 1 to 100 answer true, and
                // call 101 answers false and leaves the counter at 101.
                return calls++ < callsBeforeStop;
            });
        // A stopped reading has its own flag, and it also counts as not ok, so checking ok alone
        // is enough to keep it from being imported.
        QVERIFY(stopped.cancelled);
        QVERIFY(!stopped.ok());
        QVERIFY(stopped.entries.isEmpty());
        // An exact match also shows that the parser does not ask again after being told to stop.
        QCOMPARE(calls, callsBeforeStop + 1);

        // The second reading uses the same counter, so it starts over.
        calls = 0;
        const VQListImport::Parsed read =
            VQListImport::parse(data, format, [&](qint64, qint64) { return ++calls > 0; });
        QVERIFY2(read.ok(), qPrintable(read.error));
        QVERIFY(!read.entries.isEmpty());
        QVERIFY(calls >= 1);
    }

    // The first three rows have content that points elsewhere or nowhere, so they show a known
    // extension deciding, in either case of letters. The other names have no extension and leave
    // the decision to the content.
    void guessesTheFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<VQListFormat>("format");
        QTest::newRow("opml name")
            << QStringLiteral("feeds.opml") << QByteArray("x") << VQListFormat::Opml;
        QTest::newRow("yaml name")
            << QStringLiteral("urls.YAML") << QByteArray("<") << VQListFormat::Urlwatch;
        QTest::newRow("txt name") << QStringLiteral("a.txt") << QByteArray("url: x")
                                  << VQListFormat::Text;
        // Whitespace before the first angle bracket must not hide the XML.
        QTest::newRow("xml content")
            << QStringLiteral("list") << QByteArray("\n <?xml?><opml/>") << VQListFormat::Opml;
        QTest::newRow("jobs content")
            << QStringLiteral("urls") << QByteArray("name: a\nurl: b\n") << VQListFormat::Urlwatch;
        // An address has a colon too, so a colon alone must not make a line a urlwatch key.
        QTest::newRow("addresses")
            << QStringLiteral("urls") << QByteArray("http://a.example/\n") << VQListFormat::Text;
    }

    void guessesTheFormat()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(VQListFormat, format);
        QCOMPARE(VQListImport::guessFormat(name, data), format);
    }

    // An export goes in the format its file's name ends in; the format chosen counts only
    // when the name says nothing, and gives a name without extension its own.
    void exportTakesTheFormatOfTheName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<VQListFormat>("chosen");
        // The path after a missing extension has been added; otherwise it equals the given path,
        // letter case included.
        QTest::addColumn<QString>("writtenTo");
        QTest::addColumn<VQListFormat>("format");
        QTest::newRow("yaml name, OPML chosen")
            << "/h/urls.yaml" << VQListFormat::Opml << "/h/urls.yaml" << VQListFormat::Urlwatch;
        QTest::newRow("yml name") << "/h/urls.yml" << VQListFormat::Text << "/h/urls.yml"
                                  << VQListFormat::Urlwatch;
        QTest::newRow("opml name, text chosen")
            << "/h/feeds.OPML" << VQListFormat::Text << "/h/feeds.OPML" << VQListFormat::Opml;
        QTest::newRow("txt name") << "/h/a.txt" << VQListFormat::Opml << "/h/a.txt"
                                  << VQListFormat::Text;
        QTest::newRow("no extension, urlwatch chosen")
            << "/h/jobs" << VQListFormat::Urlwatch << "/h/jobs.yaml" << VQListFormat::Urlwatch;
        QTest::newRow("no extension, text chosen")
            << "/h/list" << VQListFormat::Text << "/h/list.txt" << VQListFormat::Text;
        // An unknown extension is still an extension: the chosen format applies, but nothing is
        // appended to the name.
        QTest::newRow("unknown extension keeps the choice")
            << "/h/feeds.xml" << VQListFormat::Opml << "/h/feeds.xml" << VQListFormat::Opml;
        // Only the file name may be searched for a dot. Searching the whole path would find the
        // one in v1.2 and leave the name without its extension.
        QTest::newRow("a dot in the folder only")
            << "/h/v1.2/list" << VQListFormat::Opml << "/h/v1.2/list.opml" << VQListFormat::Opml;
    }

    void exportTakesTheFormatOfTheName()
    {
        QFETCH(QString, path);
        QFETCH(VQListFormat, chosen);
        QFETCH(QString, writtenTo);
        QFETCH(VQListFormat, format);
        const VQListExportTarget target = listExportTarget(path, chosen);
        QCOMPARE(target.path, writtenTo);
        QCOMPARE(target.format, format);
        // The lookup by name gives no value for missing or unknown extensions. Falling back to the
        // choice must agree with the format of the export target.
        QCOMPARE(listFormatOfFileName(path).value_or(chosen), format);
    }

    void appendsInOrderAndSkipsListedAddresses()
    {
        auto worker = workerWith({QStringLiteral("http://a.example/")});
        // Traced through: B is added, A is already listed, C is added, and the second B is skipped
        // because this same call has just added it. That makes 2 added and 2 already listed.
        const QList<VQListEntry> entries{
            entry("B", "http://b.example/"), entry("A again", "http://a.example/"),
            entry("C", "http://c.example/"), entry("B twice", "http://b.example/")};
        VQListImport::Appended appended;
        {
            // appendTo leaves locking to its caller. The block ends the guard before urlsOf takes
            // the lock again.
            const std::lock_guard guard(worker->lock());
            appended = VQListImport::appendTo(*worker, entries);
        }
        QCOMPARE(appended.added, 2);
        QCOMPARE(appended.alreadyListed, 2);
        QCOMPARE(appended.watchers.size(), 2);
        // For a repeated address the first title stays.
        QCOMPARE(appended.watchers[0]->title(), QStringLiteral("B"));
        QCOMPARE(urlsOf(*worker), QStringList({QStringLiteral("http://a.example/"),
                                               QStringLiteral("http://b.example/"),
                                               QStringLiteral("http://c.example/")}));
        // Built by hand with a single skipped job, so the summary shows the counts of both
        // structures. The count of unsuitable addresses is zero and gets no mention.
        VQListImport::Parsed parsed;
        parsed.otherJobs = 1;
        QCOMPARE(VQListImport::summary(parsed, appended),
                 QStringLiteral("Added 2 watcher(s), skipped 2 already in the list, skipped 1 "
                                "urlwatch job(s) of other kinds (commands, browser jobs)."));
    }

    void announcedAppendTellsWhoFollowsTheList_data()
    {
        QTest::addColumn<QList<VQListEntry>>("entries");
        QTest::addColumn<int>("added");
        QTest::newRow("new addresses at the end")
            << QList<VQListEntry>{entry("B", "http://b.example/"),
                                  entry("A again", "http://a.example/"),
                                  entry("C", "http://c.example/")}
            << 2;
        // Nothing new means no signal at all, not one with a count of zero.
        QTest::newRow("every address already listed")
            << QList<VQListEntry>{entry("A again", "http://a.example/")} << 0;
        // Three new addresses against a cap of 2 are refused as a whole, not cut down to two.
        QTest::newRow("more than one request may add")
            << QList<VQListEntry>{entry("B", "http://b.example/"), entry("C", "http://c.example/"),
                                  entry("D", "http://d.example/")}
            << 0;
    }

    void announcedAppendTellsWhoFollowsTheList()
    {
        QFETCH(QList<VQListEntry>, entries);
        QFETCH(int, added);
        VQListLimits limits;
        limits.maxWatchersPerRequest = 2;
        VQListLimits::overrideForTesting(limits);
        auto worker = workerWith({QStringLiteral("http://a.example/")});
        QList<QPair<int, int>> inserted;
        // Worker and test object live in the same thread, so the slot runs directly inside
        // appendAnnounced and its results are there when that call returns.
        connect(worker.get(), &VQWatchersWorker::watchersInserted, this,
                [&inserted, &worker](int first, int count) {
                    // Announced once the rows are in, with the lock free again.
                    const std::lock_guard guard(worker->lock());
                    // New rows go to the end, so first plus count is the new size: 1 + 2 = 3 in
                    // the first row of the table.
                    QCOMPARE(worker->watchersCount(), first + count);
                    inserted.append({first, count});
                });
        const VQListImport::Appended appended = VQListImport::appendAnnounced(*worker, entries);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the small cap in force for later tests.
        VQListLimits::overrideForTesting({});
        QCOMPARE(appended.added, added);
        // The row where additions would begin, which is the old size of 1, even when nothing was
        // added.
        QCOMPARE(appended.firstRow, 1);
        QCOMPARE(urlsOf(*worker).size(), 1 + added);
        // A whole batch is announced by one signal with its range, not by one signal per watcher.
        if (added > 0)
            QCOMPARE(inserted, (QList<QPair<int, int>>{{1, added}}));
        else
            QVERIFY(inserted.isEmpty());
    }

    void importsBeyondTheCapsAddNothing_data()
    {
        QTest::addColumn<int>("already");
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("refusal");
        // Caps of 5 per request and 8 per list.
        QTest::newRow("within both caps") << 2 << 5 << 5 << QString();
        QTest::newRow("more than one request may add")
            << 0 << 6 << 0 << QStringLiteral("more than 5 addresses at once; nothing was added");
        // 4 listed plus 5 new make 9, beyond 8, although 5 alone is within the cap per request.
        QTest::newRow("the list would grow beyond its cap")
            << 4 << 5 << 0
            << QStringLiteral("the list would hold more than 8 watchers; nothing was added");
        // 3 + 5 = 8 reaches the cap without passing it, so all five are added.
        QTest::newRow("exactly full") << 3 << 5 << 5 << QString();
    }

    void importsBeyondTheCapsAddNothing()
    {
        QFETCH(int, already);
        QFETCH(int, imported);
        QFETCH(int, added);
        QFETCH(QString, refusal);
        VQListLimits limits;
        limits.maxWatchersPerRequest = 5;
        limits.maxWatchersPerList = 8;
        VQListLimits::overrideForTesting(limits);
        // Listed and imported addresses use different host names, so the only duplicate is the one
        // added on purpose below.
        QStringList listed;
        for (int i = 0; i < already; ++i)
            listed << QStringLiteral("http://listed%1.example/").arg(i);
        auto worker = workerWith(listed);
        QList<VQListEntry> entries;
        for (int i = 0; i < imported; ++i)
            entries << VQListEntry{QString(), QStringLiteral("http://new%1.example/").arg(i)};
        // Addresses already in the list do not count against the caps.
        if (already > 0)
            entries << VQListEntry{QString(), listed.first()};
        VQListImport::Appended appended;
        {
            const std::lock_guard guard(worker->lock());
            appended = VQListImport::appendTo(*worker, entries);
        }
        VQListLimits::overrideForTesting({});
        QCOMPARE(appended.added, added);
        // An empty refusal means the entries were accepted.
        QCOMPARE(appended.refusal, refusal);
        QCOMPARE(urlsOf(*worker).size(), already + added);
    }

    void exportsReadBackTheSame_data()
    {
        QTest::addColumn<VQListFormat>("format");
        QTest::newRow("opml") << VQListFormat::Opml;
        QTest::newRow("urlwatch") << VQListFormat::Urlwatch;
        QTest::newRow("text") << VQListFormat::Text;
    }

    void exportsReadBackTheSame()
    {
        QFETCH(VQListFormat, format);
        // The titles hold characters that mean something in XML or YAML. Written unquoted, the
        // last one would be a YAML document separator and would split its job.
        const QList<VQListEntry> entries{
            entry("Plain", "http://a.example/"),
            entry("Quotes \" ' & <tags> : - # {x}", "https://b.example/p?q=1&r=2#frag"),
            entry("Ünïcødé ☃", "http://c.example/%C3%BC"), entry("", "http://d.example/"),
            entry("---", "http://e.example/")};
        const QByteArray data = VQListExport::write(entries, format);
        const VQListImport::Parsed parsed = VQListImport::parse(data, format);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(parsed.notWebAddresses, 0);
        QList<VQListEntry> expected = entries;
        // Adjusts the expectation to what a format can carry: plain text keeps addresses only, so
        // its titles come back empty.
        for (VQListEntry& e : expected) {
            if (format == VQListFormat::Text)
                e.title.clear();
            else if (format == VQListFormat::Opml && e.title.isEmpty())
                e.title = e.url; // outlines need a text: an untitled page shows its address
        }
        QCOMPARE(parsed.entries, expected);
    }

    void exportLeavesOutWatchersWithoutAddress()
    {
        auto worker = workerWith({QStringLiteral("http://a.example/")});
        {
            // The guard ends with this block so that the next one can take the lock for the
            // export.
            const std::lock_guard guard(worker->lock());
            worker->createNewWatcher();
        }
        const std::lock_guard guard(worker->lock());
        // Entries are collected with the lock held by the caller. The title equals the address
        // because workerWith titles watchers that way.
        QCOMPARE(VQListExport::entriesOf(*worker),
                 QList<VQListEntry>{entry("http://a.example/", "http://a.example/")});
    }

    void importFileThroughTheStoredList()
    {
        // The real file: what import saves is what the next start loads.
        QFile::remove(vqtest::watchersPath());
        const QString path = QDir::home().filePath(QStringLiteral("jobs.yaml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name: A\nurl: http://a.example/\n---\nname: B\nurl: http://b.example/\n");
        // Closing flushes the buffered bytes, which parseFile needs as it opens the same path on
        // its own.
        file.close();
        const VQListImport::Parsed parsed = VQListImport::parseFile(path);
        QVERIFY(parsed.ok());
        {
            // Not read-only, unlike the other workers here, so the additions reach the stored
            // file. It is destroyed at the end of the block, after its guard, and only then is the
            // file loaded again.
            VQWatchersWorker worker;
            const std::lock_guard guard(worker.lock());
            QCOMPARE(VQListImport::appendTo(worker, parsed.entries).added, 2);
        }
        VQWatchersWorker reloaded(VQWatchersWorker::Mode::ReadOnly);
        // The default watcher comes first because the first worker started without a stored file,
        // and the import went in after it.
        QCOMPARE(urlsOf(reloaded), QStringList({VQWatchersWorker::defaultWatcherURL(),
                                                QStringLiteral("http://a.example/"),
                                                QStringLiteral("http://b.example/")}));
        // A file that can't be opened is reported through the same result type as a malformed one.
        QVERIFY(
            !VQListImport::parseFile(QDir::home().filePath(QStringLiteral("missing.opml"))).ok());
    }
};

VQ_TEST_MAIN_CORE(TestVQListImport)
#include "tst_VQListImport.moc"

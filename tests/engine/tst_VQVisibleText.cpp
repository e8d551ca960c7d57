// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The text of pages and feeds as a person reads them.

#include "engine/VQVisibleText.h"

#include "VQTestMain.h"

// Runs pages, feeds and damaged markup through VQVisibleText::fromPage() and compares the text
// that comes out. Each table row holds an input and the exact result, or, for the megabyte inputs,
// only the length of the result. The last test gives a length limit as second argument. No state
// passes between the tests, so rows can be added in any order.
class TestVQVisibleText : public QObject
{
    Q_OBJECT

private slots:
    void fromPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");

        // Outside preformatted text, any run of spaces, newlines and tabs becomes a single space.
        QTest::newRow("plain text") << "Hello   world\n\tagain"
                                    << "Hello world again";
        // A block's end followed by another block's start gives one line break, not an empty line,
        // and inline tags such as <b> give none.
        QTest::newRow("blocks and br break lines")
            << "<html><body><h1>Static page 1</h1><p>First <b>bold</b> para</p>"
               "<div>Second<br>line</div><ul><li>one</li><li>two</li></ul></body></html>"
            << "Static page 1\nFirst bold para\nSecond\nline\none\ntwo";
        QTest::newRow("numbers and charset kept, head dropped")
            << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Title 42</title>"
               "<link rel=stylesheet href=x.css></head><body>Price 12.50 EUR</body></html>"
            << "Price 12.50 EUR";
        // Covers named, decimal and hexadecimal entities: &#65; is A and &#x42; is B. An unknown
        // name and a lone ampersand stay as written.
        QTest::newRow("entities decoded")
            << "<p>Fish &amp; chips &lt;3 &quot;q&quot; &#65;&#x42;&#x1F600; caf&eacute;"
               "&nbsp;x &apos;a&apos; &bogus; & alone</p>"
            << QString::fromUtf8("Fish & chips <3 \"q\" AB\U0001F600 café x 'a' &bogus; & alone");
        // Zero, half of a surrogate pair and a number beyond the last Unicode character each
        // become U+FFFD. The last one also doesn't fit into 32 bits, so it must not wrap round to
        // some valid character.
        QTest::newRow("bad numeric entities")
            << "a&#0;b&#xD800;c&#99999999999;d" << QString::fromUtf8("a\uFFFDb\uFFFDc\uFFFDd");
        // The paragraph inside the script's string must not be read as a tag, and neither must the
        // one in the comment. Noscript is dropped as well.
        QTest::newRow("script style comment template dropped")
            << "<p>before</p><script>var s = '<p>not shown</p>';</script><style>p{}</style>"
               "<!-- a <p>comment</p> --><template><p>later</p></template><noscript>Enable "
               "JavaScript</noscript><p>after</p>"
            << "before\nafter";
        // The end tag must be found in any case and with a space before its bracket, while "x<y"
        // inside the script opens nothing. A script is no block, so "a" and "b" join.
        QTest::newRow("script end tag in capitals") << "a<SCRIPT type=x>x<y</SCRIPT >b"
                                                    << "ab";
        QTest::newRow("quoted greater-than in attributes")
            << "<a title=\"1 > 0\" href='x>y'>link</a> text"
            << "link text";
        // Here the quote is part of an unquoted value. If it opened a quoted one, the bracket
        // after it would not end the tag and "one" would be lost.
        QTest::newRow("stray quote outside a value") << "<p class=a\">one</p><p>two</p>"
                                                     << "one\ntwo";
        // Line breaks survive inside pre, but the two spaces in "line  2" still shrink to one, and
        // the newline before the end tag adds no empty line.
        QTest::newRow("preformatted keeps its lines") << "<pre>line 1\nline  2\n</pre>after"
                                                      << "line 1\nline 2\nafter";
        QTest::newRow("table cells apart, rows on lines")
            << "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td>d</td></tr></table>"
            << "a b\nc d";
        QTest::newRow("broken: unclosed comment") << "<p>kept</p><!-- never closed <p>gone</p>"
                                                  << "kept";
        QTest::newRow("broken: unclosed tag") << "<p>kept</p><div class=\"x"
                                              << "kept";
        QTest::newRow("broken: unclosed script") << "kept<script>gone"
                                                 << "kept";
        // A less-than sign starts a tag only if something like a tag name follows. Before a space,
        // an equals sign or the end of the input it is text.
        QTest::newRow("broken: lone less-than") << "1 < 2 and 3 <= 4 <"
                                                << "1 < 2 and 3 <= 4 <";
        // A div can't stand in a head, so it ends the head. Otherwise everything after an unclosed
        // head would be dropped along with the title.
        QTest::newRow("head without end ends at body content")
            << "<html><head><title>t</title><div>shown</div>"
            << "shown";
        // The character is added as a QChar because a plain C string would end at it.
        QTest::newRow("nul character") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                       << QString::fromUtf8("a\uFFFDb");

        // Only items give lines: the channel's own title and link are left out, and so is the
        // description.
        QTest::newRow("rss feed: one line per item")
            << "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Site</title>"
               "<link>http://s.example/</link><item><title>First  post</title>"
               "<link>http://s.example/1</link></item><item><title>Fish &amp; chips</title>"
               "<link>http://s.example/2</link><description>&lt;p&gt;x&lt;/p&gt;"
               "</description></item></channel></rss>"
            << QString::fromUtf8("First post — http://s.example/1\nFish & chips — "
                                 "http://s.example/2");
        // The "self" link comes first but the "alternate" one is taken. The title is decoded to
        // <b>Bold</b> and then stripped of its tags. An entry without a link gives its title with
        // no dash.
        QTest::newRow("atom feed: alternate link, html title")
            << "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>S</title><entry>"
               "<link rel=\"self\" href=\"http://s.example/self\"/>"
               "<link rel=\"alternate\" href=\"http://s.example/a\"/>"
               "<title type=\"html\">&lt;b&gt;Bold&lt;/b&gt; news</title></entry>"
               "<entry><title>No link</title></entry></feed>"
            << QString::fromUtf8("Bold news — http://s.example/a\nNo link");
        // In RDF the items stand beside the channel, not inside it, so they must be found there
        // too.
        QTest::newRow("rdf feed")
            << "<?xml version=\"1.0\"?><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
               "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>C</title></channel>"
               "<item><title>T</title><link>http://r.example/</link></item></rdf:RDF>"
            << QString::fromUtf8("T — http://r.example/");
        // The second item is cut off before its title ends, so it is left out completely instead
        // of giving a partial line.
        QTest::newRow("truncated feed keeps what was read")
            << "<rss><channel><item><title>A</title></item><item><title>B"
            << "A";
        // An XML declaration alone doesn't make a feed; the root element does.
        QTest::newRow("xhtml page is no feed")
            << "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body>"
               "<p>Page</p></body></html>"
            << "Page";
        // When feed parsing fails before any item was read, the input goes through the ordinary
        // markup path: <rss> and <channel> vanish as tags, and the two stray signs between them
        // stay as text.
        QTest::newRow("broken xml that opens like a feed reads as markup")
            << "<rss><<<channel>text &amp; more"
            << "<<text & more";
    }
    void fromPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, expected);
        QCOMPARE(VQVisibleText::fromPage(page), expected);
    }

    // A megabyte on one line, in the shapes that make a careless converter slow: it returns,
    // and with what it should.
    void oneMegabyteLine_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<qsizetype>("expectedLength");
        // The divisors below are the lengths of the repeated pieces. For "word " that gives 209715
        // repeats or 1048575 characters, and the trailing space is trimmed, leaving 1048574.
        const int n = 1024 * 1024;
        QTest::newRow("words") << QString(QStringLiteral("word ")).repeated(n / 5)
                               << qsizetype(n / 5 * 5 - 1);
        QTest::newRow("tags") << QString(QStringLiteral("<b>x</b>")).repeated(n / 8)
                              << qsizetype(n / 8);
        // The first opening swallows the rest. A converter that searched to the end again from
        // each of the 262144 openings would take quadratic time; the unclosed quotes and scripts
        // below press on the same point.
        QTest::newRow("unclosed comments")
            << QString(QStringLiteral("<!--")).repeated(n / 4) << qsizetype(0);
        QTest::newRow("unclosed quotes")
            << QString(QStringLiteral("<a b=\"")).repeated(n / 6) << qsizetype(0);
        QTest::newRow("unclosed scripts")
            << QString(QStringLiteral("<script>")).repeated(n / 8) << qsizetype(0);
        QTest::newRow("entities") << QString(QStringLiteral("&amp;")).repeated(n / 5)
                                  << qsizetype(n / 5);
        QTest::newRow("lone ampersands")
            << QString(QStringLiteral("&")).repeated(n) << qsizetype(n);
        // Over a hundred thousand nested elements, then end tags that match none of them. One
        // recursive call per level, or a search through all open elements for each end tag, would
        // show here.
        QTest::newRow("deep nesting") << QString(QStringLiteral("<div>")).repeated(n / 10) +
                                             QString(QStringLiteral("</span>")).repeated(n / 14)
                                      << qsizetype(0);
    }
    void oneMegabyteLine()
    {
        QFETCH(QString, page);
        QFETCH(qsizetype, expectedLength);
        // Comparing lengths keeps a failure message short where the texts themselves may be a
        // megabyte long.
        QCOMPARE(VQVisibleText::fromPage(page).size(), expectedLength);
    }

    void cutAtTheLimit()
    {
        const QString page = QString(QStringLiteral("<p>abc</p>")).repeated(100);
        // Line breaks count towards the limit: "abc", a break, "abc" and a break make 8, which
        // leaves room for two more letters.
        QCOMPARE(VQVisibleText::fromPage(page, 10), QStringLiteral("abc\nabc\nab"));
        // A character of two units is never cut in half.
        QCOMPARE(VQVisibleText::fromPage(QString::fromUtf8("ab\U0001F600"), 3),
                 QStringLiteral("ab"));
    }
};

VQ_TEST_MAIN_CORE(TestVQVisibleText)
#include "tst_VQVisibleText.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

// The region of a page: CSS selectors as XPath, and what libxml2 picks from a page with them.

#include "engine/VQPageRegion.h"

#include "VQTestMain.h"

namespace {

// The selection tests compare exact text from this page, so a change here means changing their
// rows too. It holds one class shared by two products, a price with a second class, and list items
// that are never closed.
const QString shop = QStringLiteral("<!DOCTYPE html><html><head><title>Shop</title></head><body>"
                                    "<div id=\"counter\">Visitors: 1234</div>"
                                    "<div class=\"product main\" data-sku=\"A-1\"><h1>Lamp</h1>"
                                    "<span class=\"price\">12.50 EUR</span><p>In stock</p></div>"
                                    "<div class=\"product\" data-sku=\"B-2\"><h1>Chair</h1>"
                                    "<span class=\"price old\">40 EUR</span></div>"
                                    "<ul><li lang=\"en-GB\">one<li lang=\"fr\">deux</ul>"
                                    "</body></html>");

} // namespace

// The tests cover two stages. xpathOf() turns a selector into XPath or gives a reason for refusing
// it, and select() applies a region to a page. The first two table tests pin the translation
// without any page; the others run regions on real markup and tell apart text found, nothing found
// and an expression in error.
class TestVQPageRegion : public QObject
{
    Q_OBJECT

private slots:
    void cssBecomesXPath_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("xpath");
        QTest::newRow("type") << "div"
                              << "//div";
        // XPath compares names case-sensitively and the HTML parser stores element names in lower
        // case, so the selector has to be lowered as well.
        QTest::newRow("type in upper case") << "DIV"
                                            << "//div";
        QTest::newRow("universal") << "*"
                                   << "//*";
        QTest::newRow("id") << "#price"
                            << "//*[@id='price']";
        // The blanks around both sides make this a match on whole words. The class "price old"
        // becomes " price old " and contains " price ", while "priceless" does not.
        QTest::newRow("class")
            << ".price"
            << "//*[contains(concat(' ', normalize-space(@class), ' '), ' price ')]";
        QTest::newRow("type, id and class")
            << "span#p.a"
            << "//span[@id='p'][contains(concat(' ', normalize-space(@class), ' '), ' a ')]";
        QTest::newRow("attribute present") << "[data-sku]"
                                           << "//*[@data-sku]";
        QTest::newRow("attribute equal") << "div[data-sku=\"A-1\"]"
                                         << "//div[@data-sku='A-1']";
        QTest::newRow("attribute begins") << "a[href^=https]"
                                          << "//a[starts-with(@href, 'https')]";
        // XPath 1.0 has starts-with() but no ends-with(), so the end is cut out by position.
        // Positions count from 1: for the four characters of ".pdf" the start is length - 3, which
        // for "a.pdf" is 2 and gives ".pdf".
        QTest::newRow("attribute ends")
            << "a[href$='.pdf']"
            << "//a[substring(@href, string-length(@href) - 3) = '.pdf']";
        QTest::newRow("attribute contains") << "a[href*=shop]"
                                            << "//a[contains(@href, 'shop')]";
        QTest::newRow("attribute word")
            << "[rel~=next]"
            << "//*[contains(concat(' ', normalize-space(@rel), ' '), ' next ')]";
        // The hyphen in the second test keeps "en" from matching a longer word such as "eng",
        // while "en-GB" still matches.
        QTest::newRow("attribute language") << "[lang|=en]"
                                            << "//*[@lang='en' or starts-with(@lang, 'en-')]";
        // An XPath 1.0 string has no escape for its own quote, so a value with an apostrophe must
        // be put in double quotes.
        QTest::newRow("quote inside a value") << "[title=\"it's\"]"
                                              << "//*[@title=\"it's\"]";
        // Two blanks mean the same as one: any depth below, hence the double slash.
        QTest::newRow("descendant") << "div  span"
                                    << "//div//span";
        QTest::newRow("child") << "ul > li"
                               << "//ul/li";
        QTest::newRow("child without blanks") << "ul>li"
                                              << "//ul/li";
        QTest::newRow("comma list") << "h1, #a"
                                    << "//h1 | //*[@id='a']";
        // The backslash makes the colon part of the name. Without it the colon would begin a
        // pseudo-class, which is refused.
        QTest::newRow("escaped id") << "#a\\:b"
                                    << "//*[@id='a:b']";
        // The prefix hands over the expression untranslated, less the blanks in front of it.
        QTest::newRow("xpath as given") << "xpath: //p[2]/text()"
                                        << "//p[2]/text()";
    }

    void cssBecomesXPath()
    {
        QFETCH(QString, selector);
        QFETCH(QString, xpath);
        QString error;
        // When the translation fails, the error text takes the place of the result, so the failed
        // comparison prints the reason.
        QCOMPARE(VQPageRegion::xpathOf(selector, &error).value_or(error), xpath);
    }

    void selectorsRefusedWithAReason_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("reason");
        // Blanks alone count as empty.
        QTest::newRow("empty") << "  "
                               << "the selector is empty";
        QTest::newRow("pseudo-class") << "li:first-child"
                                      << "pseudo-classes";
        QTest::newRow("sibling") << "h1 + p"
                                 << "sibling combinator";
        QTest::newRow("open attribute") << "[a=\"b"
                                        << "not closed";
        // The combinator needs a selector after it.
        QTest::newRow("dangling child") << "ul >"
                                        << "ends too early";
        QTest::newRow("empty xpath") << "xpath:"
                                     << "XPath expression is empty";
    }

    // Only a part of each message is compared, so the rest of the wording can change without
    // breaking the test.
    void selectorsRefusedWithAReason()
    {
        QFETCH(QString, selector);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!VQPageRegion::xpathOf(selector, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void selectsFromThePage_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        QTest::newRow("one element, outer HTML") << ".main .price"
                                                 << "<span class=\"price\">12.50 EUR</span>";
        // The counter is named last in the selector but comes first in the result: matches follow
        // the page, not the selector. They are joined with a line break.
        QTest::newRow("several in document order")
            << "span.price, #counter"
            << "<div id=\"counter\">Visitors: 1234</div>\n<span class=\"price\">12.50 "
               "EUR</span>\n<span class=\"price old\">40 EUR</span>";
        QTest::newRow("attribute and child") << "div[data-sku=B-2] > h1"
                                             << "<h1>Chair</h1>";
        // The parser ends the first item where the second begins, and the closing tag appears in
        // the output although the page has none. "fr" does not match the language.
        QTest::newRow("an unclosed list item") << "li[lang|=en]"
                                               << "<li lang=\"en-GB\">one</li>";
        QTest::newRow("xpath text nodes") << "xpath://h1/text()"
                                          << "Lamp\nChair";
        // An expression may also yield a string or a number instead of elements. A whole number is
        // written without decimals.
        QTest::newRow("xpath string") << "xpath:string(//p)"
                                      << "In stock";
        QTest::newRow("xpath number") << "xpath:count(//h1)"
                                      << "2";
    }

    void selectsFromThePage()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        const VQPageRegion::Selection selection = VQPageRegion::select(shop, region);
        // The error is checked first, so a refused expression shows its reason and not merely a
        // missing text.
        QVERIFY2(selection.error.isEmpty(), qPrintable(selection.error));
        QCOMPARE(selection.text.value_or(QStringLiteral("<nothing>")), text);
    }

    // A region that matches nothing is not an error: text and error both stay empty, and the same
    // holds for an empty page. Only an expression that cannot be parsed sets the error, so callers
    // must look at both fields.
    void nothingMatchedOrNoExpression()
    {
        VQPageRegion::Selection none = VQPageRegion::select(shop, QStringLiteral("#missing"));
        QVERIFY(!none.text);
        QVERIFY(none.error.isEmpty());

        none = VQPageRegion::select(QString(), QStringLiteral("div"));
        QVERIFY(!none.text);
        QVERIFY(none.error.isEmpty());

        const VQPageRegion::Selection bad = VQPageRegion::select(shop, QStringLiteral("xpath://["));
        QVERIFY(!bad.text);
        QVERIFY(bad.error.contains(QLatin1String("XPath")));
    }

    // Outside text is data: whatever the page holds, the parser neither fetches nor reads a
    // file, and broken markup still gives its elements.
    void brokenAndHostilePages()
    {
        // The page declares an external entity that points to a local file, leaves tags open and
        // writes attributes without quotes. The second paragraph begins while the first and its
        // bold text are still open.
        const QString hostile = QStringLiteral(
            "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><p id=a>&e;<b>bold"
            "<p id=b>\u00e9t\u00e9 \U0001F600</p>");
        const VQPageRegion::Selection a = VQPageRegion::select(hostile, QStringLiteral("#a"));
        QVERIFY(a.text);
        // Password files on Unix normally hold a line for root, so this text would appear if the
        // entity had been replaced by the file.
        QVERIFY(!a.text->contains(QLatin1String("root:")));
        const VQPageRegion::Selection b = VQPageRegion::select(hostile, QStringLiteral("#b"));
        // The accents and the character outside the basic plane must survive the way into the
        // parser and back. The quotes around the id come from writing the element out again.
        QCOMPARE(b.text.value_or(QString()),
                 QStringLiteral("<p id=\"b\">\u00e9t\u00e9 \U0001F600</p>"));
    }
};

// Nothing here needs a display, a server or stored files: the input is the strings above.
VQ_TEST_MAIN_CORE(TestVQPageRegion)
#include "tst_VQPageRegion.moc"

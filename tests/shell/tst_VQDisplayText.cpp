// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQDisplayText.h"

#include "VQTestMain.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

namespace {

// Checks how VQDisplayText makes arbitrary text fit to show: cut to a bounded length, control
// characters turned into blanks, and markup shown as characters. Most slots take their cases from
// the _data() slot of the same name, and none depends on another. Where Qt interprets the string
// itself, the result goes through a real document, window, label or message box, so the test sees
// what Qt makes of it.
const QString Ellipsis(QChar(0x2026));

// What a rich-text tooltip shows as plain text.
QString shownByRichText(const QString& html)
{
    // Real tags vanish in this conversion while escaped ones come back as characters: "&lt;b&gt;"
    // returns as "<b>".
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class TestDisplayText : public QObject
{
    Q_OBJECT

private slots:
    void elided_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("shown");

        QTest::newRow("short text unchanged")
            << QStringLiteral("Apple Hotnews") << 300 << QStringLiteral("Apple Hotnews");
        QTest::newRow("markup kept as characters")
            << QStringLiteral("<img src=\"/etc/passwd\"><b>x</b>") << 300
            << QStringLiteral("<img src=\"/etc/passwd\"><b>x</b>");
        QTest::newRow("exactly the length")
            << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        // The limit includes the ellipsis: six characters with a limit of 5 keep four and add one.
        QTest::newRow("one over: cut with an ellipsis")
            << QStringLiteral("abcdef") << 5 << QStringLiteral("abcd") + Ellipsis;
        // Each control character gives one blank, so CR LF gives two and the length stays the
        // same. Of the escape sequence only the ESC character goes; "[31m" remains as text.
        QTest::newRow("line breaks, tabs and escapes become blanks")
            << QStringLiteral("a\r\nb\tc\x1b[31md\x7f\u0085e\u2028f") << 300
            << QStringLiteral("a  b c [31md  e f");
        QTest::newRow("NUL becomes a blank")
            << QString(QChar(0)) + QStringLiteral("x") << 300 << QStringLiteral(" x");
        // An emoji takes two UTF-16 units. A limit of 5 leaves room for four units before the
        // ellipsis, and the fourth would be half of the pair, so the cut moves back to "abc" and
        // the result has only four units.
        QTest::newRow("surrogate pair not split")
            << QStringLiteral("abc\U0001F600def") << 5 << QStringLiteral("abc") + Ellipsis;
        // Here the first four units are "ab" and the whole pair, so the result fills all five.
        QTest::newRow("surrogate pair kept when it fits")
            << QStringLiteral("ab\U0001F600def") << 5 << QStringLiteral("ab\U0001F600") + Ellipsis;
        QTest::newRow("empty") << QString() << 300 << QString();
    }

    void elided()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, shown);
        const QString result = VQDisplayText::elided(text, maxLength);
        QCOMPARE(result, shown);
        // Not an equality, since short texts and a cut before a surrogate pair stay below the
        // limit.
        QVERIFY(result.size() <= maxLength);
    }

    void elidedBoundsAHugeTitle()
    {
        const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
        const QString shown = VQDisplayText::elided(huge);
        QCOMPARE(shown.size(), VQDisplayText::LineLength);
        QVERIFY(shown.endsWith(Ellipsis));
    }

    void elidedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("shown");

        // Unlike in elided(), breaks survive here: CR LF, a lone CR and LF each become one LF,
        // which makes four lines.
        QTest::newRow("breaks kept, CR LF as one") << QStringLiteral("one\r\ntwo\rthree\nfour")
                                                   << 12 << QStringLiteral("one\ntwo\nthree\nfour");
        // The ellipsis is put on the last line kept, so the result still has two lines.
        QTest::newRow("lines beyond the limit cut")
            << QStringLiteral("1\n2\n3\n4") << 2 << QStringLiteral("1\n2") + Ellipsis;
        QTest::newRow("other controls become blanks")
            << QStringLiteral("a\tb\x1b") << 12 << QStringLiteral("a b ");
    }

    void elidedLines()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(QString, shown);
        // The length limit of 1000 is far above these texts, so only the line limit can cut them.
        QCOMPARE(VQDisplayText::elidedLines(text, 1000, maxLines), shown);
    }

    void toolTipShowsTextLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("image") << QStringLiteral("<img src=\"/etc/passwd\">");
        QTest::newRow("bold and entity") << QStringLiteral("<b>x</b> &amp; y < z");
        QTest::newRow("two lines") << QStringLiteral("Last checked: today\nOutcome: <i>404</i>");
        QString tables;
        for (int i = 0; i < 100; ++i)
            tables += QStringLiteral("<table><tr><td>");
        // Kept below the tooltip's limit, so nothing is cut and the text has to come back whole.
        QTest::newRow("100 nested tables") << tables.left(VQDisplayText::ToolTipLength - 1);
    }

    void toolTipShowsTextLiterally()
    {
        QFETCH(QString, text);
        const QString tip = VQDisplayText::toolTip(text);
        // QToolTip takes it as rich text, which shows the characters as they were.
        QVERIFY(Qt::mightBeRichText(tip));
        // In the row with two lines the break has to be carried in a form that rich text keeps,
        // since a bare newline in HTML normally reads as a blank.
        QCOMPARE(shownByRichText(tip), text);
        QVERIFY(!tip.contains(QLatin1String("<img")));
        QVERIFY(!tip.contains(QLatin1String("<table")));
    }

    // An empty text must not yield an empty rich-text shell, because Qt shows no tooltip only for
    // an empty string.
    void toolTipOfNothingIsNone() { QVERIFY(VQDisplayText::toolTip(QString()).isEmpty()); }

    void toolTipIsBounded()
    {
        const QString huge(10 * 1024 * 1024, QLatin1Char('<'));
        const QString tip = VQDisplayText::toolTip(huge);
        // Each "<" grows to the four characters of "&lt;", so the markup may be several times
        // longer than the text shown; the factor of 10 leaves room for that and for surrounding
        // tags.
        QVERIFY(tip.size() < 10 * VQDisplayText::ToolTipLength);
        QCOMPARE(shownByRichText(tip).size(), VQDisplayText::ToolTipLength);
    }

    void windowTitleKeepsThePlaceholderLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("placeholder") << QStringLiteral("Changes of a [*] page");
        QTest::newRow("two placeholders") << QStringLiteral("[*][*] and [*]");
        QTest::newRow("markup") << QStringLiteral("<b>bold</b>");
    }

    void windowTitleKeepsThePlaceholderLiteral()
    {
        QFETCH(QString, text);
        QWidget window;
        // Qt reads "[*]" in a window title as the mark for unsaved changes and a doubled "[*][*]"
        // as the literal characters, so a title containing it needs escaping.
        window.setWindowTitle(VQDisplayText::windowTitle(text));
        // A modified window would show a lone placeholder as "*".
        if (text.contains(QLatin1String("[*]")))
            window.setWindowModified(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window handle exists once the window is shown, and it holds the title after Qt has
        // resolved the placeholders; windowTitle() would return the string as it was set.
        QCOMPARE(window.windowHandle()->title(), text);
    }

    void notificationBody_data()
    {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("body");
        QTest::newRow("server reads markup: escaped")
            << true << QStringLiteral("&lt;b&gt;A&lt;/b&gt; &amp; B\nC");
        QTest::newRow("plain server: as it is") << false << QStringLiteral("<b>A</b> & B\nC");
    }

    void notificationBody()
    {
        QFETCH(bool, markup);
        QFETCH(QString, body);
        // CR LF becomes one LF in both rows; only the escaping depends on the flag.
        QCOMPARE(VQDisplayText::notificationBody(QStringLiteral("<b>A</b> & B\r\nC"), markup),
                 body);
    }

    void labelsShowPlainText()
    {
        QLabel label;
        const QString title = QStringLiteral("<img src=\"/etc/passwd\">");
        VQDisplayText::setPlainText(&label, title);
        // The format matters as much as the text: with Qt's default, AutoText, the label would
        // guess that this title is rich text.
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), title);

        VQDisplayText::setPlainText(&label, QString(5000, QLatin1Char('y')));
        QCOMPARE(label.text().size(), VQDisplayText::LineLength);
    }

    void messageBoxShowsPlainText()
    {
        QMessageBox box;
        box.setText(QStringLiteral("<b>Title</b>"));
        box.setInformativeText(QStringLiteral("<img src=\"/etc/passwd\">"));
        VQDisplayText::makePlain(&box);
        // This reports the format of the main text only. The informative text has a label of its
        // own, so the loop below looks at the labels themselves.
        QCOMPARE(box.textFormat(), Qt::PlainText);
        int labelsWithText = 0;
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            ++labelsWithText;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // Makes sure the loop really saw both the main and the informative text, since it would
        // also pass without finding a label.
        QCOMPARE(labelsWithText, 2);
    }
};

VQ_TEST_MAIN_WIDGETS(TestDisplayText)
#include "tst_VQDisplayText.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Show Changes window on the offscreen platform: the choice among kept changes, the marks
// of deleted and inserted words and their contrast in light and dark palettes, page text shown
// as plain text, and a page with nothing kept.

#include "shell/VQShowChangesWindow.h"

#include "VQTestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

using Version = VQChangeHistory::Version;

namespace {

// These tests feed lists of kept page versions to a window and read back what its view shows. Each
// test builds its own window, passes versions to showChanges oldest first, then moves through the
// choosers and compares. The path back runs through marked(), which turns the character formats of
// the view's document into bracketed text, so one string comparison covers both wording and marks.
// The colours it looks for come from the same static functions that the palette test measures with
// contrast(). No state passes from one test to the next.
Version at(int hour, const QString& text)
{
    return {QDateTime(QDate(2026, 12, 18), QTime(hour, 0), Qt::UTC), text};
}

// The view's text with deleted runs as [-...-] and inserted runs as {+...+}, read back from
// the character formats.
QString marked(const QTextEdit* view)
{
    // The colours are derived from the view's own palette, so the reading works under whatever
    // palette the window was given.
    const QColor deleted = VQShowChangesWindow::deletedBackground(view->palette());
    const QColor inserted = VQShowChangesWindow::insertedBackground(view->palette());
    QString out;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        // The line break goes before each block but the first, so three lines give two breaks and
        // none trails at the end.
        if (block != view->document()->begin())
            out += QLatin1Char('\n');
        // A fragment is a run of characters with one format, so neighbouring words marked alike
        // come back inside a single pair of brackets.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QColor background = format.background().color();
            // The brush style is tested as well as the colour, because a format without a
            // background still reports a colour, that of an empty brush.
            if (format.background().style() != Qt::NoBrush && background == deleted) {
                // A deleted run needs the strike-out besides its colour. Without it the whole
                // result becomes this message, which then shows up in the failed comparison.
                if (!format.fontStrikeOut())
                    return QStringLiteral("deleted text not struck through");
                out += QLatin1String("[-") + fragment.text() + QLatin1String("-]");
            } else if (format.background().style() != Qt::NoBrush && background == inserted) {
                out += QLatin1String("{+") + fragment.text() + QLatin1String("+}");
            } else {
                out += fragment.text();
            }
        }
    }
    return out;
}

// Relative luminance, from 0 for black to 1 for white. Each channel is made linear first, then
// weighted by how bright the eye finds it.
double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        // Very dark channel values follow a straight line, the rest a power curve.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The lighter colour goes on top whichever argument it is, so the order of a and b does not
// matter. Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// its namesake, which then runs once per row.
class TestVQShowChangesWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsTheLatestChangeAndTheOthersOnChoice()
    {
        VQShowChangesWindow window;
        window.showChanges(QStringLiteral("Prices"), QStringLiteral("https://shop.example/"),
                           {at(9, QStringLiteral("price 10 euro\nin stock")),
                            at(10, QStringLiteral("price 12 euro\nin stock")),
                            at(11, QStringLiteral("price 12 euro\nsold out"))});
        window.show();
        // Three versions make two changes, one for each pair of neighbours. Row 0 is the newest
        // pair, 10 to 11 o'clock.
        QCOMPARE(window.changeCount(), 2);
        QVERIFY(window.changeChooser()->isEnabled());
        QCOMPARE(window.changeChooser()->currentIndex(), 0);
        QCOMPARE(marked(window.changesView()),
                 QStringLiteral("price 12 euro\n[-in stock-]{+sold out+}"));
        QVERIFY(window.windowTitle().contains(QStringLiteral("Prices")));
        const QString times = window.findChild<QLabel*>(QStringLiteral("times"))->text();
        // Only the time of this version is used. It goes through local time and the current
        // locale, so the check holds in any time zone or language.
        QVERIFY2(
            times.contains(QLocale().toString(at(11, {}).time.toLocalTime(), QLocale::ShortFormat)),
            qPrintable(times));

        // Row 1 is the older pair, 9 to 10 o'clock, where the price changed and the stock line did
        // not.
        window.selectChange(1);
        QCOMPARE(marked(window.changesView()), QStringLiteral("price [-10-]{+12+} euro\nin stock"));
        QVERIFY(window.changeChooser()->itemText(1).contains(
            QLocale().toString(at(9, {}).time.toLocalTime(), QLocale::ShortFormat)));
    }

    // Versions kept with the page's visible text show that, folded around the change; the
    // compared text is a choice away; any two versions can be compared.
    void showsVisibleTextAndAnyTwoVersions()
    {
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("line %1").arg(i);
        const auto page = [&](int hour, const QString& last) {
            QStringList text = lines;
            text.last() = last;
            // The compared text joins the lines with a tag and the visible text with line breaks,
            // so the result shows which of the two the window used.
            Version version = at(hour, QStringLiteral("<p>") + text.join(QStringLiteral("<p>")));
            version.visibleText = text.join(u'\n');
            return version;
        };
        VQShowChangesWindow window;
        window.showChanges(QStringLiteral("Lines"), QStringLiteral("https://lines.example/"),
                           {at(8, QStringLiteral("kept before visible texts")),
                            page(9, QStringLiteral("first")), page(10, QStringLiteral("second")),
                            page(11, QStringLiteral("third"))});
        window.show();
        QCOMPARE(window.shownText(), VQShowChangesWindow::Text::Visible);
        QVERIFY(window.textChooser()->isEnabled());
        // Of the eleven equal lines, the three next to the change stay and the other 8 fold into
        // one line.
        QCOMPARE(marked(window.changesView()),
                 QStringLiteral("\u2026 8 unchanged lines \u2026\nline 9\nline 10\nline 11\n"
                                "[-second-]{+third+}"));
        // All four versions can be chosen, newest first, while their numbers count from the
        // oldest. Row 0 is therefore number 4.
        QCOMPARE(window.olderChooser()->count(), 4);
        QVERIFY(window.olderChooser()->itemText(0).startsWith(QStringLiteral("4: ")));

        window.setShownText(VQShowChangesWindow::Text::Compared);
        // Words part at spaces, and the tag has none around it, so the equal "11" is marked
        // together with the word that changed.
        QVERIFY(
            marked(window.changesView()).endsWith(QStringLiteral("[-11<p>second-]{+11<p>third+}")));

        window.setShownText(VQShowChangesWindow::Text::Visible);
        // The arguments count from the oldest version, starting at 0, so this compares "first"
        // with "third". They are not neighbours, so no entry of the change chooser fits and its
        // index becomes -1.
        window.compareVersions(1, 3);
        QCOMPARE(window.changeChooser()->currentIndex(), -1);
        QVERIFY(marked(window.changesView()).endsWith(QStringLiteral("[-first-]{+third+}")));
        // Versions 1 and 2 are neighbours again. The newest pair is row 0, so this one is row 1.
        window.compareVersions(1, 2);
        QCOMPARE(window.changeChooser()->currentIndex(), 1);

        // The oldest version has no visible text: its change shows the compared text.
        window.selectChange(2);
        // Chooser rows run against version indexes: with four versions, index 0 is row 3 and index
        // 1 is row 2.
        QCOMPARE(window.olderChooser()->currentIndex(), 3);
        QCOMPARE(window.newerChooser()->currentIndex(), 2);
        QVERIFY(!window.textChooser()->isEnabled());
        // Visible text was asked for above, yet the window reports the text it really shows.
        QCOMPARE(window.shownText(), VQShowChangesWindow::Text::Compared);
        QVERIFY(marked(window.changesView())
                    .startsWith(QStringLiteral("[-kept before visible texts-]")));
    }

    void pageTextIsPlainText()
    {
        VQShowChangesWindow window;
        // The samples hold an image, a link and an entity, which a rich text view would render
        // instead of showing as typed.
        const QString older = QStringLiteral("<b>bold</b> <img src=\"/etc/passwd\"> &amp;");
        const QString newer = QStringLiteral("<b>bold</b> <a href=\"x\">link</a> &amp;");
        window.showChanges(QStringLiteral("<h1>Title</h1>"), QString(),
                           {at(1, older), at(2, newer)});
        QCOMPARE(marked(window.changesView()),
                 QStringLiteral("<b>bold</b> [-<img src=\"/etc/passwd\">-]"
                                "{+<a href=\"x\">link</a>+} &amp;"));
        // The HTML export escapes typed angle brackets, so a literal image tag would appear here
        // only if the document held a real image.
        QVERIFY(!window.changesView()->toHtml().contains(QStringLiteral("<img")));
        const auto* heading = window.findChild<QLabel*>(QStringLiteral("heading"));
        // A label left to detect its format would take this title for rich text and hide the tags.
        QCOMPARE(heading->textFormat(), Qt::PlainText);
        QCOMPARE(heading->text(), QStringLiteral("<h1>Title</h1>"));
    }

    void nothingKept_data()
    {
        QTest::addColumn<int>("kept");
        QTest::newRow("no text") << 0;
        QTest::newRow("one text") << 1;
    }

    void nothingKept()
    {
        // A change needs two versions, so an empty list and a single version must both end in the
        // same message.
        QFETCH(int, kept);
        QList<Version> versions;
        if (kept)
            versions << at(1, QStringLiteral("only"));
        VQShowChangesWindow window;
        window.showChanges(QStringLiteral("T"), QStringLiteral("https://t.example/"), versions);
        QCOMPARE(window.changeCount(), 0);
        QVERIFY(!window.changeChooser()->isEnabled());
        QVERIFY(window.changesView()->toPlainText().startsWith(
            QStringLiteral("No change of this page is kept yet.")));
    }

    void marksReadInLightAndDarkPalettes_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        // The rows cover dark text on light and light text on dark, including pure black, where a
        // mark can only be lighter than the page.
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x23, 0x26, 0x29) << QColor(0xef, 0xf0, 0xf1);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("grey light") << QColor(0xf0, 0xf0, 0xf0) << QColor(0x20, 0x20, 0x20);
    }

    void marksReadInLightAndDarkPalettes()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QPalette palette;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        for (const QColor& mark : {VQShowChangesWindow::deletedBackground(palette),
                                   VQShowChangesWindow::insertedBackground(palette)}) {
            // 4.5 is the usual minimum contrast for body text. A failure prints the mark's colour.
            QVERIFY2(contrast(mark, text) >= 4.5, qPrintable(mark.name()));
            // The mark stands out from the page around it.
            QVERIFY2(mark != base, qPrintable(mark.name()));
        }
        // Equal marks would also mislead marked(), which tests for the deleted colour first.
        QVERIFY(VQShowChangesWindow::deletedBackground(palette) !=
                VQShowChangesWindow::insertedBackground(palette));

        VQShowChangesWindow window;
        // The palette is set before the text is shown. The comparison then holds only if the marks
        // were drawn in colours derived from this palette.
        window.setPalette(palette);
        window.showChanges(QStringLiteral("T"), QString(),
                           {at(1, QStringLiteral("a b")), at(2, QStringLiteral("a c"))});
        QCOMPARE(marked(window.changesView()), QStringLiteral("a [-b-]{+c+}"));
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same translation unit.
VQ_TEST_MAIN_WIDGETS(TestVQShowChangesWindow)
#include "tst_VQShowChangesWindow.moc"

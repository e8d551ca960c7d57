// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/LineQuery.h"

#include "VQTestMain.h"

using platform::LineBounds;

// Checks lineBounds() from a table: for a range of UTF-16 units it gives the start of the first
// line touched, the end of the last one with its terminator, and the end of that line's contents
// without it.
class TestLineQuery : public QObject
{
    Q_OBJECT

private slots:
    void lineBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("location");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("end");
        QTest::addColumn<qsizetype>("contentsEnd");
        // Takes a view so that the rows can use u"" literals; the text is copied into the row.
        auto row = [](const char* name, QStringView text, qsizetype location, qsizetype length,
                      qsizetype start, qsizetype end, qsizetype contentsEnd) {
            QTest::newRow(name) << text.toString() << location << length << start << end
                                << contentsEnd;
        };
        row("empty text", u"", 0, 0, 0, 0, 0);
        row("no terminator", u"abc", 1, 0, 0, 3, 3);
        row("first of two lines", u"ab\ncd", 1, 0, 0, 3, 2);
        row("second of two lines", u"ab\ncd", 3, 0, 3, 5, 5);
        row("on the terminator", u"ab\ncd", 2, 0, 0, 3, 2);
        row("CR LF is one terminator", u"ab\r\ncd", 0, 0, 0, 4, 2);
        // Position 3 is the LF, yet the line starts at 0 and ends at 4, so the search must look
        // back as well as ahead.
        row("between CR and LF", u"ab\r\ncd", 3, 0, 0, 4, 2);
        row("after CR LF", u"ab\r\ncd", 4, 0, 4, 6, 6);
        row("lone CR", u"a\rb", 0, 0, 0, 2, 1);
        row("LF CR is two terminators", u"a\n\rb", 2, 0, 2, 3, 2);
        row("next line", u"a\u0085b", 2, 0, 2, 3, 3);
        row("line separator", u"a\u2028b", 0, 0, 0, 2, 1);
        row("paragraph separator", u"a\u2029b", 0, 0, 0, 2, 1);
        // Behind a final terminator lies an empty last line, here 2 to 2.
        row("end of text after terminator", u"a\n", 2, 0, 2, 2, 2);
        row("range over two lines", u"a\nb\nc", 0, 3, 0, 4, 3);
        // The range covers units 0 and 1. Its last unit is the terminator, so the line after it is
        // not included.
        row("range ending on a terminator", u"a\nb", 0, 2, 0, 2, 1);
        row("range ending between CR and LF", u"a\r\nb", 0, 2, 0, 3, 1);
        row("range past the end is clamped", u"a\nb", 2, 10, 2, 3, 3);
        // Location 10 becomes 3, the length of the text, which belongs to the last line.
        row("location past the end is clamped", u"a\nb", 10, 0, 2, 3, 3);
    }

    void lineBounds()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, location);
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, end);
        QFETCH(qsizetype, contentsEnd);
        QCOMPARE(platform::lineBounds(text, {location, length}),
                 (LineBounds{start, end, contentsEnd}));
    }
};

VQ_TEST_MAIN_CORE(TestLineQuery)
#include "tst_LineQuery.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A word diff laid out in lines: context around changes, the rest folded.

#include "engine/VQChangeLines.h"

#include "VQTestMain.h"

namespace {

// Lines "line 1" to "line n", one a line.
QString numbered(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines.join(u'\n');
}

} // namespace

// Each row runs the whole path: VQWordDiff::compare finds the changed words, fold arranges them in
// lines and hides distant ones, and unified writes the result as text. Removed words appear as
// [-old-], added ones as {+new+}.
class TestVQChangeLines : public QObject
{
    Q_OBJECT

private slots:
    void unified_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        // The number of unchanged lines shown on each side of a change.
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("expected");

        const QString hundred = numbered(1, 100);
        QString changed50 = hundred;
        changed50.replace(QStringLiteral("line 50\n"), QStringLiteral("line fifty\n"));
        QTest::newRow("one change in the middle, three lines each side")
            << hundred << changed50 << 3
            << QStringLiteral("\u2026 46 unchanged lines \u2026\nline 47\nline 48\nline 49\n"
                              "line [-50-]{+fifty+}\nline 51\nline 52\nline 53\n"
                              "\u2026 47 unchanged lines \u2026\n");
        QString changedFirst = hundred;
        changedFirst.replace(0, 6, QStringLiteral("first!"));
        QTest::newRow("a change on the first line folds only after it")
            << hundred << changedFirst << 1
            << QStringLiteral("[-line 1-]{+first!+}\nline 2\n\u2026 98 unchanged lines \u2026\n");
        QTest::newRow("a fold of one line shows the line")
            << numbered(1, 5) << QStringLiteral("line 1\nline 2\nline three\nline 4\nline 5") << 1
            << QStringLiteral("line 1\nline 2\nline [-3-]{+three+}\nline 4\nline 5\n");
        QTest::newRow("two changes close together share their context")
            << numbered(1, 6) << QStringLiteral("line 1\nX 2\nline 3\nline 4\nX 5\nline 6") << 1
            << QStringLiteral("line 1\n[-line-]{+X+} 2\nline 3\nline 4\n[-line-]{+X+} 5\nline "
                              "6\n");
        // The mark is closed at the line end and opened again on the next line, so each output
        // line can be read alone. With context 0, "a" and "e" still appear, being single lines.
        QTest::newRow("a deletion across lines is marked on each")
            << QStringLiteral("a\nb c\nd\ne") << QStringLiteral("a\ne") << 0
            << QStringLiteral("a\n[-b c-]\n[-d-]\ne\n");
        QTest::newRow("no change folds everything")
            << numbered(1, 10) << numbered(1, 10) << 3
            << QStringLiteral("\u2026 10 unchanged lines \u2026\n");
        QTest::newRow("a negative context folds nothing")
            << numbered(1, 5) << numbered(1, 5) << -1 << numbered(1, 5) + u'\n';
        // An empty text still counts as one empty line, which gives one newline and no fold.
        QTest::newRow("empty texts") << QString() << QString() << 3 << QStringLiteral("\n");
    }
    void unified()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QFETCH(int, context);
        QFETCH(QString, expected);
        const QList<VQChangeLines::Line> lines =
            VQChangeLines::fold(VQWordDiff::compare(older, newer), context);
        QCOMPARE(VQChangeLines::unified(lines), expected);
    }

    // Folds say how many lines they stand for, so a reader can tell how far apart changes are.
    void foldCounts()
    {
        // No context is passed, so this also checks the default: of 1000 lines the last changes,
        // three before it stay, and 1000 - 1 - 3 = 996 fold. That makes five entries: the fold,
        // three lines and the change.
        const QList<VQChangeLines::Line> lines = VQChangeLines::fold(
            VQWordDiff::compare(numbered(1, 1000), numbered(1, 999) + QStringLiteral("\nend")));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.first().folded, 996);
        // A fold carries its count and no text.
        QVERIFY(lines.first().pieces.isEmpty());
        QVERIFY(VQWordDiff::hasChanges(lines.last().pieces));
    }
};

VQ_TEST_MAIN_CORE(TestVQChangeLines)
#include "tst_VQChangeLines.moc"

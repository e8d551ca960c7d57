// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The word-level comparison: the pieces it cuts a change into and the unified form.

#include "engine/VQWordDiff.h"

#include "VQTestMain.h"

using Kind = VQWordDiff::Kind;
using Segments = QList<VQWordDiff::Segment>;

namespace {

// These three helpers read their literals as UTF-8, which the rows with umlauts depend on.
VQWordDiff::Segment same(const char* text)
{
    return {Kind::Same, QString::fromUtf8(text)};
}
VQWordDiff::Segment deleted(const char* text)
{
    return {Kind::Deleted, QString::fromUtf8(text)};
}
VQWordDiff::Segment inserted(const char* text)
{
    return {Kind::Inserted, QString::fromUtf8(text)};
}

// Readable failure output: the unified form says what the pieces are.
QString shown(const Segments& segments)
{
    return VQWordDiff::unified(segments);
}

} // namespace

// Registering the piece is enough for the Segments column, since Qt handles a QList of a
// registered type by itself.
Q_DECLARE_METATYPE(VQWordDiff::Segment)

class TestVQWordDiff : public QObject
{
    Q_OBJECT

private slots:
    void compare_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<Segments>("expected");
        QTest::addColumn<QString>("unified");

        QTest::newRow("identical")
            << "one two three"
            << "one two three" << Segments{same("one two three")} << "one two three";
        // Two empty texts give no piece at all, not one empty common piece.
        QTest::newRow("both empty") << ""
                                    << "" << Segments{} << "";
        QTest::newRow("from empty")
            << ""
            << "new words" << Segments{inserted("new words")} << "{+new words+}";
        QTest::newRow("to empty") << "old words"
                                  << "" << Segments{deleted("old words")} << "[-old words-]";
        // The spaces around a change belong to the common pieces: "a b " and " c" enclose "x y",
        // so the marks of the unified form sit tight around the words.
        QTest::newRow("insert in the middle")
            << "a b c"
            << "a b x y c" << Segments{same("a b "), inserted("x y"), same(" c")}
            << "a b {+x y+} c";
        QTest::newRow("insert at the start")
            << "b c"
            << "a b c" << Segments{inserted("a"), same(" b c")} << "{+a+} b c";
        QTest::newRow("insert at the end")
            << "a b"
            << "a b c" << Segments{same("a b "), inserted("c")} << "a b {+c+}";
        QTest::newRow("delete in the middle")
            << "a b c d"
            << "a d" << Segments{same("a "), deleted("b c"), same(" d")} << "a [-b c-] d";
        // The newer text ends right after b, yet the common piece is "a b " with a space. It
        // separates b from the deleted word and can only come from the older text.
        QTest::newRow("delete at the end")
            << "a b c"
            << "a b" << Segments{same("a b "), deleted("c")} << "a b [-c-]";
        // In a replacement the deleted piece comes first and the inserted one follows directly,
        // with no space between them.
        QTest::newRow("replace one word")
            << "price 10 euro"
            << "price 12 euro"
            << Segments{same("price "), deleted("10"), inserted("12"), same(" euro")}
            << "price [-10-]{+12+} euro";
        QTest::newRow("replace everything")
            << "alpha beta"
            << "gamma" << Segments{deleted("alpha beta"), inserted("gamma")}
            << "[-alpha beta-]{+gamma+}";
        QTest::newRow("two separate changes")
            << "a b c d e"
            << "a B c d E" << Segments{same("a "),    deleted("b"), inserted("B"),
                                       same(" c d "), deleted("e"), inserted("E")}
            << "a [-b-]{+B+} c d [-e-]{+E+}";
        QTest::newRow("whitespace runs alone are no change")
            << "a  b\n\n\tc "
            << "a b c" << Segments{same("a b c")} << "a b c";
        // Where only the spacing differs, the common piece takes it from the newer text, including
        // the runs at the start and the end.
        QTest::newRow("the newer spacing is kept")
            << "a b c"
            << "  a\n\nb   c\n"
            << Segments{same("  a\n\nb   c\n")} << "  a\n\nb   c\n";
        // Unlike two empty texts, this gives one common piece, which holds the newer text's
        // whitespace.
        QTest::newRow("whitespace only on both sides") << "   "
                                                       << "\n"
                                                       << Segments{same("\n")} << "\n";
        QTest::newRow("spacing inside a deletion is the older text's")
            << "a x\n\ny b"
            << "a b" << Segments{same("a "), deleted("x\n\ny"), same(" b")} << "a [-x\n\ny-] b";
        // Either la could be the missing one. The first two are matched and the last is reported
        // as deleted.
        QTest::newRow("repeated words")
            << "la la la"
            << "la la" << Segments{same("la la "), deleted("la")} << "la la [-la-]";
        // Words are split at whitespace only, so a tag and the text attached to it form one word
        // and are replaced together.
        QTest::newRow("markup is text")
            << "<p>old</p>"
            << "<p>new</p>" << Segments{deleted("<p>old</p>"), inserted("<p>new</p>")}
            << "[-<p>old</p>-]{+<p>new</p>+}";
        QTest::newRow("non-ASCII words")
            << QString::fromUtf8("Grüße aus Köln") << QString::fromUtf8("Grüße aus Zürich")
            << Segments{same("Grüße aus "), deleted("Köln"), inserted("Zürich")}
            << QString::fromUtf8("Grüße aus [-Köln-]{+Zürich+}");
    }

    void compare()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QFETCH(Segments, expected);
        QFETCH(QString, unified);
        const Segments segments = VQWordDiff::compare(older, newer);
        // The unified forms are compared first because a mismatch prints readable text. The pieces
        // are compared as well, since two adjacent common pieces would look like one in that form.
        QCOMPARE(shown(segments), shown(expected));
        QVERIFY(segments == expected);
        QCOMPARE(VQWordDiff::unified(segments), unified);
        // simplified() trims the ends and turns whitespace runs into single spaces, so this says
        // that there are changes exactly when the words differ: "a  b\n\n\tc " against "a b c" has
        // none.
        QCOMPARE(VQWordDiff::hasChanges(segments), older.simplified() != newer.simplified());
    }

    // The common pieces and the inserted ones give back the newer text's words, the common and
    // the deleted ones the older text's words.
    void piecesRebuildBothTexts_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("words");
        for (int seed = 1; seed <= 8; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 40;
        // Large texts with little in common: past the work bound pieces show as replaced.
        QTest::newRow("large and different") << 9 << 60000;
    }

    void piecesRebuildBothTexts()
    {
        QFETCH(int, seed);
        QFETCH(int, words);
        // A small generator seeded from the row, so a failing row can be run again. The unsigned
        // arithmetic wraps around by definition, and next() returns the upper 16 bits because the
        // low bits of such a generator repeat quickly.
        quint32 state = quint32(seed) * 2654435761u;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 16;
        };
        const QStringList vocabulary = {QStringLiteral("a"), QStringLiteral("b"),
                                        QStringLiteral("c"), QStringLiteral("<td>"),
                                        QStringLiteral("12")};
        // With only five different words, the same word turns up all over both texts, which gives
        // the comparison many possible matches. About one gap in four is a line break with
        // indentation instead of a space.
        const auto text = [&](int words) {
            QString out;
            for (int i = 0; i < words; ++i)
                out += vocabulary[int(next() % 5)] +
                       (next() % 4 ? QStringLiteral(" ") : QStringLiteral("\n  "));
            return out;
        };
        // The lengths are drawn separately: with 40 words asked for, each text gets 40 to 79.
        const QString older = text(words + int(next() % 40));
        const QString newer = text(words + int(next() % 40));
        const Segments segments = VQWordDiff::compare(older, newer);
        QString rebuiltNewer;
        QString rebuiltOlder;
        // A common piece goes into both texts, the other kinds into one. The added space keeps
        // words of neighbouring pieces apart where the text between them was dropped, and
        // simplified() evens out the surplus.
        for (const VQWordDiff::Segment& segment : segments) {
            if (segment.kind != Kind::Deleted)
                rebuiltNewer += segment.text + QLatin1Char(' ');
            if (segment.kind != Kind::Inserted)
                rebuiltOlder += segment.text + QLatin1Char(' ');
        }
        QCOMPARE(rebuiltNewer.simplified(), newer.simplified());
        QCOMPARE(rebuiltOlder.simplified(), older.simplified());
        // Neighbours of the same kind must have been joined into one piece. Starting at 1 leaves
        // nothing to check for a single piece or none.
        for (qsizetype i = 1; i < segments.size(); ++i)
            QVERIFY(segments[i].kind != segments[i - 1].kind);
    }
};

VQ_TEST_MAIN_CORE(TestVQWordDiff)
#include "tst_VQWordDiff.moc"

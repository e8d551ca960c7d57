// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QString-KXExtensions.h"

#include "platform/StringEncodings.h"

#include "VQTestMain.h"

#include <cstring>

using namespace KXExtensions;

namespace {

// Builds a QString from UTF-16 code units exactly as written, so rows can hold combining marks,
// surrogates without a partner and a leading U+FEFF. The length comes from the terminating zero,
// so a literal with U+0000 inside would be cut there.
QString u(const char16_t* s)
{
    return QStringView(s).toString(); // keeps a leading U+FEFF, unlike fromUtf16
}

} // namespace

// Table-driven tests: Qt Test pairs each slot X with X_data by name, runs X_data once to fill the
// table and then X once per row. QFETCH looks a column up by its name and type, so renaming or
// retyping a column means changing both slots. Slots without a _data partner run once. The class
// has no fields, so a slot depends on no other slot having run.
class TestQStringKXExtensions : public QObject
{
    Q_OBJECT

private slots:
    // The option bits are written as plain numbers: 0 is the default comparison, 1 ignores case
    // and 2 compares code unit by code unit. The bits 4 and 8 are exercised in
    // replaceAllTextFromDictionary_data.
    void containsString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<bool>("expected");
        // A null or empty needle counts as found in any text, even an empty or null one. The
        // suffix in 0u matters: Qt Test checks a value's type against its column, and a plain 0
        // would be an int in an unsigned column.
        QTest::newRow("null needle") << QStringLiteral("abc") << QString() << 0u << true;
        QTest::newRow("empty needle") << QStringLiteral("abc") << QStringLiteral("") << 0u << true;
        QTest::newRow("empty needle, empty text")
            << QStringLiteral("") << QStringLiteral("") << 0u << true;
        QTest::newRow("null needle, null text") << QString() << QString() << 1u << true;
        QTest::newRow("empty text") << QStringLiteral("") << QStringLiteral("a") << 0u << false;
        QTest::newRow("case differs")
            << QStringLiteral("<h1>PAGE TITLE</h1>") << QStringLiteral("page title") << 0u << false;
        QTest::newRow("case-insensitive")
            << QStringLiteral("<h1>PAGE TITLE</h1>") << QStringLiteral("page title") << 1u << true;
        // The text spells the last letter as e plus U+0301 (five units in all), the needle as the
        // single U+00E9 (four units). The default comparison treats canonically equivalent
        // spellings as equal; the next row shows option 2 telling them apart.
        QTest::newRow("equivalent forms") << u(u"cafe\u0301") << u(u"caf\u00e9") << 0u << true;
        QTest::newRow("literal sees code units")
            << u(u"cafe\u0301") << u(u"caf\u00e9") << 2u << false;
    }

    void containsString()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(unsigned, options);
        QFETCH(bool, expected);
        QCOMPARE(KXExtensions::containsString(text, needle, options), expected);
        // Rows with options 0 also go through the two-argument call, so the default argument must
        // behave the same as an explicit 0.
        if (options == 0)
            QCOMPARE(KXExtensions::containsString(text, needle), expected);
    }

    // Matching here is literal and case-sensitive. Plain char literals may be streamed into
    // QString columns because Qt Test turns them into QString itself.
    void stringByReplacingString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slashes to colons") << "a/b/c"
                                           << "/"
                                           << ":"
                                           << "a:b:c";
        QTest::newRow("no target") << "abc"
                                   << "/"
                                   << ":"
                                   << "abc";
        QTest::newRow("case-sensitive") << "aA"
                                        << "a"
                                        << "b"
                                        << "bA";
        // The first match takes units 0 and 1, and the search goes on at unit 2, where a single
        // "a" is left: "b" plus "a" gives "ba".
        QTest::newRow("no overlap") << "aaa"
                                    << "aa"
                                    << "b"
                                    << "ba";
        // The search resumes after the inserted text. Were it to resume inside it, each "xx" would
        // offer a new "x" and the replacing would not end.
        QTest::newRow("inserted text not searched again") << "x"
                                                          << "x"
                                                          << "xx"
                                                          << "xx";
        // The target U+00E9 is canonically equivalent to the text, yet nothing is replaced. This
        // is the opposite of containsString with default options, so the two cannot share one
        // comparison.
        QTest::newRow("decomposed form untouched")
            << u(u"e\u0301") << u(u"\u00e9") << "E" << u(u"e\u0301");
        // An empty target leaves the text as it is, although containsString reports an empty
        // needle as found.
        QTest::newRow("empty target") << "abc"
                                      << ""
                                      << "z"
                                      << "abc";
    }

    void stringByReplacingString()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        // Keeps the input for the check below. The copy shares its data with text at first, but a
        // write to either one detaches it, so a change made to text would still show up.
        const QString before = text;
        QCOMPARE(KXExtensions::stringByReplacingString(text, target, replacement), expected);
        QCOMPARE(text, before);
    }

    void stringByRemovingString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        // One pass from the left: "aa" at unit 0 goes and the remaining "a" is too short to match.
        QTest::newRow("aa from aaa") << "aaa"
                                     << "aa"
                                     << "a";
        QTest::newRow("X from aXXb") << "aXXb"
                                     << "X"
                                     << "ab";
        QTest::newRow("absent") << "abc"
                                << "d"
                                << "abc";
        QTest::newRow("empty piece") << "abc"
                                     << ""
                                     << "abc";
        // When nothing is left the result must be empty but not null, which is what the isNull
        // check in the test slot is for.
        QTest::newRow("everything") << "abab"
                                    << "ab"
                                    << "";
        // Contained by the default comparison, but not literally present.
        QTest::newRow("equivalent only") << u(u"caf\u00e9") << u(u"e\u0301") << u(u"caf\u00e9");
        // Literally present, but not a match by the default comparison.
        QTest::newRow("base of an accented letter") << u(u"e\u0301") << "e" << u(u"e\u0301");
    }

    void stringByRemovingString()
    {
        QFETCH(QString, text);
        QFETCH(QString, piece);
        QFETCH(QString, expected);
        const QString result = KXExtensions::stringByRemovingString(text, piece);
        QCOMPARE(result, expected);
        // Needed besides the comparison, since QString treats a null and an empty string as equal
        // and QCOMPARE would accept either.
        QVERIFY(!result.isNull());
    }

    void stringByRemovingReturns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Both units of the CR LF pair go, and nothing is put in their place, so the words run
        // together.
        QTest::newRow("CR LF, CR and LF") << "one\r\ntwo\rthree\n"
                                          << "onetwothree";
        // Only CR and LF are removed. U+0085, U+2028 and U+2029 stay, although
        // componentsSeparatedByLineSeparators does split at them.
        QTest::newRow("other breaks stay")
            << u(u"a\u0085b\u2028c\u2029d") << u(u"a\u0085b\u2028c\u2029d");
        QTest::newRow("none") << "abc"
                              << "abc";
    }

    void stringByRemovingReturns()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(KXExtensions::stringByRemovingReturns(text), expected);
    }

    // Null and empty both count as empty; a string of white space does not, so no trimming may
    // happen before the test.
    void isEmptyString()
    {
        QVERIFY(KXExtensions::isEmptyString(QString()));
        QVERIFY(KXExtensions::isEmptyString(QStringLiteral("")));
        QVERIFY(!KXExtensions::isEmptyString(QStringLiteral(" ")));
        QVERIFY(!KXExtensions::isEmptyString(QStringLiteral("\n")));
    }

    void digitsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signs and points dropped") << "x-1.2 (3)"
                                                  << "123";
        QTest::newRow("no digits") << "abc"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        // Decimal digits of other scripts are kept as they are and not turned into ASCII; only the
        // space between them is dropped.
        QTest::newRow("Arabic-Indic and full-width kept")
            << u(u"\u0661\u0662 \uff13") << u(u"\u0661\u0662\uff13");
        QTest::newRow("superscripts and fractions dropped") << u(u"\u00b2\u00bd4") << "4";
        // U+1D7CE is a decimal digit, but in UTF-16 it is two surrogates, and neither unit is a
        // digit when looked at alone. The escape \U takes eight hex digits, so the final 2 is a
        // separate character.
        QTest::newRow("digit outside the BMP dropped") << u(u"1\U0001D7CE2") << "12";
    }

    void digitsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString result = KXExtensions::digitsOnly(text);
        QCOMPARE(result, expected);
        QVERIFY(!result.isNull());
    }

    void checksum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("empty") << "" << 0;
        // The checksum is the sum of the code units: 97 + 98 + 99 = 294. Order plays no part, so
        // "bca" in the next row gives the same value.
        QTest::newRow("abc") << "abc" << 294;
        QTest::newRow("bca") << "bca" << 294;
        // Units are added as unsigned 16-bit values; read as signed, U+FFFF would contribute -1
        // instead of 65535.
        QTest::newRow("high code units are positive") << u(u"\uffff") << 65535;
        // A character outside the BMP adds its two surrogates, 55357 + 56832 = 112189, and not its
        // code point.
        QTest::newRow("surrogates count as units") << u(u"\U0001F600") << (0xD83D + 0xDE00);
    }

    void checksum()
    {
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        QCOMPARE(KXExtensions::checksum(text), expected);
    }

    void checksumWraps()
    {
        // 32769 units of U+FFFF add up to 2147516415, past the largest int32.
        const QString text(32769, QChar(0xFFFF));
        // The sum is reduced modulo 2^32 and read as a signed value: 2147516415 - 4294967296 =
        // -2147450881. The LL suffixes let the expected value be worked out in 64 bits, without an
        // overflow in the test itself.
        QCOMPARE(KXExtensions::checksum(text), qint32(2147516415LL - 4294967296LL));
    }

    // For text that is not empty, n breaks give n + 1 entries, with empty ones kept. CR LF counts
    // as one break; CR, LF, U+0085, U+2028 and U+2029 each count as one when alone.
    void componentsSeparatedByLineSeparators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // The exception to the counting rule: empty text gives an empty list, not a list with one
        // empty line.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one line") << "abc" << QStringList{"abc"};
        QTest::newRow("CR LF, CR") << "a\r\nb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("line separator") << u(u"a\u2028b") << QStringList{"a", "b"};
        QTest::newRow("next line and paragraph separator")
            << u(u"a\u0085b\u2029c") << QStringList{"a", "b", "c"};
        QTest::newRow("trailing LF gives an empty line") << "a\n" << QStringList{"a", ""};
        QTest::newRow("two lines") << "a\nb\n" << QStringList{"a", "b", ""};
        QTest::newRow("lone LF") << "\n" << QStringList{"", ""};
        // The breaks are LF, LF and CR LF, three in all, so there are four entries and the two in
        // the middle are empty.
        QTest::newRow("empty lines in the middle") << "a\n\n\r\nb" << QStringList{"a", "", "", "b"};
        // Only the order CR then LF joins into one break. Here LF ends "a" and CR ends an empty
        // line.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    }

    void componentsSeparatedByLineSeparators()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(KXExtensions::componentsSeparatedByLineSeparators(text), lines);
    }

    void arrayFromTSV_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QVariantMap>>("rows");
        // The first line names the columns and the empty line is skipped. In "x, y, z" the third
        // field has no column and is dropped; in the last row the empty first field gets no key at
        // all, so the map holds only "url".
        QTest::newRow("header, empty line, rows")
            << "name\turl\n\nx\ty\tz\n\tv"
            << QList<QVariantMap>{{{"name", "x"}, {"url", "y"}}, {{"url", "v"}}};
        // Since empty fields produce no key, this row would be an empty map, and such rows are
        // left out of the result.
        QTest::newRow("row of empty fields") << "a\tb\tc\n\t\t" << QList<QVariantMap>{};
        QTest::newRow("header only") << "a\tb" << QList<QVariantMap>{};
        QTest::newRow("nothing") << "\n\n" << QList<QVariantMap>{};
        // The header is the first line that is not empty, wherever it stands, so leading breaks do
        // not produce a header without names.
        QTest::newRow("leading empty lines, CR LF")
            << "\r\n\r\nk\r\n1\r\n2" << QList<QVariantMap>{{{"k", "1"}}, {{"k", "2"}}};
        QTest::newRow("nothing trimmed") << " a \n x " << QList<QVariantMap>{{{" a ", " x "}}};
        // Two spaces are a field with content, so the line is not skipped. The missing second
        // field leaves "b" out of the map.
        QTest::newRow("line of spaces is a row") << "a\tb\n  " << QList<QVariantMap>{{{"a", "  "}}};
        // A map holds one value per key: "1" is stored under "a" first and "2" then takes its
        // place.
        QTest::newRow("later duplicate column wins")
            << "a\ta\n1\t2" << QList<QVariantMap>{{{"a", "2"}}};
        // Quotes do not protect a tab: the second line splits into "1 and 2", each keeping its one
        // quote mark, and the second part is dropped for want of a column.
        QTest::newRow("quotes are text")
            << "\"q\"\n\"1\t2\"" << QList<QVariantMap>{{{"\"q\"", "\"1"}}};
    }

    void arrayFromTSV()
    {
        QFETCH(QString, text);
        QFETCH(QList<QVariantMap>, rows);
        QCOMPARE(KXExtensions::arrayFromTSV(text), rows);
    }

    // Comment lines are those that start with "#", whatever the name suggests; a line starting
    // with a dash stays. The expected values match splitting at every line separator, dropping the
    // comments and joining the rest with LF.
    void removeDashCommentedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comments dropped") << "#c\na\n#d\nb"
                                          << "a\nb";
        QTest::newRow("CR LF becomes LF") << "a\r\nb"
                                          << "a\nb";
        QTest::newRow("trailing empty line kept") << "a\n"
                                                  << "a\n";
        // Splitting gives "#c" and an empty line. With the comment gone, one empty line remains,
        // and joining a single entry adds no break.
        QTest::newRow("only a comment and its break") << "#c\n"
                                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        // The mark counts only as the very first character of a line, so a leading space is enough
        // to keep the line.
        QTest::newRow("indented mark stays") << " #x\n-y"
                                             << " #x\n-y";
        // The lines are "a", "#b" and "c". U+2028 and U+2029 work as breaks on the way in, but
        // what is left is joined with LF.
        QTest::newRow("separators become LF") << u(u"a\u2028#b\u2029c") << "a\nc";
    }

    void removeDashCommentedLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(KXExtensions::removeDashCommentedLines(text), expected);
    }

    void replaceAllTextFromDictionary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("substitutions");
        QTest::addColumn<unsigned>("options");
        // The value streamed in must have the column's exact type, which is why the rows write
        // qsizetype(0) instead of a bare 0.
        QTest::addColumn<qsizetype>("location"); // -1: the whole text
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QString>("expected");
        const QVariantMap ab{{"ab", "c"}};
        QTest::newRow("every occurrence") << "Hi $N, $N!" << QVariantMap{{"$N", "Ann"}} << 0u
                                          << qsizetype(-1) << qsizetype(0) << "Hi Ann, Ann!";
        // As with stringByReplacingString, an inserted value is not searched again for the same
        // key, so the result is "xx" and the loop ends.
        QTest::newRow("value holding its key")
            << "x" << QVariantMap{{"x", "xx"}} << 0u << qsizetype(-1) << qsizetype(0) << "xx";
        QTest::newRow("empty dictionary")
            << "abc" << QVariantMap{} << 0u << qsizetype(-1) << qsizetype(0) << "abc";
        // An empty key is passed over; it would otherwise match at every position.
        QTest::newRow("empty key matches nothing")
            << "abc" << QVariantMap{{"", "z"}} << 0u << qsizetype(-1) << qsizetype(0) << "abc";
        // Values need not be strings: the int 42 and the double 0.5 are converted to text before
        // they are inserted.
        QTest::newRow("numbers as decimal text")
            << "n=N f=F" << QVariantMap{{"N", 42}, {"F", 0.5}} << 0u << qsizetype(-1)
            << qsizetype(0) << "n=42 f=0.5";
        // The range starts at unit 3 and is 2 units long, exactly the second "ab"; matches before
        // and after it stay.
        QTest::newRow("only the second word")
            << "ab ab ab" << ab << 0u << qsizetype(3) << qsizetype(2) << "ab c ab";
        // A range of length 0 is a real range in which nothing can match. It does not stand for
        // the whole text.
        QTest::newRow("empty range")
            << "ab ab" << ab << 0u << qsizetype(2) << qsizetype(0) << "ab ab";
        // The text has 5 units but the range would end at 3 + 9 = 12. Such a range is refused as a
        // whole and not clipped, since clipping would have replaced the second "ab" and given "ab
        // c".
        QTest::newRow("range outside the text")
            << "ab ab" << ab << 0u << qsizetype(3) << qsizetype(9) << "ab ab";
        QTest::newRow("case-insensitive") << "NAME Name name" << QVariantMap{{"name", "x"}} << 1u
                                          << qsizetype(-1) << qsizetype(0) << "x x x";
        QTest::newRow("case-sensitive by default")
            << "NAME name" << QVariantMap{{"name", "x"}} << 0u << qsizetype(-1) << qsizetype(0)
            << "NAME x";
        // Option 4 searches from the end and replaces a single occurrence per key, unlike the
        // forward search, which replaces them all.
        QTest::newRow("backwards replaces the last")
            << "ab ab ab" << ab << 4u << qsizetype(-1) << qsizetype(0) << "ab ab c";
        // The range covers units 0 to 4, "ab ab", so the last match inside it is the second word
        // and the third is out of reach.
        QTest::newRow("backwards in a range")
            << "ab ab ab" << ab << 4u << qsizetype(0) << qsizetype(5) << "ab c ab";
        // With option 8 a match must begin right where the search stands. After two replacements
        // the search stands at "x", which does not match, so the final "ab" is kept.
        QTest::newRow("anchored: only a leading run")
            << "ababxab" << ab << 8u << qsizetype(-1) << qsizetype(0) << "ccxab";
        QTest::newRow("anchored: not at the start")
            << "xabab" << ab << 8u << qsizetype(-1) << qsizetype(0) << "xabab";
        // The anchor is the start of the range, unit 3, and not the start of the text; both pairs
        // in "abab" follow on from it.
        QTest::newRow("anchored in a range")
            << "ab abab" << ab << 8u << qsizetype(3) << qsizetype(4) << "ab cc";
        // 12 is 4 + 8: the match must lie at the very end. Only one is replaced, so the "ab" just
        // before it stays.
        QTest::newRow("anchored backwards at the end")
            << "abxabab" << ab << 12u << qsizetype(-1) << qsizetype(0) << "abxabc";
        // QVariantMap iterates in ascending key order, and "A" sorts before "b". The first key
        // turns "A" into "bb", and the second then turns both letters into "c". Another container
        // or order would change the result.
        QTest::newRow("later key sees earlier values")
            << "A" << QVariantMap{{"A", "bb"}, {"b", "c"}} << 0u << qsizetype(-1) << qsizetype(0)
            << "cc";
        // The range is carried from key to key and follows the change in length: it starts as 1
        // unit, "A", and grows to 3 when "bbb" goes in. The key "b" can then replace all three,
        // while the second "A" stays outside.
        QTest::newRow("later key searches the grown range")
            << "A.A" << QVariantMap{{"A", "bbb"}, {"b", "c"}} << 0u << qsizetype(0) << qsizetype(1)
            << "ccc.A";
        // One key finds both spellings. The match in the decomposed word is five units long
        // although the key has four, so the length to replace must come from the match and not
        // from the key.
        QTest::newRow("equivalent forms")
            << u(u"caf\u00e9 cafe\u0301") << QVariantMap{{u(u"caf\u00e9"), "bar"}} << 0u
            << qsizetype(-1) << qsizetype(0) << "bar bar";
        QTest::newRow("literal keeps the decomposed one")
            << u(u"caf\u00e9 cafe\u0301") << QVariantMap{{u(u"caf\u00e9"), "bar"}} << 2u
            << qsizetype(-1) << qsizetype(0) << u(u"bar cafe\u0301");
    }

    void replaceAllTextFromDictionary()
    {
        QFETCH(QString, text);
        QFETCH(QVariantMap, substitutions);
        QFETCH(unsigned, options);
        QFETCH(qsizetype, location);
        QFETCH(qsizetype, length);
        QFETCH(QString, expected);
        // A negative location is this table's own mark for the overload without a range and is
        // never passed on.
        if (location < 0) {
            QCOMPARE(KXExtensions::replaceAllTextFromDictionary(text, substitutions, options),
                     expected);
            // As in containsString, option 0 is also checked through the call that leaves the
            // argument out.
            if (options == 0)
                QCOMPARE(KXExtensions::replaceAllTextFromDictionary(text, substitutions), expected);
        } else {
            QCOMPARE(KXExtensions::replaceAllTextFromDictionary(text, substitutions, options,
                                                                {location, length}),
                     expected);
        }
    }

    // A Pascal string has its length in byte 0 and its text from byte 1 on, so it holds 255 bytes
    // at most.
    void getPString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // the bytes written from byte 1 on
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("ASCII") << "Macintosh HD" << QByteArray("Macintosh HD");
        QTest::newRow("UTF-8") << u(u"caf\u00e9") << QByteArray("caf\xC3\xA9");
        // Anything beyond 255 bytes is cut off without an error, because the length must fit in
        // one byte.
        QTest::newRow("300 ASCII characters cut to 255")
            << QString(300, u'x') << QByteArray(255, 'x');
        QTest::newRow("exactly 255") << QString(255, u'y') << QByteArray(255, 'y');
        // 127 two-byte characters are 254 bytes; the 128th does not fit whole.
        QTest::newRow("never half a character")
            << QString(128, QChar(0xE9)) << QString(127, QChar(0xE9)).toUtf8();
        QTest::newRow("lone surrogate") << u(u"a\xD800") << QByteArray("a?");
        QTest::newRow("leading U+FEFF is kept") << u(u"\ufeffx") << QByteArray("\xEF\xBB\xBFx");
    }

    void getPString()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // Guard bytes on both sides show that nothing is written outside the record.
        struct
        {
            quint8 before[8];
            platform::Str255 pascal;
            quint8 after[8];
        } frame;
        std::fill(std::begin(frame.before), std::end(frame.before), 0xAA);
        // The record is filled with a non-zero value first, so the zero expected after the text
        // can only have been written by getPString.
        std::fill(std::begin(frame.pascal.bytes), std::end(frame.pascal.bytes), 0xAA);
        std::fill(std::begin(frame.after), std::end(frame.after), 0xAA);
        KXExtensions::getPString(text, frame.pascal);
        QCOMPARE(int(frame.pascal.bytes[0]), int(bytes.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(frame.pascal.bytes + 1), bytes.size()),
                 bytes);
        // A zero follows the text whenever there is room. With 255 bytes of text the record is
        // full, and index 256 would lie outside it.
        if (bytes.size() < 255)
            QCOMPARE(int(frame.pascal.bytes[1 + bytes.size()]), 0);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(int(frame.before[i]), 0xAA);
            QCOMPARE(int(frame.after[i]), 0xAA);
        }
        const QString back = KXExtensions::stringWithPString(frame.pascal);
        // Compared with the stored bytes and not with text, since a cut string or a lone surrogate
        // does not come back as it went in.
        QCOMPARE(back.toUtf8(), bytes);
    }

    void stringWithPString()
    {
        platform::Str255 pascal;
        // Six bytes follow but the length says 3, so "def" must be ignored: the length byte
        // decides, not a terminator.
        pascal.bytes[0] = 3;
        std::memcpy(pascal.bytes + 1, "abcdef", 6);
        QCOMPARE(KXExtensions::stringWithPString(pascal), QStringLiteral("abc"));
        pascal.bytes[0] = 0;
        QCOMPARE(KXExtensions::stringWithPString(pascal), QStringLiteral(""));
        // The fill covers the length byte too and so sets it to 255, the largest length possible.
        std::memset(pascal.bytes, 0xFF, sizeof pascal.bytes); // 255 bytes of bad UTF-8
        // Each bad byte becomes one U+FFFD of its own; a run of them is not merged into one.
        QCOMPARE(KXExtensions::stringWithPString(pascal), QString(255, QChar(0xFFFD)));
    }

    void hfsUniStr255_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack");
        // Colons are stored as slashes, and reading turns slashes into colons, so a colon survives
        // the round trip.
        QTest::newRow("colon becomes slash") << "a:b"
                                             << "a/b"
                                             << "a:b";
        // A slash is stored unchanged but read back as a colon, so text with slashes does not
        // survive the round trip.
        QTest::newRow("slash in a path name") << "a/b"
                                              << "a/b"
                                              << "a:b";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("cut to 255")
            << QString(300, u'n') << QString(255, u'n') << QString(255, u'n');
        // 254 units plus a surrogate pair make 256. The cut after 255 units leaves the first half
        // of the pair at the end, whereas getPString never splits a character.
        const QString pairs = QString(254, u'p') + u(u"\U0001F600");
        QTest::newRow("cut through a surrogate pair")
            << pairs << pairs.first(255) << pairs.first(255);
    }

    void hfsUniStr255()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        platform::HFSUniStr255 record;
        std::fill(std::begin(record.unicode), std::end(record.unicode), u'#');
        KXExtensions::getHFSUniStr255(text, record);
        QCOMPARE(int(record.length), int(stored.size()));
        // The view is given the length explicitly because the record has no terminator; the "#"
        // filling would otherwise be read as part of the name.
        QCOMPARE(QStringView(record.unicode, record.length), QStringView(stored));
        for (qsizetype i = stored.size(); i < 255; ++i)
            QCOMPARE(record.unicode[i], u'#'); // the rest is left as it was
        QCOMPARE(KXExtensions::stringWithHFSUniStr255(record), readBack);
    }

    void hfsUniStr255BadLength()
    {
        platform::HFSUniStr255 record;
        std::fill(std::begin(record.unicode), std::end(record.unicode), u'z');
        // The length field can hold far more than the array's 255 units. The reader must limit it
        // to 255, or it would run past the end of the record.
        record.length = 40000;
        QCOMPARE(KXExtensions::stringWithHFSUniStr255(record), QString(255, u'z'));
    }

    // The three flags work independently: asQuery writes a space as "+" instead of %20, and the
    // other two leave "/" and ":" unescaped.
    void encodeURLString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asQuery");
        QTest::addColumn<bool>("leaveSlashes");
        QTest::addColumn<bool>("leaveColons");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all flags off")
            << "a b/c:d+e" << false << false << false << "a%20b%2Fc%3Ad%2Be";
        // A literal "+" becomes %2B even in query form; left alone, it could not be told from an
        // encoded space.
        QTest::newRow("all flags on") << "a b/c:d+e" << true << true << true << "a+b/c:d%2Be";
        QTest::newRow("only query") << "a b/c" << true << false << false << "a+b%2Fc";
        QTest::newRow("only slashes") << "a/b:c" << false << true << false << "a/b%3Ac";
        QTest::newRow("only colons") << "a/b:c" << false << false << true << "a%2Fb:c";
        QTest::newRow("acceptable set")
            << "AZaz09*-.@_" << false << false << false << "AZaz09*-.@_";
        QTest::newRow("marks always escaped")
            << "~!'()#+" << true << true << true << "%7E%21%27%28%29%23%2B";
        // Escaping works on the UTF-8 bytes, not on code units: U+00E9 gives two escapes and
        // U+1F600 gives four.
        QTest::newRow("UTF-8 bytes")
            << u(u"\u00e9\U0001F600") << false << false << false << "%C3%A9%F0%9F%98%80";
        // Each escape has two upper-case hex digits, so the tab is %09 and not %9.
        QTest::newRow("controls and DEL") << "\t\x7f" << false << false << false << "%09%7F";
        QTest::newRow("lone surrogate is lost as 0x01")
            << u(u"a\xDC00") << false << false << false << "a%01";
        QTest::newRow("empty") << "" << false << false << false << "";
        // Every byte escaped: the buffer must grow several times.
        QTest::newRow("long text of escapes")
            << QString(1000, u'/') << false << false << false << QString("%2F").repeated(1000);
    }

    void encodeURLString()
    {
        QFETCH(QString, text);
        QFETCH(bool, asQuery);
        QFETCH(bool, leaveSlashes);
        QFETCH(bool, leaveColons);
        QFETCH(QString, expected);
        QCOMPARE(KXExtensions::encodeURLString(text, asQuery, leaveSlashes, leaveColons), expected);
    }

    void encodeURLStringNull()
    {
        const QString result = KXExtensions::encodeURLString(QString(), true, true, true);
        QVERIFY(result.isEmpty());
        // Checked on its own because isEmpty is true for a null string as well: null input must
        // give a string that is empty but not null.
        QVERIFY(!result.isNull());
    }

    // One table serves two functions. The expected results differ only for "%" and "#", which
    // encodeURL escapes and encodeLegally leaves alone.
    void encodeURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("legally");
        QTest::newRow("space and percent") << "a b%"
                                           << "a%20b%25"
                                           << "a%20b%";
        QTest::newRow("fragment mark") << "p#f"
                                       << "p%23f"
                                       << "p#f";
        // encodeURL escapes the percent sign again, so encoding a text twice changes it twice.
        // encodeLegally keeps an escape that is already there and can be given text that is partly
        // encoded.
        QTest::newRow("existing escape") << "a%20b"
                                         << "a%2520b"
                                         << "a%20b";
        QTest::newRow("reserved stay") << "/?a=1&b=2:3@x;$,+"
                                       << "/?a=1&b=2:3@x;$,+"
                                       << "/?a=1&b=2:3@x;$,+";
        QTest::newRow("non-ASCII") << u(u"\u00fc") << "%C3%BC"
                                   << "%C3%BC";
        QTest::newRow("brackets and quotes") << "[\"<>\"]"
                                             << "%5B%22%3C%3E%22%5D"
                                             << "%5B%22%3C%3E%22%5D";
    }

    void encodeURL()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(QString, legally);
        QCOMPARE(KXExtensions::encodeURL(text), url);
        QCOMPARE(KXExtensions::encodeLegally(text), legally);
    }

    void dataUsingCFEncoding()
    {
        namespace CF = platform::CFEncoding;
        // The two non-ASCII characters separate the encodings: Latin-1 has U+00E9 but not U+20AC,
        // ASCII has neither and UTF-8 has both.
        const QString text = u(u"caf\u00e9 \u20ac");
        QCOMPARE(KXExtensions::dataUsingCFEncoding(text, CF::UTF8),
                 std::optional<QByteArray>(text.toUtf8()));
        // Without permission to lose characters, a single one that cannot be encoded makes the
        // whole conversion return no value. Leaving the argument out acts like the explicit false
        // below.
        QVERIFY(!KXExtensions::dataUsingCFEncoding(text, CF::ISOLatin1));
        QVERIFY(!KXExtensions::dataUsingCFEncoding(text, CF::ISOLatin1, false));
        // With loss allowed, each character that cannot be encoded becomes the byte 0x01; U+00E9
        // still fits as 0xE9.
        QCOMPARE(KXExtensions::dataUsingCFEncoding(text, CF::ISOLatin1, true),
                 std::optional<QByteArray>("caf\xE9 \x01"));
        QCOMPARE(KXExtensions::dataUsingCFEncoding(text, CF::ASCII, true),
                 std::optional<QByteArray>("caf\x01 \x01"));
        // Allowing loss does not help when the encoding itself is not valid; there is still no
        // value.
        QVERIFY(!KXExtensions::dataUsingCFEncoding(text, CF::InvalidId, true));
    }

    void hyperlink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("linked");
        QTest::newRow("web address") << "Example"
                                     << "http://example.com/" << true;
        QTest::newRow("relative address") << "Page"
                                          << "page.html" << true;
        // The space makes the address unusable as a link, but the text must still come back, only
        // without link and colour.
        QTest::newRow("address with a space") << "Bad"
                                              << "http://example.com/a b" << false;
        QTest::newRow("empty address") << "None"
                                       << "" << false;
    }

    void hyperlink()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(bool, linked);
        const platform::StyledString link = KXExtensions::hyperlinkWithURL(text, address);
        QCOMPARE(link.text(), text);
        // The list is kept in a local variable because the reference to the attributes below
        // points into it.
        const QList<platform::StyledString::Run> runs = link.runs();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].location, 0);
        QCOMPARE(runs[0].length, text.size());
        const platform::TextAttributes& a = runs[0].attributes;
        // The underline is expected on every row, whether or not the address gave a link. Only the
        // link and the blue foreground depend on the address, and they appear or are absent
        // together.
        QCOMPARE(a.underlineStyle, int(platform::UnderlineSingle));
        QCOMPARE(a.link.has_value(), linked);
        QCOMPARE(a.foreground.has_value(), linked);
        if (linked) {
            QCOMPARE(*a.link, QUrl(address));
            QCOMPARE(*a.foreground, QColor(0, 0, 255));
        }
        QVERIFY(!a.font);
    }

    // The one-argument form uses the same string as text and as address, so a string that is no
    // valid address gets no link.
    void hyperlinkToItself()
    {
        const platform::StyledString link = KXExtensions::hyperlink(QStringLiteral("http://h/"));
        QCOMPARE(link.attributesAt(0).link, std::optional<QUrl>(QUrl(QStringLiteral("http://h/"))));
        QVERIFY(!KXExtensions::hyperlink(QStringLiteral("not a url")).attributesAt(0).link);
    }

    void replaceManyInLongText()
    {
        // Non-Latin-1 text, so that every search takes the general path.
        const QString unit = u(u"\u4e2d$N\u00df");
        // 5000 copies of a 4-unit piece make 20000 units, and each replacement adds one unit, so
        // positions after a match keep shifting.
        const QString text = unit.repeated(5000);
        const QString expected = u(u"\u4e2dAnn\u00df").repeated(5000);
        QCOMPARE(KXExtensions::replaceAllTextFromDictionary(text, {{"$N", "Ann"}}), expected);
        // Option 1 lets the key "$n" match "$N". U+00DF is a good neighbour here because full case
        // folding turns it into two letters, so positions in folded text would no longer fit the
        // original.
        QCOMPARE(KXExtensions::replaceAllTextFromDictionary(text, {{"$n", "Ann"}}, 1), expected);
    }
};

// The .moc file included after this line holds the meta-object code for the class. As Q_OBJECT is
// used in a .cpp file, the program would not link without that include.
VQ_TEST_MAIN_CORE(TestQStringKXExtensions)
#include "tst_QString-KXExtensions.moc"

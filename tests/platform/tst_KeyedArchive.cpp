// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/KeyedArchive.h"

#include "ArchiveFixtures.h"
#include "VQTestMain.h"

#include <QTimeZone>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::PropertyListFormat;
using platform::PropertyListUid;

using vqtest::archive;
using vqtest::classRecord;
using vqtest::uid;

namespace {

// An item record decoded the way an application's initWithCoder would.
struct Item
{
    // Null when the key is absent, refers to entry 0 or holds no string. An empty string that was
    // archived stays empty rather than null, so test isNull() to tell the two apart.
    QString name;
    // Has no value for a nil reference, and none when the record it refers to is not a date.
    std::optional<QDateTime> when;
    qint32 count = 0;
};

// Runs the callback once for each element the unarchiver accepts. Inside it the plain keys name,
// when and count are looked up in that element's record, not at the top of the archive. The result
// of decodeObjectArray is dropped, so a missing array and an empty one both give an empty list.
QList<Item> decodeItems(KeyedUnarchiver& unarchiver, const QString& key = QStringLiteral("items"))
{
    QList<Item> items;
    unarchiver.decodeObjectArray(key, QStringLiteral("Item"), [&] {
        // The braces fix the order of evaluation, so the three fields are decoded left to right.
        items.append({unarchiver.decodeString(QStringLiteral("name")),
                      unarchiver.decodeDate(QStringLiteral("when")),
                      unarchiver.decodeInt32(QStringLiteral("count"))});
    });
    return items;
}

// The form the original platform writes for two items sharing one name string: NSArray and
// NSMutableString records, a date record, an integer by reference, nil, shared classes.
QVariantMap platformArchive()
{
    // The position in this list is the number that uid() refers to: 0 is nil, 1 the array, 2 and 7
    // the items, 3 the name with its class at 4, 5 the date with its class at 6, 8 and 9 the
    // classes of the items and the array, and 10 the integer. Inserting an entry shifts every
    // later one, and the references must follow.
    const QVariantList objects{
        QStringLiteral("$null"),
        QVariantMap{{QStringLiteral("NS.objects"), QVariantList{uid(2), uid(7)}},
                    {QStringLiteral("$class"), uid(9)}},
        QVariantMap{{QStringLiteral("name"), uid(3)},
                    {QStringLiteral("when"), uid(5)},
                    {QStringLiteral("count"), qlonglong(-1)},
                    {QStringLiteral("$class"), uid(8)}},
        QVariantMap{{QStringLiteral("NS.string"), QStringLiteral("shared name")},
                    {QStringLiteral("$class"), uid(4)}},
        classRecord({QStringLiteral("NSMutableString"), QStringLiteral("NSString"),
                     QStringLiteral("NSObject")}),
        QVariantMap{{QStringLiteral("NS.time"), 788023800.25}, {QStringLiteral("$class"), uid(6)}},
        classRecord({QStringLiteral("NSDate"), QStringLiteral("NSObject")}),
        QVariantMap{{QStringLiteral("name"), uid(3)},
                    {QStringLiteral("when"), uid(0)},
                    {QStringLiteral("count"), uid(10)},
                    {QStringLiteral("$class"), uid(8)}},
        classRecord({QStringLiteral("Item"), QStringLiteral("NSObject")}),
        classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
        qlonglong(7),
    };
    // Only these two keys are at the top: the array by reference and the version as a plain
    // number. Everything else is reached through the references from entry 1.
    return archive({{QStringLiteral("items"), uid(1)}, {QStringLiteral("version"), qlonglong(3)}},
                   objects);
}

} // namespace

// Tests writing and reading separately before trusting them together: the writer by walking its
// finished tree, the reader on trees built by hand, and both through real bytes in the XML and
// binary formats. Damage is judged by two things, the value that comes back and problemCount(),
// which must stay at zero for good archives. A failed check leaves the slot at once, so the size
// checks protect the indexing that follows them.
class TestKeyedArchive : public QObject
{
    Q_OBJECT

private slots:
    void writesThePlatformForm()
    {
        KeyedArchiver archiver;
        // The callback gets the index of the element and encodes its fields through the same
        // archiver, which files them in that element's record for as long as the callback runs.
        archiver.encodeObjectArray(
            QStringLiteral("items"), 2, {QStringLiteral("Item"), QStringLiteral("NSObject")},
            [&](qsizetype i) {
                // The second name is a null string, to see how nil is written.
                archiver.encodeString(i == 0 ? QStringLiteral("first") : QString(),
                                      QStringLiteral("name"));
                // NS.time counts seconds from the start of 2001 in UTC, so one minute past
                // midnight on that day must come out as 60.
                archiver.encodeDate(QDateTime(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc()),
                                    QStringLiteral("when"));
                archiver.encodeInt32(qint32(i), QStringLiteral("count"));
            });
        // Encoded after the array has ended, so it must land in $top and not in the last item.
        archiver.encodeInt32(100, QStringLiteral("version"));
        const QVariantMap tree = archiver.finishEncoding().toMap();

        QCOMPARE(tree.value(QStringLiteral("$archiver")).toString(),
                 QStringLiteral("NSKeyedArchiver"));
        QCOMPARE(tree.value(QStringLiteral("$version")).toLongLong(), 100000);
        const QVariantMap top = tree.value(QStringLiteral("$top")).toMap();
        QCOMPARE(top.value(QStringLiteral("version")).toLongLong(), 100);
        const QVariantList objects = tree.value(QStringLiteral("$objects")).toList();
        QCOMPARE(objects.value(0).toString(), QStringLiteral("$null"));

        // Follows a reference into $objects. QVariantList::value() gives an invalid variant for an
        // index out of range, so a bad reference fails a comparison instead of crashing the test.
        auto object = [&](const QVariant& ref) {
            return objects.value(qsizetype(ref.value<PropertyListUid>().value));
        };
        // Goes from a record through its $class reference to the class names, listed from the
        // class itself up to its root.
        auto classes = [&](const QVariantMap& record) {
            return object(record.value(QStringLiteral("$class")))
                .toMap()
                .value(QStringLiteral("$classes"))
                .toStringList();
        };
        // The array is written with NSMutableArray as its class, although the archives built by
        // hand for reading use NSArray, so both must be accepted.
        const QVariantMap array = object(top.value(QStringLiteral("items"))).toMap();
        QCOMPARE(classes(array),
                 (QStringList{QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"),
                              QStringLiteral("NSObject")}));
        const QVariantList refs = array.value(QStringLiteral("NS.objects")).toList();
        QCOMPARE(refs.size(), 2);
        const QVariantMap first = object(refs.at(0)).toMap();
        const QVariantMap second = object(refs.at(1)).toMap();
        QCOMPARE(classes(first), (QStringList{QStringLiteral("Item"), QStringLiteral("NSObject")}));
        // Equal references mean that both items share one class record instead of each getting its
        // own.
        QCOMPARE(first.value(QStringLiteral("$class")), second.value(QStringLiteral("$class")));
        QCOMPARE(object(first.value(QStringLiteral("name"))).toString(), QStringLiteral("first"));
        // A null string is a reference to entry 0, not a missing key and not an empty string.
        QCOMPARE(second.value(QStringLiteral("name")).value<PropertyListUid>().value, 0u);
        // The count stands in the record as a number. The form with a reference to a number is
        // only read, as readsPlatformForms() checks.
        QCOMPARE(second.value(QStringLiteral("count")).toLongLong(), 1);
        const QVariantMap date = object(first.value(QStringLiteral("when"))).toMap();
        QCOMPARE(classes(date),
                 (QStringList{QStringLiteral("NSDate"), QStringLiteral("NSObject")}));
        QCOMPARE(date.value(QStringLiteral("NS.time")).toDouble(), 60.0);
        QCOMPARE(date.value(QStringLiteral("NS.time")).typeId(), int(QMetaType::Double));
    }

    // The same items go through both formats, since each has its own way of storing references,
    // dates and numbers.
    void roundTrip_data()
    {
        QTest::addColumn<PropertyListFormat>("format");
        QTest::newRow("xml") << PropertyListFormat::Xml;
        QTest::newRow("binary") << PropertyListFormat::Binary;
    }

    void roundTrip()
    {
        QFETCH(PropertyListFormat, format);
        // The milliseconds show whether fractions of a second survive the way through a double.
        const QDateTime when(QDate(2026, 12, 18), QTime(15, 30, 0, 123), QTimeZone::utc());
        // The items cover the edges: a negative count, a null name with no date, and an empty name
        // that is not null. The last date is 40 years earlier, in 1986, so its time relative to
        // 2001 is negative, and its count is the largest qint32.
        const QList<Item> items{{QStringLiteral("a"), when, -1},
                                {QString(), std::nullopt, 0},
                                {QString(QLatin1String("")), when.addYears(-40), 2147483647}};
        KeyedArchiver archiver;
        archiver.encodeObjectArray(
            QStringLiteral("items"), items.size(),
            {QStringLiteral("Item"), QStringLiteral("NSObject")}, [&](qsizetype i) {
                archiver.encodeString(items[i].name, QStringLiteral("name"));
                archiver.encodeDate(items[i].when, QStringLiteral("when"));
                archiver.encodeInt32(items[i].count, QStringLiteral("count"));
            });
        archiver.encodeInt64(-5, QStringLiteral("i64"));
        archiver.encodeBool(true, QStringLiteral("flag"));
        QString error;
        // Empty bytes stand for failure here, with the reason in error.
        const QByteArray bytes = archiver.encodedData(format, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));

        KeyedUnarchiver unarchiver;
        QVERIFY2(unarchiver.open(bytes, &error), qPrintable(error));
        const QList<Item> back = decodeItems(unarchiver);
        QCOMPARE(back.size(), items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(back[i].name, items[i].name);
            // QString compares a null and an empty string as equal, so the line above cannot tell
            // the second item from the third.
            QCOMPARE(back[i].name.isNull(), items[i].name.isNull());
            QCOMPARE(back[i].when, items[i].when);
            QCOMPARE(back[i].count, items[i].count);
        }
        QCOMPARE(unarchiver.decodeInt64(QStringLiteral("i64")), -5);
        QVERIFY(unarchiver.decodeBool(QStringLiteral("flag")));
        QVERIFY(!unarchiver.containsValueForKey(QStringLiteral("missing")));
        // An absent key reads as 0 and is not counted as a problem, which the check of
        // problemCount() below relies on. Callers that must tell 0 from absent have to ask
        // containsValueForKey().
        QCOMPARE(unarchiver.decodeInt32(QStringLiteral("missing")), 0);
        QCOMPARE(unarchiver.problemCount(), 0);
    }

    void readsPlatformForms_data()
    {
        QTest::addColumn<PropertyListFormat>("format");
        QTest::newRow("xml") << PropertyListFormat::Xml;
        QTest::newRow("binary") << PropertyListFormat::Binary;
    }

    // Serializes the tree built by hand, so the reader meets forms that KeyedArchiver does not
    // write in these tests, such as a string wrapped in a record.
    void readsPlatformForms()
    {
        QFETCH(PropertyListFormat, format);
        const QByteArray bytes = platform::serializePropertyList(platformArchive(), format);
        KeyedUnarchiver unarchiver;
        QString error;
        QVERIFY2(unarchiver.open(bytes, &error), qPrintable(error));
        const QList<Item> items = decodeItems(unarchiver);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].name, QStringLiteral("shared name"));
        // Both items refer to entry 3. A shared string may be read any number of times, unlike an
        // element repeated in an array, which counts as a problem.
        QCOMPARE(items[1].name, QStringLiteral("shared name"));
        // 788023800.25 seconds are 9120 days and 55800.25 seconds after the start of 2001, which
        // gives 21 December 2025 at 15:30:00.250.
        QCOMPARE(items[0].when,
                 QDateTime(QDate(2025, 12, 21), QTime(15, 30, 0, 250), QTimeZone::utc()));
        QVERIFY(!items[1].when);
        QCOMPARE(items[0].count, -1);
        // This count is a reference to entry 10, so the integer decoder has to follow it to find
        // the 7.
        QCOMPARE(items[1].count, 7);
        QCOMPARE(unarchiver.decodeInt32(QStringLiteral("version")), 3);
        QCOMPARE(unarchiver.problemCount(), 0);
    }

    // Each map row spoils one part of an archive that is otherwise good, so a refusal can only
    // come from that part.
    void refusesNonArchives_data()
    {
        QTest::addColumn<QVariant>("tree");
        QVariantMap good = platformArchive();
        QTest::newRow("array") << QVariant(QVariantList{});
        QTest::newRow("string") << QVariant(QStringLiteral("$null"));
        QVariantMap noArchiver = good;
        noArchiver.remove(QStringLiteral("$archiver"));
        QTest::newRow("no $archiver") << QVariant(noArchiver);
        QVariantMap otherArchiver = good;
        otherArchiver.insert(QStringLiteral("$archiver"), QStringLiteral("NSArchiver"));
        QTest::newRow("other archiver") << QVariant(otherArchiver);
        QVariantMap noObjects = good;
        noObjects.insert(QStringLiteral("$objects"), QStringLiteral("none"));
        QTest::newRow("objects not an array") << QVariant(noObjects);
        QVariantMap noTop = good;
        noTop.remove(QStringLiteral("$top"));
        QTest::newRow("no $top") << QVariant(noTop);
        QVariantMap noVersion = good;
        // The digits are right but the type is a string, so the version must be checked by type
        // and not by what it converts to.
        noVersion.insert(QStringLiteral("$version"), QStringLiteral("100000"));
        QTest::newRow("version not a number") << QVariant(noVersion);
    }

    void refusesNonArchives()
    {
        QFETCH(QVariant, tree);
        KeyedUnarchiver unarchiver;
        QString error;
        QVERIFY(!unarchiver.openTree(tree, &error));
        QVERIFY(error.startsWith(QLatin1String("keyed archive:")));
        // A refused tree leaves nothing behind: the unarchiver answers as an empty one, though the
        // tree may still hold a good items array.
        QVERIFY(!unarchiver.containsValueForKey(QStringLiteral("items")));
        QVERIFY(decodeItems(unarchiver).isEmpty());
    }

    void refusesBytesThatAreNoPropertyList()
    {
        KeyedUnarchiver unarchiver;
        QString error;
        QVERIFY(!unarchiver.open(QByteArray("not a plist"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Wrong kinds, references out of range and cycles: each value reads as absent, the rest
    // is read, nothing loops.
    void damagedRecords()
    {
        // Of the six references in the array only entries 2 and 5 are records of class Item. Entry
        // 5 is kept although its fields are bad, because damage in a field costs that field and
        // not the element.
        const QVariantList objects{
            QStringLiteral("$null"),
            // 1: the array; it holds itself, a string, a reference out of range and records
            QVariantMap{{QStringLiteral("NS.objects"),
                         QVariantList{uid(1), uid(4), uid(99), uid(2), uid(5), uid(6)}},
                        {QStringLiteral("$class"), uid(3)}},
            // 2: a good item
            QVariantMap{{QStringLiteral("name"), uid(4)},
                        {QStringLiteral("count"), qlonglong(5)},
                        {QStringLiteral("$class"), uid(7)}},
            classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
            QStringLiteral("ok"),
            // 5: an item whose fields have the wrong kinds or point nowhere
            QVariantMap{{QStringLiteral("name"), uid(1)},
                        {QStringLiteral("when"), uid(4)},
                        {QStringLiteral("count"), QStringLiteral("many")},
                        {QStringLiteral("$class"), uid(7)}},
            // 6: a record whose class is itself, another whose class is out of range
            QVariantMap{{QStringLiteral("name"), uid(500)},
                        {QStringLiteral("count"), qlonglong(1) << 40},
                        {QStringLiteral("$class"), uid(6)}},
            classRecord({QStringLiteral("Item"), QStringLiteral("NSObject")}),
        };
        KeyedUnarchiver unarchiver;
        // Apart from items, the top keys are each asked for as a kind they do not hold: text
        // points nowhere, date refers to a string and self to the array.
        QVERIFY(unarchiver.openTree(archive({{QStringLiteral("items"), uid(1)},
                                             {QStringLiteral("text"), uid(200)},
                                             {QStringLiteral("date"), uid(4)},
                                             {QStringLiteral("self"), uid(1)}},
                                            objects)));
        const QList<Item> items = decodeItems(unarchiver);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].name, QStringLiteral("ok"));
        QCOMPARE(items[0].count, 5);
        QVERIFY(items[1].name.isNull());
        QVERIFY(!items[1].when);
        // The text "many" is not converted; a value of the wrong kind reads as 0.
        QCOMPARE(items[1].count, 0);
        QVERIFY(unarchiver.decodeString(QStringLiteral("text")).isNull());
        QVERIFY(!unarchiver.decodeDate(QStringLiteral("date")));
        QVERIFY(unarchiver.decodeString(QStringLiteral("self")).isNull());
        // Self, string, out of range, self-classed record; then name, when, count of item 5,
        // then text, date and self at the top.
        QCOMPARE(unarchiver.problemCount(), 10);
        QVERIFY(!unarchiver.firstProblem().isEmpty());
        // The reference for this key is out of range, so the call returns false without running
        // the callback. QFAIL inside the lambda would only leave the lambda, but it still marks
        // the test as failed.
        QVERIFY(!unarchiver.decodeObjectArray(QStringLiteral("text"), QStringLiteral("Item"),
                                              [] { QFAIL("no element expected"); }));
    }

    void sharedRecordIsDecodedOnce()
    {
        // One record listed a hundred thousand times, around another record.
        QVariantList references{uid(2)};
        for (int i = 0; i < 100000; ++i)
            references.append(uid(3));
        // The first record comes back at the end, so a check that only compares neighbours would
        // miss this repeat.
        references.append(uid(2));
        const QVariantList objects{
            QStringLiteral("$null"),
            QVariantMap{{QStringLiteral("NS.objects"), references},
                        {QStringLiteral("$class"), uid(5)}},
            QVariantMap{{QStringLiteral("name"), uid(4)}, {QStringLiteral("$class"), uid(6)}},
            QVariantMap{{QStringLiteral("count"), qlonglong(3)},
                        {QStringLiteral("$class"), uid(6)}},
            QStringLiteral("first"),
            classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
            classRecord({QStringLiteral("Item"), QStringLiteral("NSObject")}),
        };
        KeyedUnarchiver unarchiver;
        QVERIFY(unarchiver.openTree(archive({{QStringLiteral("items"), uid(1)}}, objects)));
        const QList<Item> items = decodeItems(unarchiver);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].name, QStringLiteral("first"));
        QCOMPARE(items[1].count, 3);
        // The list has 100002 references to two records. The first use of each gives an item, and
        // the 99999 repeats of entry 3 and one of entry 2 count as problems. Small input therefore
        // cannot be blown up into a huge result.
        QCOMPARE(unarchiver.problemCount(), 100000);
    }

    // A long string held by several records (one text, shared) is one object of the archive;
    // equal text that is not shared, and short strings, are objects of their own. Either way
    // each reads back as it was.
    void sharedLongStringsAreArchivedOnce()
    {
        const QString page(100, u'p');
        // Built from a pointer and a length, which copies the units. Plain assignment would share
        // the buffer of page and make the test pointless.
        const QString copy(page.constData(), page.size());
        const QStringList texts{page, page, copy, QStringLiteral("short"), QStringLiteral("short")};
        KeyedArchiver archiver;
        for (qsizetype i = 0; i < texts.size(); ++i)
            archiver.encodeString(texts[i], QStringLiteral("k%1").arg(i));
        const QVariantMap tree = archiver.finishEncoding().toMap();
        const QVariantMap top = tree.value(QStringLiteral("$top")).toMap();
        const auto uidOf = [&](int i) {
            return top.value(QStringLiteral("k%1").arg(i)).value<PropertyListUid>().value;
        };
        QCOMPARE(uidOf(0), uidOf(1));
        QVERIFY(uidOf(2) != uidOf(0));
        QVERIFY(uidOf(3) != uidOf(4));
        // The null entry and four strings: the shared page once, its copy, and the two short ones.
        // Plain strings bring no class records with them.
        QCOMPARE(tree.value(QStringLiteral("$objects")).toList().size(), 1 + 4);
        KeyedUnarchiver unarchiver;
        QVERIFY(unarchiver.openTree(tree));
        for (int i = 0; i < int(texts.size()); ++i)
            QCOMPARE(unarchiver.decodeString(QStringLiteral("k%1").arg(i)), texts[i]);
    }

    // Code that takes either coder can ask allowsKeyedCoding() first; for the sequential one both
    // keyed accessors give null.
    void sequentialCoderIsNotKeyed()
    {
        platform::SequentialCoder coder;
        QVERIFY(!coder.allowsKeyedCoding());
        QVERIFY(!coder.keyedArchiver());
        QVERIFY(!coder.keyedUnarchiver());
        KeyedArchiver archiver;
        QVERIFY(archiver.allowsKeyedCoding());
    }
};

VQ_TEST_MAIN_CORE(TestKeyedArchive)
#include "tst_KeyedArchive.moc"

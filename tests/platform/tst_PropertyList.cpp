// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/PropertyList.h"

#include "VQTestMain.h"

#include <QBuffer>
#include <QDateTime>
#include <QPoint>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTimeZone>
#include <QtEndian>

#include <cstring>
#include <limits>

using platform::PropertyListFormat;
using platform::PropertyListLimits;
using platform::PropertyListUid;

namespace {

// Checks the property list reader and writer in both XML and binary form, by round trips through
// the two and by feeding the reader bytes that the writer did not produce. Trees go through
// serializePropertyList or writePropertyList and come back through parsePropertyList, and the
// results are compared by value, type and, where it matters, exact bits. The helpers ahead of the
// test class build the shared sample tree, assemble binary lists by hand and reroute XML to the
// other reader. Malformed, cyclic, oversized and deeply nested inputs must yield an invalid
// QVariant and a message in the error string. Tests share no state: each builds its own data, and
// a slot ending in _data supplies the rows for the slot it is named after.
QVariant uid(quint64 value)
{
    return QVariant::fromValue(PropertyListUid{value});
}

// A binary property list from objects already encoded by hand: header, objects, offset table
// and trailer, with one-byte references.
QByteArray bplist(const QList<QByteArray>& objects, quint64 top = 0)
{
    // The magic takes eight bytes, so object 0 starts at offset 8. With the single two-byte object
    // ascii("x"), the offset table starts at 10, the trailer at 12, and the whole list is 44 bytes
    // long.
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(quint64(out.size()));
        out += object;
    }
    const quint64 table = quint64(out.size());
    // Offsets are written as two big-endian bytes, so every object must start below 65536. Larger
    // lists have to be laid out separately, as the chain of 100,000 arrays is.
    for (quint64 offset : offsets) {
        out.append(char(offset >> 8));
        out.append(char(offset & 0xff));
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 2; // offset size
    trailer[7] = 1; // reference size
    // Three big-endian 64-bit fields fill the rest of the trailer: object count at byte 8, root
    // object index at 16, table offset at 24. Tests that corrupt a list patch these positions
    // counting back from the end, so the layout must stay as it is.
    qToBigEndian<quint64>(quint64(objects.size()), trailer.data() + 8);
    qToBigEndian<quint64>(top, trailer.data() + 16);
    qToBigEndian<quint64>(table, trailer.data() + 24);
    return out + trailer;
}

// Encodes a short ASCII string object: the high nibble 5 marks the type and the low nibble holds
// the length, so "x" becomes 0x51 0x78. The text must be shorter than 15 characters, because a low
// nibble of 15 means that the length follows as a separate integer.
QByteArray ascii(const char* text)
{
    const QByteArray bytes(text);
    return char(0x50 | bytes.size()) + bytes;
}

// One value or more of every kind the format holds, with the edge cases of each. Strings include
// markup, line ends and characters outside the basic plane, which a careless XML writer would
// alter.
QVariantMap sampleTree()
{
    QVariantMap map;
    map.insert(QStringLiteral("string"), QStringLiteral("plain"));
    map.insert(QStringLiteral("unicode"), QStringLiteral("Grüße, 世界 \U0001F600"));
    map.insert(QStringLiteral("empty"), QString(QLatin1String("")));
    map.insert(QStringLiteral("markup"), QStringLiteral("<a href=\"x\">&amp;</a> ]]>"));
    // An XML parser turns a literal "\r\n" or "\r" into "\n", so these strings survive only if the
    // writer escapes the carriage return as a character reference.
    map.insert(QStringLiteral("line ends"), QStringLiteral("a\r\nb\rc\n\td"));
    map.insert(QStringLiteral("ends with a return"), QStringLiteral("http://x/\r"));
    map.insert(QStringLiteral("returns only"), QStringLiteral("\r\r"));
    map.insert(QStringLiteral("blank lines"), QStringLiteral("\n\n  \n"));
    map.insert(QStringLiteral("zero"), qlonglong(0));
    map.insert(QStringLiteral("minus one"), qlonglong(-1));
    // The integers step across the storage widths: 255 is the largest that fits one byte, 256
    // needs two, 70000 needs four and 5000000000 needs eight.
    map.insert(QStringLiteral("byte"), qlonglong(255));
    map.insert(QStringLiteral("short"), qlonglong(256));
    map.insert(QStringLiteral("int"), qlonglong(70000));
    map.insert(QStringLiteral("big"), qlonglong(5000000000LL));
    map.insert(QStringLiteral("max"), std::numeric_limits<qlonglong>::max());
    map.insert(QStringLiteral("min"), std::numeric_limits<qlonglong>::min());
    // Above the signed 64-bit range, so it has to come back as an unsigned value rather than as
    // -1.
    map.insert(QStringLiteral("umax"), std::numeric_limits<qulonglong>::max());
    map.insert(QStringLiteral("real"), 0.1);
    map.insert(QStringLiteral("huge real"), -2.5e300);
    map.insert(QStringLiteral("true"), true);
    map.insert(QStringLiteral("false"), false);
    map.insert(QStringLiteral("date"),
               QDateTime(QDate(2026, 12, 18), QTime(15, 30, 0), QTimeZone::utc()));
    // Lies before both 1970 and 2001, so its count of seconds is negative whichever of the two
    // epochs it is measured from.
    map.insert(QStringLiteral("old date"),
               QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40), QTimeZone::utc()));
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    map.insert(QStringLiteral("data"), QByteArray("\0\x01\xff binary", 10));
    map.insert(QStringLiteral("empty data"), QByteArray());
    map.insert(QStringLiteral("uid"), uid(42));
    map.insert(QStringLiteral("empty array"), QVariantList());
    map.insert(QStringLiteral("empty dict"), QVariantMap());
    QVariantList nested{QStringLiteral("one"), qlonglong(2),
                        QVariantList{QVariantMap{{QStringLiteral("deep"), true}}}};
    map.insert(QStringLiteral("nested"), nested);
    return map;
}

// The bits of a value, so that -0.0 differs from 0.0 and a NaN equals itself.
QByteArray bitsOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        return QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
    }
    if (value.typeId() == QMetaType::QDateTime)
        return QByteArray::number(value.toDateTime().toMSecsSinceEpoch()) + " ms, offset " +
               QByteArray::number(value.toDateTime().offsetFromUtc());
    return value.toString().toUtf8();
}

// Copies the bit pattern instead of converting the number, which makes it possible to build NaNs
// with a chosen sign and payload.
double fromBits(quint64 bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The same bytes with a comment before the wrapper, which the direct reader leaves to
// QXmlStreamReader.
QByteArray throughFullXmlReader(QByteArray xml)
{
    return xml.insert(xml.indexOf("<plist"), "<!-- read by the full reader -->");
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills a table,
// and the matching slot then runs once per row; the names and types in QFETCH must agree with
// those in addColumn.
class TestPropertyList : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<PropertyListFormat>("format");
        QTest::newRow("xml") << PropertyListFormat::Xml;
        QTest::newRow("binary") << PropertyListFormat::Binary;
    }

    void roundTrip()
    {
        QFETCH(PropertyListFormat, format);
        const QVariant tree = sampleTree();
        QString error;
        const QByteArray bytes = platform::serializePropertyList(tree, format, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        // Starts as the opposite format, so the later comparison fails if the parser leaves it
        // untouched.
        PropertyListFormat seen = format == PropertyListFormat::Xml ? PropertyListFormat::Binary
                                                                    : PropertyListFormat::Xml;
        const QVariant back = platform::parsePropertyList(bytes, &error, &seen);
        QVERIFY2(back.isValid(), qPrintable(error));
        QCOMPARE(seen, format);
        const QVariantMap expected = tree.toMap();
        const QVariantMap actual = back.toMap();
        // Comparing the keys first catches missing and additional entries, which the loop over the
        // expected map could not both notice. The loop then compares one value at a time so that a
        // failure names its key.
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(actual.value(it.key()) == it.value(), qPrintable(it.key()));
        // Equality between variants is too loose for what follows: dates compare as instants
        // whatever their time spec, and numbers of different types can be equal. The spec and the
        // type ids are therefore checked on their own.
        QCOMPARE(actual.value(QStringLiteral("date")).toDateTime().timeSpec(), Qt::UTC);
        QCOMPARE(actual.value(QStringLiteral("umax")).typeId(), int(QMetaType::ULongLong));
        QCOMPARE(actual.value(QStringLiteral("min")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(actual.value(QStringLiteral("uid")).value<PropertyListUid>().value, 42u);
        QVERIFY(actual.value(QStringLiteral("empty")).toString().isEmpty());
        // An empty string and a null string compare equal in Qt, so the loop above would accept
        // either. An empty string in the tree must not come back as null.
        QVERIFY(!actual.value(QStringLiteral("empty")).toString().isNull());
    }

    void valuesKeepTheirBits_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("xmlToo"); // false where XML text cannot carry the bits

        // Rows are tested in XML as well unless the last argument says otherwise.
        const auto row = [](const char* name, const QVariant& value, bool xmlToo = true) {
            QTest::newRow(name) << value << xmlToo;
        };
        row("negative zero", -0.0);
        row("positive zero", 0.0);
        row("quiet NaN", std::numeric_limits<double>::quiet_NaN());
        // The sign bit is set and the low bits hold the payload 0x123. Text for a NaN has no place
        // for either, so this row is binary only.
        row("NaN with payload and sign", fromBits(0xfff4000000000123ULL), false);
        row("infinity", std::numeric_limits<double>::infinity());
        row("minus infinity", -std::numeric_limits<double>::infinity());
        row("smallest subnormal", std::numeric_limits<double>::denorm_min());
        // The pattern has a zero exponent and all 52 fraction bits set, which is the subnormal of
        // largest magnitude; the minus sign then sets the sign bit.
        row("negative subnormal", -fromBits(0x000fffffffffffffULL));
        row("smallest normal", std::numeric_limits<double>::min());
        row("largest real", std::numeric_limits<double>::max());
        row("lowest real", std::numeric_limits<double>::lowest());
        row("one third", 1.0 / 3.0);
        row("2^53 + 2", 9007199254740994.0);
        // The float nearest to 0.1 widens to about 0.10000000149, so a writer that rounds to a few
        // digits would give back plain 0.1 and fail.
        row("float", double(0.1f));
        row("largest integer", std::numeric_limits<qlonglong>::max());
        row("smallest integer", std::numeric_limits<qlonglong>::min());
        // The first value that no longer fits a signed 64-bit integer, so it marks the border at
        // which the type read back has to become unsigned.
        row("2^63", qulonglong(1) << 63);
        row("largest unsigned", std::numeric_limits<qulonglong>::max());
        // A double cannot hold 2^53 + 1 and would round it to 2^53, so this row fails if integers
        // pass through floating point on the way.
        row("2^53 + 1", qlonglong((1LL << 53) + 1));
        row("date", QDateTime(QDate(2026, 12, 18), QTime(15, 30, 1), QTimeZone::utc()));
        row("reference date", QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
        row("first year", QDateTime(QDate(1, 1, 1), QTime(0, 0, 1), QTimeZone::utc()));
        row("last year", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc()));
        // XML dates are written to whole seconds and would lose the 123 milliseconds. The binary
        // form stores seconds as a double and keeps them.
        row("date with milliseconds",
            QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40, 123), QTimeZone::utc()), false);
    }

    void valuesKeepTheirBits()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, xmlToo);
        // Alone, in an array and in a dictionary: each is read by its own path.
        const QVariant tree =
            QVariantList{value, QVariantList{value}, QVariantMap{{QStringLiteral("v"), value}}};
        // The same tree is read up to three ways: as binary, as XML by the direct reader, and as
        // XML by QXmlStreamReader. All of them must agree to the bit.
        QList<std::pair<const char*, QByteArray>> forms;
        forms.append({"binary", platform::serializePropertyList(tree, PropertyListFormat::Binary)});
        if (xmlToo) {
            const QByteArray xml = platform::serializePropertyList(tree, PropertyListFormat::Xml);
            forms.append({"xml", xml});
            forms.append({"xml, full reader", throughFullXmlReader(xml)});
        }
        for (const auto& [form, bytes] : forms) {
            QString error;
            const QVariantList back = platform::parsePropertyList(bytes, &error).toList();
            // Guards the indexing below. A failed write gives empty bytes and a failed parse gives
            // an empty list, and both end here with the error text.
            QVERIFY2(back.size() == 3, qPrintable(QStringLiteral("%1: %2").arg(form, error)));
            // The lookups with value() yield an invalid variant when the inner list or map is
            // empty, so a lost element shows up as a type mismatch instead of an out-of-range
            // access.
            const QVariant values[] = {back[0], back[1].toList().value(0),
                                       back[2].toMap().value(QStringLiteral("v"))};
            for (const QVariant& read : values) {
                QVERIFY2(read.typeId() == value.typeId(), form);
                QVERIFY2(bitsOf(read) == bitsOf(value),
                         qPrintable(QStringLiteral("%1: %2 for %3")
                                        .arg(form, bitsOf(read).toHex(), bitsOf(value).toHex())));
            }
        }
    }

    // The writer takes types that the reader does not produce and maps them to its own: a hash
    // reads back as a map, a string list as a list of variants, int as a 64-bit integer, float as
    // double.
    void writerAcceptsEquivalentTypes()
    {
        QVariantHash hash;
        hash.insert(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        hash.insert(QStringLiteral("int"), 7);
        hash.insert(QStringLiteral("float"), 1.5f);
        hash.insert(QStringLiteral("local date"),
                    QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(3600)));
        // The local time 03:04:05 is one hour ahead of UTC, so both formats must give 02:04:05
        // UTC.
        for (PropertyListFormat format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
            const QVariantMap back =
                platform::parsePropertyList(platform::serializePropertyList(hash, format)).toMap();
            QCOMPARE(back.value(QStringLiteral("list")).toList(),
                     (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
            QCOMPARE(back.value(QStringLiteral("int")).toLongLong(), 7);
            QCOMPARE(back.value(QStringLiteral("float")).toDouble(), 1.5);
            QCOMPARE(back.value(QStringLiteral("local date")).toDateTime(),
                     QDateTime(QDate(2026, 1, 2), QTime(2, 4, 5), QTimeZone::utc()));
        }
    }

    // The XML the original platform writes: doctype, tab indentation, UIDs as CF$UID
    // dictionaries, wrapped base64.
    void readsPlatformXml()
    {
        // The base64 is split over two indented lines: AAEC decodes to 00 01 02 and /w== to FF, so
        // the reader has to skip whitespace inside the data. The integer 0x1F is hexadecimal for
        // 31, and &#13; must stay a carriage return.
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n"
                               "<dict>\n"
                               "\t<key>$objects</key>\n"
                               "\t<array>\n"
                               "\t\t<string>$null</string>\n"
                               "\t\t<dict>\n"
                               "\t\t\t<key>$class</key>\n"
                               "\t\t\t<dict>\n"
                               "\t\t\t\t<key>CF$UID</key>\n"
                               "\t\t\t\t<integer>2</integer>\n"
                               "\t\t\t</dict>\n"
                               "\t\t\t<key>NS.time</key>\n"
                               "\t\t\t<real>788023800.5</real>\n"
                               "\t\t</dict>\n"
                               "\t</array>\n"
                               "\t<key>blob</key>\n"
                               "\t<data>\n"
                               "\tAAEC\n"
                               "\t/w==\n"
                               "\t</data>\n"
                               "\t<key>when</key>\n"
                               "\t<date>2026-12-18T15:30:00Z</date>\n"
                               "\t<key>yes</key>\n"
                               "\t<true/>\n"
                               "\t<key>hex</key>\n"
                               "\t<integer>0x1F</integer>\n"
                               "\t<key>escaped</key>\n"
                               "\t<string>a &lt; b &amp;&#13;c</string>\n"
                               "</dict>\n"
                               "</plist>\n";
        QString error;
        const QVariantMap map = platform::parsePropertyList(xml, &error).toMap();
        QVERIFY2(!map.isEmpty(), qPrintable(error));
        const QVariantList objects = map.value(QStringLiteral("$objects")).toList();
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects.at(0).toString(), QStringLiteral("$null"));
        const QVariantMap date = objects.at(1).toMap();
        // The dictionary whose one key is CF$UID must arrive as a PropertyListUid, not as a map.
        QCOMPARE(date.value(QStringLiteral("$class")).value<PropertyListUid>().value, 2u);
        QCOMPARE(date.value(QStringLiteral("NS.time")).toDouble(), 788023800.5);
        QCOMPARE(map.value(QStringLiteral("blob")).toByteArray(), QByteArray("\0\1\2\xff", 4));
        QCOMPARE(map.value(QStringLiteral("when")).toDateTime(),
                 QDateTime(QDate(2026, 12, 18), QTime(15, 30), QTimeZone::utc()));
        QCOMPARE(map.value(QStringLiteral("yes")), QVariant(true));
        QCOMPARE(map.value(QStringLiteral("hex")).toLongLong(), 31);
        QCOMPARE(map.value(QStringLiteral("escaped")).toString(), QStringLiteral("a < b &\rc"));
    }

    // Bytes laid out by hand, so the reader is checked apart from our writer: a dictionary
    // with a one-byte integer, a UTF-16 string, an array sharing one object twice, a real,
    // a date, data and a UID.
    void readsHandMadeBinary()
    {
        // The dictionary lists its four key references first and its four value references after
        // them, so "n" pairs object 1 with 5, "s" 2 with 6, "a" 3 with 7 and "u" 4 with 8.
        // Reordering the objects means renumbering these references. Lengths are explicit because
        // several objects contain zero bytes.
        const QByteArray bytes = bplist({
            QByteArray("\xD4\x01\x02\x03\x04\x05\x06\x07\x08", 9), // 0: dict of 4 pairs
            ascii("n"),                                            // 1
            ascii("s"),                                            // 2
            ascii("a"),                                            // 3
            ascii("u"),                                            // 4
            QByteArray("\x10\x2A", 2),                             // 5: 42
            QByteArray("\x62\x00\xE9\x4E\x16", 5),                 // 6: "é世" (UTF-16)
            QByteArray("\xA4\x09\x09\x0A\x0B", 5),                 // 7: [9, 9, 10, 11]
            QByteArray("\x81\x01\x00", 3),                         // 8: UID 256
            QByteArray("\x23\x40\x09\x21\xFB\x54\x44\x2D\x18", 9), // 9: pi
            QByteArray("\x33\x00\x00\x00\x00\x00\x00\x00\x00", 9), // 10: 2001-01-01
            QByteArray("\x42\xBE\xEF", 3),                         // 11: data
        });
        QString error;
        PropertyListFormat format = PropertyListFormat::Xml;
        const QVariantMap map = platform::parsePropertyList(bytes, &error, &format).toMap();
        QVERIFY2(!map.isEmpty(), qPrintable(error));
        QCOMPARE(format, PropertyListFormat::Binary);
        QCOMPARE(map.value(QStringLiteral("n")).toLongLong(), 42);
        QCOMPARE(map.value(QStringLiteral("s")).toString(), QStringLiteral("\u00e9\u4e16"));
        // The low nibble of a UID marker is its byte count less one: 0x81 is followed by the two
        // bytes 01 00, which make 256.
        QCOMPARE(map.value(QStringLiteral("u")).value<PropertyListUid>().value, 256u);
        const QVariantList array = map.value(QStringLiteral("a")).toList();
        QCOMPARE(array.size(), 4);
        // Both elements refer to object 9. Sharing an object is legal, so the reader must not
        // mistake the second visit for a cycle.
        QCOMPARE(array.at(0).toDouble(), 3.141592653589793);
        QCOMPARE(array.at(1).toDouble(), 3.141592653589793);
        QCOMPARE(array.at(2).toDateTime(),
                 QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
        QCOMPARE(array.at(3).toByteArray(), QByteArray("\xBE\xEF"));
    }

    void streamsFromDevice()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        QVERIFY(platform::writePropertyList(sampleTree(), &file, PropertyListFormat::Xml));
        // Writing leaves the position at the end of the file, so without this the parser would
        // find nothing to read.
        file.seek(0);
        QString error;
        const QVariant back = platform::parsePropertyList(&file, &error);
        QVERIFY2(back.isValid(), qPrintable(error));
        QCOMPARE(back.toMap().value(QStringLiteral("unicode")),
                 sampleTree().value(QStringLiteral("unicode")));
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray goodXml =
            platform::serializePropertyList(sampleTree(), PropertyListFormat::Xml);
        const QByteArray goodBinary =
            platform::serializePropertyList(sampleTree(), PropertyListFormat::Binary);
        QTest::newRow("empty") << QByteArray();
        QByteArray noise(4096, Qt::Uninitialized);
        // The fixed seed gives the same noise in every run, so a failure can be repeated.
        QRandomGenerator rng(1234);
        for (char& c : noise)
            c = char(rng.bounded(256));
        QTest::newRow("random bytes") << noise;
        QTest::newRow("binary magic then noise") << QByteArray("bplist00") + noise;
        QTest::newRow("xml truncated") << goodXml.left(goodXml.size() / 2);
        QTest::newRow("binary truncated") << goodBinary.left(goodBinary.size() - 10);
        QTest::newRow("binary without trailer") << goodBinary.left(goodBinary.size() - 32);
        QTest::newRow("not xml") << QByteArray("hello, world");
        QTest::newRow("unknown element") << QByteArray("<plist><dictionary/></plist>");
        QTest::newRow("two roots") << QByteArray("<plist><true/><false/></plist>");
        QTest::newRow("key without value")
            << QByteArray("<plist><dict><key>a</key></dict></plist>");
        QTest::newRow("value without key") << QByteArray("<plist><dict><true/></dict></plist>");
        QTest::newRow("bad integer") << QByteArray("<plist><integer>12a</integer></plist>");
        // Twenty nines exceed even the unsigned 64-bit maximum of 18446744073709551615, so neither
        // integer type can hold the value.
        QTest::newRow("integer too large")
            << QByteArray("<plist><integer>99999999999999999999</integer></plist>");
        QTest::newRow("bad date") << QByteArray("<plist><date>yesterday</date></plist>");
        QTest::newRow("bad base64") << QByteArray("<plist><data>@@@</data></plist>");
        QTest::newRow("markup in string") << QByteArray("<plist><string>a<b/>c</string></plist>");
        {
            // Ten entities, each standing for ten of the one before.
            QByteArray laughs = "<!DOCTYPE p [<!ENTITY e0 \"lol\">";
            // The last entity, e9, stands for 10^9 copies of "lol", about three billion characters
            // from a document of well under a kilobyte. The reader has to give up before expanding
            // it.
            for (int i = 1; i < 10; ++i) {
                const QByteArray previous = "&e" + QByteArray::number(i - 1) + ";";
                laughs +=
                    "<!ENTITY e" + QByteArray::number(i) + " \"" + previous.repeated(10) + "\">";
            }
            laughs += "]><plist><string>&e9;</string></plist>";
            QTest::newRow("entity expansion") << laughs;
        }
        // A reader that recursed once per level without a bound could exhaust the stack here. The
        // expected outcome is an ordinary error.
        QTest::newRow("xml nested 100000 deep")
            << QByteArray("<plist>") + QByteArray("<array>").repeated(100000) +
                   QByteArray("</array>").repeated(100000) + QByteArray("</plist>");
        QTest::newRow("xml unclosed 100000 deep")
            << QByteArray("<plist>") + QByteArray("<dict><key>k</key>").repeated(100000);
        {
            // A chain of 100,000 arrays, each holding the next.
            QByteArray out("bplist00");
            // Laid out here because bplist() has one-byte references and two-byte offsets, while
            // this list needs indexes up to 99999 and offsets up to about 500,000. Both are four
            // bytes wide instead.
            QList<quint64> offsets;
            for (int i = 0; i < 100000; ++i) {
                offsets.append(quint64(out.size()));
                out.append('\xA1');
                // The last array has no successor and refers to itself, so every reference stays
                // within range and the list is refused for its nesting, not for a bad index.
                const quint32 next = quint32(i + 1 < 100000 ? i + 1 : i);
                out.append(char(next >> 24)).append(char(next >> 16));
                out.append(char(next >> 8)).append(char(next));
            }
            const quint64 table = quint64(out.size());
            for (quint64 offset : offsets)
                for (int shift = 24; shift >= 0; shift -= 8)
                    out.append(char(offset >> shift));
            QByteArray trailer(32, '\0');
            trailer[6] = 4;
            trailer[7] = 4;
            // The root index at byte 16 stays zero, so reading starts at the head of the chain and
            // meets its full depth.
            qToBigEndian<quint64>(100000, trailer.data() + 8);
            qToBigEndian<quint64>(table, trailer.data() + 24);
            QTest::newRow("binary nested 100000 deep") << out + trailer;
        }
        // Object 0 holds object 1, which holds object 0 again.
        QTest::newRow("binary cycle")
            << bplist({QByteArray("\xA1\x01", 2), QByteArray("\xA1\x00", 2)});
        QTest::newRow("binary self reference")
            << bplist({QByteArray("\xA2\x01\x00", 3), QByteArray("\x09", 1)});
        QTest::newRow("binary reference out of range")
            << bplist({QByteArray("\xA2\x01\x07", 3), QByteArray("\x09", 1)});
        // Object 1 is the boolean true and serves as both key and value; as a key it has to be
        // refused.
        QTest::newRow("binary key not a string")
            << bplist({QByteArray("\xD1\x01\x01", 3), QByteArray("\x09", 1)});
        // The marker announces 0x7F, or 127, characters but three follow. The text is appended
        // separately because "\x7Fabc" would be read as one long hexadecimal escape.
        QTest::newRow("binary string past the end")
            << bplist({QByteArray("\x5F\x10\x7F", 3) + "abc"});
        // The array claims 2^63 - 1 elements. Multiplying that by a reference size can overflow,
        // so the bounds check has to hold without trusting the product.
        QTest::newRow("binary count past the end")
            << bplist({QByteArray("\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)});
        QTest::newRow("binary unknown marker") << bplist({QByteArray("\x7A", 1)});
        QTest::newRow("binary null object") << bplist({QByteArray("\x00", 1)});
        {
            QByteArray bad = bplist({ascii("x")});
            // Changes the low byte of the table offset from 10 to 127, beyond the 44 bytes of the
            // list.
            bad[bad.size() - 32 + 24 + 7] = char(0x7F); // offset table beyond the file
            QTest::newRow("binary table offset outside") << bad;
            QByteArray badOffset = bplist({ascii("x")});
            // The table follows the eight-byte magic and the two-byte object. Setting the high
            // byte of its entry turns offset 8 into 0x4008, which is 16392.
            const int table = 8 + 2;
            badOffset[table] = char(0x40); // object offset far outside
            QTest::newRow("binary object offset outside") << badOffset;
            QByteArray badTop = bplist({ascii("x")});
            badTop[badTop.size() - 32 + 16 + 7] = 5;
            QTest::newRow("binary top out of range") << badTop;
            QByteArray badSize = bplist({ascii("x")});
            badSize[badSize.size() - 32 + 7] = 0;
            QTest::newRow("binary reference size 0") << badSize;
            // Nine bytes would not fit the 64-bit integer that a reference is read into.
            badSize[badSize.size() - 32 + 7] = 9;
            QTest::newRow("binary reference size 9") << badSize;
            QByteArray manyObjects = bplist({ascii("x")});
            // Sets the highest byte of the object count, giving a number near 2^63; times the
            // two-byte offset size it leaves the signed 64-bit range.
            manyObjects[manyObjects.size() - 32 + 8] = char(0x7F);
            QTest::newRow("binary object count too large") << manyObjects;
        }
        {
            // Each of 60 arrays holds the next one twice: 2^60 leaves from 60 objects.
            QList<QByteArray> objects;
            // Array i refers twice to object i + 1, and object 60 is the boolean true. There is no
            // cycle and the nesting is modest, so a reader that expands shared objects needs a
            // bound on total work to refuse this.
            for (int i = 0; i < 60; ++i)
                objects.append(QByteArray("\xA2") + char(i + 1) + char(i + 1));
            objects.append(QByteArray("\x09", 1));
            QTest::newRow("binary exponential sharing") << bplist(objects);
        }
    }

    void refusesBadInput()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        const QVariant result = platform::parsePropertyList(bytes, &error);
        // Each row must fail with an invalid variant and a message, and the message must fit on
        // one line.
        QVERIFY(!result.isValid());
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains(QLatin1Char('\n')));
    }

    // External entities are never fetched: the reference reads as nothing.
    void externalEntityIsNotRead()
    {
        const QByteArray xml("<!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                             "<plist><string>x&e;y</string></plist>");
        const QVariant result = platform::parsePropertyList(xml);
        // On Unix systems the named file lists the root account, so that word in the result would
        // show that the file had been opened.
        QVERIFY(!result.toString().contains(QLatin1String("root")));
    }

    void sizeCap()
    {
        PropertyListLimits limits;
        limits.maxInputBytes = 64;
        const QByteArray bytes =
            platform::serializePropertyList(sampleTree(), PropertyListFormat::Xml);
        QString error;
        // The cap applies to both overloads: here to bytes already in memory, and below to a
        // device.
        QVERIFY(!platform::parsePropertyList(bytes, &error, nullptr, limits).isValid());
        QVERIFY(error.contains(QLatin1String("larger")));
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(!platform::parsePropertyList(&buffer, &error, nullptr, limits).isValid());
    }

    // The binary writer builds nothing beyond what the reader accepts: it stops there.
    void binaryWriterStopsAtTheSizeCap_data()
    {
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("written");
        QTest::newRow("within the cap") << qint64(1 << 20) << true;
        QTest::newRow("beyond the cap") << qint64(4000) << false;
    }

    void binaryWriterStopsAtTheSizeCap()
    {
        QFETCH(qint64, cap);
        QFETCH(bool, written);
        QVariantList texts;
        // Ten texts of 1000 characters take more than 10,000 bytes, which is over the 4000-byte
        // cap and far below 1 << 20. Each uses its own letter, from a to j, so they stay distinct
        // even if equal strings are stored once.
        for (int i = 0; i < 10; ++i)
            texts.append(QString(1000, QChar(u'a' + char16_t(i))));
        PropertyListLimits limits;
        limits.maxInputBytes = cap;
        QString error;
        const QByteArray bytes =
            platform::serializePropertyList(texts, PropertyListFormat::Binary, &error, limits);
        QCOMPARE(!bytes.isEmpty(), written);
        if (!written)
            QVERIFY2(error.contains(QLatin1String("larger than 4000 bytes")), qPrintable(error));
        else
            QCOMPARE(platform::parsePropertyList(bytes), QVariant(texts));
    }

    void depthLimitBothWays()
    {
        QVariant deep = QStringLiteral("leaf");
        // Wraps the leaf in 20 arrays, twice the limit of 10 set below, while the default limit
        // still admits it.
        for (int i = 0; i < 20; ++i)
            deep = QVariantList{deep};
        PropertyListLimits limits;
        limits.maxDepth = 10;
        for (PropertyListFormat format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
            QString error;
            QVERIFY(platform::serializePropertyList(deep, format, &error, limits).isEmpty());
            QVERIFY(error.contains(QLatin1String("deeper")));
            // Written with the default limits, so that the next check exercises the reader's own
            // depth limit. The last check shows that the same bytes are well formed.
            const QByteArray ok = platform::serializePropertyList(deep, format);
            QVERIFY(!platform::parsePropertyList(ok, &error, nullptr, limits).isValid());
            QVERIFY(platform::parsePropertyList(ok, &error).isValid());
        }
    }

    void writerRefuses_data()
    {
        // XML must refuse every row; the second column says whether the binary form can still hold
        // the value.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("binaryWorks");
        QTest::newRow("unsupported type") << QVariant(QPoint(1, 2)) << false;
        QTest::newRow("invalid") << QVariant() << false;
        QTest::newRow("invalid date") << QVariant(QDateTime()) << false;
        // XML 1.0 has no way to express a form feed, even as a character reference. The literal is
        // split because the letters "fee" would otherwise be taken as part of the hexadecimal
        // escape.
        QTest::newRow("control character") << QVariant(QVariantList{QStringLiteral("form\x0c"
                                                                                   "feed")})
                                           << true;
        // Half of a surrogate pair is not a character and has no valid UTF-8 form, but the binary
        // format stores UTF-16 units and can keep it.
        QTest::newRow("lone surrogate") << QVariant(QString(QChar(0xD800))) << true;
        QTest::newRow("control character in key")
            << QVariant(QVariantMap{{QStringLiteral("\x01"), true}}) << true;
        // XML dates have four-digit years; the binary form holds the date as seconds.
        QTest::newRow("date after the year 9999")
            << QVariant(QDateTime(QDate(1703486, 2, 21), QTime(10, 27, 12), Qt::UTC)) << true;
        QTest::newRow("date before the year 1")
            << QVariant(QDateTime(QDate(-40, 1, 1), QTime(0, 0), Qt::UTC)) << true;
    }

    void writerRefuses()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, binaryWorks);
        QString error;
        QVERIFY(platform::serializePropertyList(value, PropertyListFormat::Xml, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        const QByteArray binary =
            platform::serializePropertyList(value, PropertyListFormat::Binary, &error);
        QCOMPARE(!binary.isEmpty(), binaryWorks);
        // Where the binary writer accepts the value it must also preserve it, so the bytes are
        // read back and compared.
        if (binaryWorks)
            QCOMPARE(platform::parsePropertyList(binary), value);
    }
};

// The generated moc code is included after this line because a class with Q_OBJECT defined in a
// source file needs its meta-object code in the same translation unit.
VQ_TEST_MAIN_CORE(TestPropertyList)
#include "tst_PropertyList.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The XML property-list reader takes the usual form directly and everything else XML allows
// through the full XML reader: both must give the same values, from bytes and from a device,
// with text that crosses the device's read chunks. The writer's exact layout is checked too.

#include "platform/PropertyList.h"

#include "VQTestMain.h"

#include <QBuffer>
#include <QTemporaryFile>

using platform::PropertyListFormat;

namespace {

// Wraps a body in the declaration, doctype and plist element. The layout test compares the
// writer's output with this text, so a change to the header or to either line feed around the body
// changes what the writer must produce.
QByteArray inPlist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Reads the same bytes through a real file. If the file can't be set up, the result is invalid and
// the error stays untouched, so the refusal test still fails when it compares messages.
QVariant readFromDevice(const QByteArray& bytes, QString* error)
{
    // Writing leaves the position at the end, so without the seek the parser would find nothing to
    // read.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.seek(0))
        return {};
    return platform::parsePropertyList(&file, error);
}

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row. Each
// row goes through the in-memory parser and then through readFromDevice, so a difference between
// the two sources shows up under the row's name.
class tst_PropertyListXmlForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariant>("expected");

        // The carriage return has to come from a reference, because XML turns a raw one into a
        // line feed. The references cover both notations: hexadecimal 4E16 is U+4E16, and decimal
        // 128512 is U+1F600, which takes two UTF-16 units in a QString.
        const QString text = QStringLiteral("a < b & \"c\" 'd'\r\n\u00e9\u4e16\U0001F600");
        QTest::newRow("entities and references")
            << inPlist("<string>a &lt; b &amp; &quot;c&quot; &apos;d&apos;&#13;&#10;\xc3\xa9"
                       "&#x4E16;&#128512;</string>")
            << QVariant(text);
        QTest::newRow("comment and processing instruction (full reader)")
            << inPlist("<!-- note --><?tool x?><string>x</string>")
            << QVariant(QStringLiteral("x"));
        QTest::newRow("CDATA (full reader)")
            << inPlist("<string><![CDATA[a<b>&c]]></string>") << QVariant(QStringLiteral("a<b>&c"));
        // The pair \r\n gives one line feed, not two, and a lone \r gives one as well.
        QTest::newRow("raw line ends become line feeds (full reader)")
            << inPlist("<string>a\r\nb\rc</string>") << QVariant(QStringLiteral("a\nb\nc"));
        // These three bytes mark the encoding only at the very start of a document; inside text
        // they are the character U+FEFF.
        QTest::newRow("byte-order mark inside text is kept")
            << inPlist("<string>\xef\xbb\xbfx</string>") << QVariant(QStringLiteral("\ufeffx"));
        QTest::newRow("no declaration, no wrapper")
            << QByteArray("<array><string/><string></string><true/><integer> 7 </integer></array>")
            << QVariant(QVariantList{QString(QLatin1String("")), QString(QLatin1String("")), true,
                                     qlonglong(7)});
        // XML allows white space before the closing bracket of a tag, line feeds included, and
        // single quotes around attribute values. The unknown attribute x is accepted and has no
        // effect on the value.
        QTest::newRow("white space in end tags and attributes")
            << QByteArray("<plist version='1.0' x=\"y\"><dict ><key>k</key ><false/></dict\n>"
                          "</plist >")
            << QVariant(QVariantMap{{QStringLiteral("k"), false}});
        // The byte E9 is U+00E9 in ISO-8859-1 but not valid UTF-8 before a '<', so this row passes
        // only if the declared encoding is used.
        QTest::newRow("other encoding declared (full reader)")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>\xe9"
                          "</string></plist>")
            << QVariant(QStringLiteral("\u00e9"));
    }

    void readsEveryForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, expected);
        QString error;
        QCOMPARE(platform::parsePropertyList(bytes, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(readFromDevice(bytes, &error), expected);
    }

    // Faults the direct reader leaves to the full one, which names them.
    void refusesFaultsFromBothSources_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // C3 opens a two-byte sequence, and '(' can't continue it.
        QTest::newRow("invalid UTF-8") << inPlist("<string>\xc3(</string>");
        QTest::newRow("control character") << inPlist("<string>a\x01</string>");
        // Writing the character as a reference doesn't make it legal: XML 1.0 allows only tab,
        // line feed and carriage return below U+0020.
        QTest::newRow("reference to a control character") << inPlist("<string>&#1;</string>");
        QTest::newRow("CDATA end in text") << inPlist("<string>a]]>b</string>");
        QTest::newRow("mismatched end tag") << inPlist("<array><true/></dict>");
        // Unlike the plain attribute x accepted above, this one has a prefix that no xmlns
        // attribute binds.
        QTest::newRow("undeclared namespace") << QByteArray("<plist x:v=\"1\"><true/></plist>");
        QTest::newRow("attribute name starts with a dot")
            << QByteArray("<plist .v=\"1\"><true/></plist>");
        QTest::newRow("text after the end") << inPlist("<true/>") + "x";
        QTest::newRow("second root") << QByteArray("<true/><false/>");
    }

    // An invalid QVariant is the sign of failure. Both sources must also report the same message,
    // so error text can't depend on how the input arrived.
    void refusesFaultsFromBothSources()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!platform::parsePropertyList(bytes, &error).isValid());
        QVERIFY(!error.isEmpty());
        QString deviceError;
        QVERIFY(!readFromDevice(bytes, &deviceError).isValid());
        QCOMPARE(deviceError, error);
    }

    // Strings of several megabytes cross the device's read chunks, in plain text, at an
    // entity and inside a multi-byte character.
    void longTextsFromDevice()
    {
        QVariantList strings;
        for (int shift = 0; shift < 4; ++shift) {
            // The four runs are 1048574 to 1048577 characters long, which moves the special
            // characters one byte further against the chunk ends each time.
            QString s = QString(QLatin1Char('a')).repeated((1 << 20) - 2 + shift);
            // The carriage return survives the round trip only if the writer escapes it. The next
            // three characters take two, three and four bytes in UTF-8.
            s += QStringLiteral("<&\r\u00e9\u4e16\U0001F600 end");
            // Each pair takes three bytes, so chunk ends can fall before, after or inside the
            // two-byte character.
            s += QString(QStringLiteral("x\u00e9")).repeated(1 << 19);
            strings.append(s);
        }
        const QByteArray bytes = platform::serializePropertyList(strings, PropertyListFormat::Xml);
        QVERIFY(!bytes.isEmpty());
        QString error;
        QCOMPARE(readFromDevice(bytes, &error), QVariant(strings));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(platform::parsePropertyList(bytes), QVariant(strings));
    }

    void writesTheUsualLayout()
    {
        // QVariantMap iterates in key order, which fixes the order of the expected entries
        // whatever the order of insertion.
        QVariantMap map;
        // Quotes are escaped even in text, while the tab and the apostrophe stay raw.
        map.insert(QStringLiteral("a\"b"), QStringLiteral("x<y>&\r\t'"));
        // An empty string keeps both tags, but the empty array below collapses to one.
        map.insert(QStringLiteral("empty"), QString(QLatin1String("")));
        map.insert(QStringLiteral("list"), QVariantList{qlonglong(-3), true, QVariantList()});
        // XML has no UID element, so the value becomes a dictionary with the single key CF$UID.
        map.insert(QStringLiteral("uid"), QVariant::fromValue(platform::PropertyListUid{7}));
        const QByteArray expected = inPlist("\t<dict>\n"
                                            "\t\t<key>a&quot;b</key>\n"
                                            "\t\t<string>x&lt;y&gt;&amp;&#13;\t'</string>\n"
                                            "\t\t<key>empty</key>\n"
                                            "\t\t<string></string>\n"
                                            "\t\t<key>list</key>\n"
                                            "\t\t<array>\n"
                                            "\t\t\t<integer>-3</integer>\n"
                                            "\t\t\t<true/>\n"
                                            "\t\t\t<array/>\n"
                                            "\t\t</array>\n"
                                            "\t\t<key>uid</key>\n"
                                            "\t\t<dict>\n"
                                            "\t\t\t<key>CF$UID</key>\n"
                                            "\t\t\t<integer>7</integer>\n"
                                            "\t\t</dict>\n"
                                            "\t</dict>");
        QCOMPARE(platform::serializePropertyList(map, PropertyListFormat::Xml), expected);
        // The device path must give the same bytes as the in-memory one.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(platform::writePropertyList(map, &buffer, PropertyListFormat::Xml));
        QCOMPARE(buffer.data(), expected);
    }
};

VQ_TEST_MAIN_CORE(tst_PropertyListXmlForms)
#include "tst_PropertyListXmlForms.moc"

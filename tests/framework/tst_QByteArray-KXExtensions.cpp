// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QByteArray-KXExtensions.h"

#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

#include "VQTestMain.h"

namespace {

// Checks that a property list, as XML or binary data, becomes the expected QVariant tree, and that
// unreadable data gives an invalid variant and one log line. The good cases compare the parse of
// one shared XML sample with the tree from expectedTree(), which is also serialized to make the
// binary samples. A LogCapture is set up before each parse whose log output is checked, so it sees
// the lines that parse writes.
const QByteArray xmlList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>Name</key><string>Front page</string>
  <key>Interval</key><integer>30</integer>
  <key>Tags</key><array><string>news</string><true/></array>
</dict>
</plist>
)";

QVariant expectedTree()
{
    return QVariantMap{
        {QStringLiteral("Name"), QStringLiteral("Front page")},
        {QStringLiteral("Interval"), qlonglong(30)},
        {QStringLiteral("Tags"), QVariantList{QStringLiteral("news"), true}},
    };
}

// The value held by the variant, changeable in place; null when it holds another type.
template <typename T> T* held(QVariant& value)
{
    // The type must match exactly, as no conversion is tried. The non-const data() first detaches
    // the variant from other copies, so a write through the pointer changes this variant alone.
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<T*>(value.data()) : nullptr;
}

// The tags are balanced, so depth is the only thing unusual about the result: nested(2) gives two
// opening and two closing array tags inside one plist element.
QByteArray nested(int depth)
{
    QByteArray data = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        data += "<array>";
    for (int i = 0; i < depth; ++i)
        data += "</array>";
    return data + "</plist>";
}

} // namespace

class TestPropertyListExtensions : public QObject
{
    Q_OBJECT

private slots:
    void parsesWithEveryOption_data()
    {
        QTest::addColumn<int>("options");
        QTest::newRow("immutable") << int(KXExtensions::PropertyListImmutable);
        QTest::newRow("mutable containers") << int(KXExtensions::PropertyListMutableContainers);
        QTest::newRow("mutable containers and leaves")
            << int(KXExtensions::PropertyListMutableContainersAndLeaves);
        // Even option bits the parser does not know must neither change the tree nor cause a log
        // line.
        QTest::newRow("unknown bits") << 0x70;
    }

    void parsesWithEveryOption()
    {
        QFETCH(int, options);
        platform::LogCapture log;
        QCOMPARE(KXExtensions::propertyListFromXML(xmlList, options), expectedTree());
        QVERIFY(log.lines().isEmpty());
    }

    void shortForms()
    {
        QCOMPARE(KXExtensions::propertyListFromXML(xmlList), expectedTree());
        QCOMPARE(KXExtensions::mutablePropertyListFromXML(xmlList), expectedTree());
    }

    void mutableTreeChangesInPlace()
    {
        QVariant tree = KXExtensions::mutablePropertyListFromXML(xmlList);
        auto* dictionary = held<QVariantMap>(tree);
        QVERIFY(dictionary);
        auto* tags = held<QVariantList>((*dictionary)[QStringLiteral("Tags")]);
        QVERIFY(tags);
        auto* tag = held<QString>((*tags)[0]);
        QVERIFY(tag);
        // The tag is changed before the list grows, because append() may move the elements and
        // leave the tag pointer dangling.
        tag->append(QStringLiteral(" and weather"));
        tags->append(QStringLiteral("added"));
        QCOMPARE(tree.toMap().value(QStringLiteral("Tags")).toList(),
                 (QVariantList{QStringLiteral("news and weather"), true, QStringLiteral("added")}));
        // A second parse of the same data is not affected.
        QCOMPARE(KXExtensions::propertyListFromXML(xmlList), expectedTree());
    }

    void binaryForm()
    {
        const QByteArray binary =
            platform::serializePropertyList(expectedTree(), platform::PropertyListFormat::Binary);
        // Makes sure the sample really is binary, since the function under test is named for XML
        // but has to accept both.
        QVERIFY(binary.startsWith("bplist00"));
        QCOMPARE(KXExtensions::propertyListFromXML(binary), expectedTree());
    }

    void badDataIsLoggedOnce_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a property list") << QByteArray("hello, world");
        QTest::newRow("truncated XML") << xmlList.left(xmlList.size() / 2);
        QTest::newRow("unknown element")
            << QByteArray("<plist><dict><key>a</key><frob/></dict></plist>");
        QTest::newRow("truncated binary")
            << platform::serializePropertyList(expectedTree(), platform::PropertyListFormat::Binary)
                   .chopped(10);
        QTest::newRow("binary header only") << QByteArray("bplist00");
        // The markup is well formed, so the refusal has to come from the depth alone, and it must
        // come as a log line rather than a stack overflow.
        QTest::newRow("nested far too deep") << nested(100000);
    }

    void badDataIsLoggedOnce()
    {
        QFETCH(QByteArray, data);
        platform::LogCapture log;
        QVERIFY(!KXExtensions::propertyListFromXML(data).isValid());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(
            log.lines().first().startsWith(QStringLiteral("Error loading from Property List:")),
            qPrintable(log.lines().first()));
        // A line longer than the prefix means that some reason follows it.
        QVERIFY(log.lines().first().size() > int(qstrlen("Error loading from Property List:")));
    }
};

VQ_TEST_MAIN_CORE(TestPropertyListExtensions)
#include "tst_QByteArray-KXExtensions.moc"

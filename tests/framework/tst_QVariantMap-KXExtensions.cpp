// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QVariantMap-KXExtensions.h"

#include "platform/StringEncodings.h"

#include "VQTestMain.h"

namespace NS = platform::NSEncoding;

using OptionalList = std::optional<QStringList>;
// Checks how a map of form fields becomes a URL-encoded string of key=value pairs joined by
// ampersands. Each row supplies the fields, an encoding number, an optional key order and the
// exact result. The encoding decides which bytes a character turns into before they are
// percent-escaped, and the order decides which pairs are written. The optional list has to be
// declared as a metatype because test columns and QFETCH pass values through Qt's meta-type
// system.
Q_DECLARE_METATYPE(OptionalList)

class TestQVariantMapKXExtensions : public QObject
{
    Q_OBJECT

private slots:
    void formatForHTTP_data()
    {
        QTest::addColumn<QVariantMap>("form");
        QTest::addColumn<quint32>("encoding");
        QTest::addColumn<OptionalList>("ordering");
        QTest::addColumn<QString>("expected");
        // QVariantMap sorts by key, so although b is listed first, a comes first whenever no
        // ordering is given.
        const QVariantMap ba{{"b", "2"}, {"a", "1"}};
        QTest::newRow("ordering a, b")
            << ba << quint32(NS::ASCII) << OptionalList(QStringList{"a", "b"}) << "a=1&b=2";
        QTest::newRow("ordering b, a")
            << ba << quint32(NS::ASCII) << OptionalList(QStringList{"b", "a"}) << "b=2&a=1";
        QTest::newRow("ordering a alone")
            << ba << quint32(NS::ASCII) << OptionalList(QStringList{"a"}) << "a=1";
        // The ordering drives the output, not the map: a key named twice is written twice.
        QTest::newRow("key named twice")
            << ba << quint32(NS::ASCII) << OptionalList(QStringList{"a", "a"}) << "a=1&a=1";
        QTest::newRow("missing key left out")
            << ba << quint32(NS::ASCII) << OptionalList(QStringList{"z", "b"}) << "b=2";
        // An ordering that is present but empty selects no keys, while an absent one, as in the
        // next row, selects all of them.
        QTest::newRow("empty ordering")
            << ba << quint32(NS::ASCII) << OptionalList(QStringList{}) << "";
        QTest::newRow("no ordering: map order")
            << ba << quint32(NS::ASCII) << OptionalList() << "a=1&b=2";
        QTest::newRow("empty map") << QVariantMap{} << quint32(NS::ASCII) << OptionalList() << "";
        QTest::newRow("space as %20")
            << QVariantMap{{"q", "a b"}} << quint32(NS::ASCII) << OptionalList() << "q=a%20b";
        // The characters that would split or alter a pair are escaped in keys and values alike: &
        // gives %26, = gives %3D and + gives %2B. The = between the two halves stays bare.
        QTest::newRow("separators inside escaped")
            << QVariantMap{{"k&=+", "v&w=x+y"}} << quint32(NS::ASCII) << OptionalList()
            << "k%26%3D%2B=v%26w%3Dx%2By";
        QTest::newRow("other reserved stay")
            << QVariantMap{{"u", "http://h/p?x;y,z"}} << quint32(NS::ASCII) << OptionalList()
            << "u=http://h/p?x;y,z";
        QTest::newRow("numbers as text")
            << QVariantMap{{"n", 42}, {"f", 1.5}, {"t", true}} << quint32(NS::ASCII)
            << OptionalList() << "f=1.5&n=42&t=1";
        // U+00E9 is the two bytes C3 A9 in UTF-8 but the single byte E9 in Latin 1, hence the
        // different escapes in this row and the next.
        QTest::newRow("UTF-8") << QVariantMap{{"name", QString::fromUtf16(u"Jos\u00e9")}}
                               << quint32(NS::UTF8) << OptionalList() << "name=Jos%C3%A9";
        QTest::newRow("Latin 1") << QVariantMap{{"name", QString::fromUtf16(u"Jos\u00e9")}}
                                 << quint32(NS::ISOLatin1) << OptionalList() << "name=Jos%E9";
        // The letter first becomes the reference &#233; and is then escaped like other text: & to
        // %26, # to %23, while the semicolon stays.
        QTest::newRow("ASCII cannot hold it: character reference")
            << QVariantMap{{"name", QString::fromUtf16(u"Jos\u00e9")}} << quint32(NS::ASCII)
            << OptionalList() << "name=Jos%26%23233;";
        // The surrogate pair yields one reference for the whole code point, 0x1F600 or 128512, not
        // one for each half.
        QTest::newRow("reference for a pair")
            << QVariantMap{{"e", QString::fromUtf16(u"\U0001F600")}} << quint32(NS::ISOLatin1)
            << OptionalList() << "e=%26%23128512;";
        QTest::newRow("unknown encoding falls back to UTF-8")
            << QVariantMap{{"name", QString::fromUtf16(u"Jos\u00e9")}} << quint32(12345)
            << OptionalList() << "name=Jos%C3%A9";
    }

    void formatForHTTP()
    {
        QFETCH(QVariantMap, form);
        QFETCH(quint32, encoding);
        QFETCH(OptionalList, ordering);
        QFETCH(QString, expected);
        QCOMPARE(KXExtensions::formatForHTTPUsingEncoding(form, encoding, ordering), expected);
        // Without an ordering the shorter overloads must agree with the full call, and the one
        // that takes only the form must match the ASCII result.
        if (!ordering) {
            QCOMPARE(KXExtensions::formatForHTTPUsingEncoding(form, encoding), expected);
            if (encoding == NS::ASCII)
                QCOMPARE(KXExtensions::formatForHTTP(form), expected);
        }
    }
};

VQ_TEST_MAIN_CORE(TestQVariantMapKXExtensions)
#include "tst_QVariantMap-KXExtensions.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/VQListImport.h"
#include "engine/VQYamlReader.h"
#include "engine/VQYamlWriter.h"

#include "VQTestMain.h"

namespace {

// The documents of data, each as one line: scalars as they are, [a, b] and {k: v}.
QString shapeOf(const VQYamlNode& node)
{
    switch (node.kind) {
    case VQYamlNode::Kind::Scalar:
        return node.isNull() ? QStringLiteral("~") : node.text;
    case VQYamlNode::Kind::Sequence: {
        QStringList items;
        for (const VQYamlNode& item : node.items)
            items << shapeOf(item);
        return QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    case VQYamlNode::Kind::Mapping: {
        QStringList pairs;
        // A mapping keeps its keys and values in turn in items, the key at i and its value at i +
        // 1, so four items make two pairs. The bound i + 1 < size() passes over a last key without
        // a value instead of reading beyond the end.
        for (size_t i = 0; i + 1 < node.items.size(); i += 2)
            pairs << shapeOf(node.items[i]) + QLatin1String(": ") + shapeOf(node.items[i + 1]);
        return QLatin1Char('{') + pairs.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

// Appends whole pieces until at least bytes are reached, so the result can run over by less than
// one piece: "ab" up to 3 bytes gives "abab". The piece must not be empty, or the loop never ends.
QByteArray repeated(const QByteArray& piece, qsizetype bytes)
{
    QByteArray out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

// Each level holds ten aliases of the one below: 10^levels nodes from a few hundred bytes.
QByteArray laughs(int levels)
{
    // a0 is a list of one scalar and each later line a list of ten aliases of the line before.
    // With two levels, a1 stands for 10 copies of a0 and a2 for 100.
    QByteArray out = "a0: &a0 [x]\n";
    for (int i = 1; i <= levels; ++i) {
        out += "a" + QByteArray::number(i) + ": &a" + QByteArray::number(i) + " [";
        for (int j = 0; j < 10; ++j)
            out += (j ? ", *a" : "*a") + QByteArray::number(i - 1);
        out += "]\n";
    }
    return out;
}

} // namespace

// Runs VQYamlReader::readDocuments on small documents, on inputs that would grow out of hand, and
// on what VQYamlWriter writes. The reader hands each document to a callback and reports a refusal
// through Failure, so the tests collect what the callback saw and compare it after the call.
class TestVQYamlReader : public QObject
{
    Q_OBJECT

private slots:
    void documents_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("jobs") << QByteArray("name: A\nurl: http://a/\n---\nurl: http://b/\n")
                              << QStringList{"{name: A, url: http://a/}", "{url: http://b/}"};
        // A marker opens a document even if nothing follows, so two markers give two null
        // documents, and the "..." that ends the second adds none.
        QTest::newRow("empty documents") << QByteArray("---\n---\n...\n") << QStringList{"~", "~"};
        QTest::newRow("quoted and nested") << QByteArray("k: \"a\\tb\"\nl: [1, {m: 'n'}]\n")
                                           << QStringList{"{k: a\tb, l: [1, {m: n}]}"};
        QTest::newRow("aliases are copies")
            << QByteArray("a: &x [1, 2]\nb: *x\n") << QStringList{"{a: [1, 2], b: [1, 2]}"};
        QTest::newRow("anchors end with their document")
            << QByteArray("a: &x 1\n---\nb: 2\n") << QStringList{"{a: 1}", "{b: 2}"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }

    void documents()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, documents);
        QStringList read;
        VQYamlReader::Failure failure;
        QVERIFY2(VQYamlReader::readDocuments(
                     data,
                     [&](const VQYamlNode& document, qint64) {
                         read << shapeOf(document);
                         return true;
                     },
                     &failure),
                 qPrintable(failure.problem));
        QCOMPARE(read, documents);
    }

    void laterKeyWins()
    {
        VQYamlNode document;
        VQYamlReader::Failure failure;
        QVERIFY(VQYamlReader::readDocuments(
            "url: http://a/\nurl: http://b/\n",
            [&](const VQYamlNode& read, qint64) {
                // Copied out because the lookups below run after the reader has returned.
                document = read;
                return true;
            },
            &failure));
        QCOMPARE(document.value(u"url")->text, QStringLiteral("http://b/"));
        QVERIFY(!document.value(u"name"));
    }

    // Inputs that once took gigabytes: each is refused (or read) at once, with a reason.
    void hostileInputsAreBounded_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("problem");
        QTest::newRow("anchored key in a flow entry") << QByteArray(",&x : ") << QString();
        QTest::newRow("document markers")
            << repeated("---\n", VQListImport::MaxFileBytes) << QStringLiteral("(none)");
        QTest::newRow("unclosed brackets")
            << QByteArray(8 * 1000 * 1000, '[') << QStringLiteral("nested deeper than 64");
        // Line i is indented by 2 * i spaces, so each line opens a list inside the one before: 200
        // levels, past the limit of 64.
        QTest::newRow("nested block lists") << [] {
            QByteArray out;
            for (int i = 0; i < 200; ++i)
                out += QByteArray(i * 2, ' ') + "- \n";
            return out;
        }() << QStringLiteral("nested deeper than 64");
        // Nine levels of ten would expand to 10^9 copies of x, so the limit has to count nodes as
        // aliases are expanded; the size of the input says nothing.
        QTest::newRow("laughing aliases") << laughs(9) << QStringLiteral("more nodes than");
        // 100000 bytes in pieces of four are 25000 aliases, and the closing one makes 25001. Each
        // stands for a single scalar, so it is their number that is refused here, not what they
        // expand to.
        QTest::newRow("many aliases") << "a: &a x\nb: [" + repeated("*a, ", 100000) + "*a]\n"
                                      << QStringLiteral("more than 10000 aliases");
        QTest::newRow("many small documents")
            << repeated("---\n[a, b, c, d, e, f, g, h]\n", VQListImport::MaxFileBytes)
            << QStringLiteral("(none)");
        QTest::newRow("alias before its anchor")
            << QByteArray("a: *x\nb: &x 1\n") << QStringLiteral("names no anchor");
        // x is not yet known while its own list is being read, so the alias inside it is refused
        // like any unknown name and no node can contain itself.
        QTest::newRow("recursive anchor")
            << QByteArray("a: &x [*x]\n") << QStringLiteral("names no anchor");
        QTest::newRow("latin-1") << QByteArray("name: caf\xe9\n") << QString();
    }

    void hostileInputsAreBounded()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, problem);
        VQYamlReader::Failure failure;
        qint64 documents = 0;
        const bool read = VQYamlReader::readDocuments(
            data,
            [&](const VQYamlNode&, qint64) {
                ++documents;
                return true;
            },
            &failure);
        if (problem == u"(none)") {
            QVERIFY2(read, qPrintable(failure.problem));
            return;
        }
        QVERIFY(!read);
        QVERIFY2(!failure.problem.isEmpty(), "a reason is given");
        // The expected text is only a part of the reason, so a row can leave out the exact limit,
        // as "more nodes than" does.
        QVERIFY2(failure.problem.contains(problem), qPrintable(failure.problem));
        QVERIFY(failure.line >= 1);
    }

    // The import says why in one line and adds nothing.
    void importRefusesWhatTheReaderRefuses()
    {
        // The url line belongs to the same mapping as the aliases, so refusing the document takes
        // it along and no entry is left.
        const VQListImport::Parsed parsed =
            VQListImport::parse(laughs(9) + "url: http://a.example/\n", VQListFormat::Urlwatch);
        QVERIFY(!parsed.ok());
        QVERIFY2(parsed.error.startsWith(QLatin1String("not a urlwatch job list: more nodes than")),
                 qPrintable(parsed.error));
        QVERIFY(parsed.entries.isEmpty());
    }

    void quotedScalarsReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Plain title");
        QTest::newRow("quotes and backslashes") << QStringLiteral("a \"b\" \\ c: - # {x} 'y'");
        QTest::newRow("controls") << QStringLiteral("a\tb\nc\x01\x1b[31m\x7f");
        QTest::newRow("separators and C1")
            << QString::fromUtf16(u"a\u0085b\u2028c\u2029d\u009be\ufeff");
        QTest::newRow("beyond the basic plane") << QString::fromUtf16(u"snow \u2603 \U0001F600");
        QTest::newRow("document marker") << QStringLiteral("---");
        QTest::newRow("empty") << QString();
    }

    void quotedScalarsReadBack()
    {
        QFETCH(QString, text);
        QString read;
        VQYamlReader::Failure failure;
        QVERIFY2(VQYamlReader::readDocuments(
                     "k: " + VQYamlWriter::doubleQuoted(text) + "\n",
                     [&](const VQYamlNode& document, qint64) {
                         read = document.value(u"k")->text;
                         // True only for a scalar that was not plain, so the quoting is checked
                         // along with the text.
                         return !document.value(u"k")->plain;
                     },
                     &failure),
                 qPrintable(failure.problem));
        QCOMPARE(read, text);
    }

    void loneSurrogateBecomesReplacement()
    {
        // U+D800 is half of a surrogate pair and has no UTF-8 form by itself; U+FFFD, the bytes EF
        // BF BD, takes its place and the x after it must survive.
        const QString lone = QString(QChar(0xD800)) + QLatin1Char('x');
        QCOMPARE(VQYamlWriter::doubleQuoted(lone), QByteArray("\"\xEF\xBF\xBDx\""));
    }
};

VQ_TEST_MAIN_CORE(TestVQYamlReader)
#include "tst_VQYamlReader.moc"

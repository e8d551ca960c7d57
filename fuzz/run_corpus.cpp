// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a fuzz target's checks without libFuzzer, with any compiler: on every file in the
// directories given, then, with --generated N, on N inputs made from a fixed seed out of pieces
// that the checks care about (markers, combining marks, letters that fold to several letters,
// lone surrogates, digits of other scripts). A failed check aborts, as under libFuzzer.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Lets the checks of whichever fuzz target is linked in run from an ordinary main. Arguments are
// handled from left to right, directories at once and generated inputs after the last argument,
// and both kinds reach the target through run(). One random generator is passed by reference down
// to piecesText(), so each generated input depends on the draws made before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                           size_t(input.size()));
}

// UTF-16 is written low byte first, so U+0301 becomes the bytes 01 03. Lone surrogates survive
// only in this form, since UTF-8 cannot represent them.
QByteArray encoded(const QString& text, bool utf16)
{
    if (!utf16)
        return text.toUtf8();
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString piecesText(QRandomGenerator& random, int count)
{
    // The surrogate halves are built from QChar because a string literal cannot name them. Drawn
    // next to each other, 0xD834 and 0xDD65 join into U+1D165. A draw is an index into this list,
    // so adding or moving a piece changes what the fixed seed produces.
    static const QStringList pieces{
        QStringLiteral("<img"),
        QStringLiteral(">"),
        QStringLiteral("<!--"),
        QStringLiteral("-->"),
        QStringLiteral(" ad"),
        QStringLiteral("banner"),
        QStringLiteral("<a href"),
        QStringLiteral("/a>"),
        QStringLiteral("<script"),
        QStringLiteral("</script>"),
        QStringLiteral("Apple Stock"),
        QStringLiteral("<!-- ad"),
        QStringLiteral("<!-- end ad"),
        QStringLiteral("<title>"),
        QStringLiteral("Last updated:"),
        QStringLiteral("<"),
        QStringLiteral(" "),
        QStringLiteral("\n"),
        QStringLiteral("\t"),
        QStringLiteral("12"),
        QStringLiteral("x"),
        QStringLiteral("S"),
        QStringLiteral("ss"),
        QStringLiteral("st"),
        QStringLiteral("k"),
        QStringLiteral("\u0301"),
        QStringLiteral("\u0323"),
        QStringLiteral("\u00DF"),
        QStringLiteral("\u1E9E"),
        QStringLiteral("\uFB06"),
        QStringLiteral("\u212A"),
        QStringLiteral("\u017F"),
        QStringLiteral("\u037E"),
        QStringLiteral("\u00E9"),
        QStringLiteral("e\u0301"),
        QStringLiteral("\u0915\u094D"),
        QStringLiteral("\u093C"),
        QStringLiteral("\u0661"),
        QStringLiteral("\u4E2D"),
        QStringLiteral("\u3000"),
        QStringLiteral("\u00A0"),
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)),
        QStringLiteral("\U0001D165"),
        QStringLiteral("\U0001F600"),
        QString(QChar(0xD834)),
        QString(QChar(0xDD65)),
    };
    QString text;
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}

QByteArray generated(QRandomGenerator& random)
{
    // The low bit picks the encoding, and the whole byte leads the input, so the choice can be
    // read back from it.
    const uint8_t mode = uint8_t(random.bounded(256));
    const bool utf16 = mode & 1;
    QByteArray input(1, char(mode));
    input += encoded(piecesText(random, random.bounded(40)), utf16);
    // No piece holds the byte 0xFF in either encoding, so it can only mark the end of a field
    // here.
    input += char(0xFF);
    // The upper bound is exclusive: this field gets one or two pieces, while the first gets 0 to
    // 39.
    input += encoded(piecesText(random, random.bounded(1, 3)), utf16);
    input += char(0xFF);
    input += encoded(piecesText(random, random.bounded(1, 3)), utf16);
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    int files = 0;
    int generatedCount = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--generated") == 0 && i + 1 < argc) {
            generatedCount = std::atoi(argv[++i]);
            continue;
        }
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        // Sorting by name keeps the order of runs the same on each machine. Subdirectories are not
        // entered.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            run(file.readAll());
            ++files;
        }
    }
    // Created once, outside the loop, so a larger count repeats the inputs of a smaller one and
    // then adds new ones.
    QRandomGenerator random(20261218);
    for (int i = 0; i < generatedCount; ++i)
        run(generated(random));
    std::printf("%d corpus files and %d generated inputs passed\n", files, generatedCount);
    return 0;
}

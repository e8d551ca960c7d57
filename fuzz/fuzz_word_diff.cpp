// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds two texts (the input cut at its first zero byte, else in the middle) to the word
// comparison. Its pieces must give back both texts' words in order, alternate in kind, and
// compare a text with itself as unchanged.
#include "engine/VQWordDiff.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

QStringList wordsOf(const QString& text)
{
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !text.at(i).isSpace())
            ++i;
        if (i > start)
            words.append(text.mid(start, i - start));
    }
    return words;
}

// The words of the pieces that are not of the kind left out.
QStringList wordsOf(const QList<VQWordDiff::Segment>& segments, VQWordDiff::Kind leftOut)
{
    QStringList words;
    for (const VQWordDiff::Segment& segment : segments)
        if (segment.kind != leftOut)
            words.append(wordsOf(segment.text));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype cut = raw.indexOf('\0');
    const qsizetype rest = cut < 0 ? raw.size() / 2 : cut + 1;
    if (cut < 0)
        cut = raw.size() / 2;
    const QString older = QString::fromUtf8(raw.left(cut));
    const QString newer = QString::fromUtf8(raw.mid(rest));

    const QList<VQWordDiff::Segment> segments = VQWordDiff::compare(older, newer);
    for (qsizetype i = 1; i < segments.size(); ++i)
        if (segments[i].kind == segments[i - 1].kind)
            std::abort();
    if (wordsOf(segments, VQWordDiff::Kind::Inserted) != wordsOf(older) ||
        wordsOf(segments, VQWordDiff::Kind::Deleted) != wordsOf(newer))
        std::abort();
    if (VQWordDiff::hasChanges(segments) != (wordsOf(older) != wordsOf(newer)))
        std::abort();
    if (VQWordDiff::hasChanges(VQWordDiff::compare(newer, newer)))
        std::abort();
    // The joined form holds every word of the newer text.
    const QString joined = VQWordDiff::unified(segments);
    for (const QString& word : wordsOf(newer))
        if (!joined.contains(word))
            std::abort();
    return 0;
}

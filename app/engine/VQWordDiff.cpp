// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWordDiff.h"

#include <QHash>
#include <QStringView>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One word and the whitespace in front of it, as offsets into its text.
struct Token
{
    qsizetype spaceStart = 0;
    qsizetype start = 0;
    qsizetype end = 0;
};

struct Tokens
{
    std::vector<Token> words;
    std::vector<int> ids;
    qsizetype trailingSpace = 0; // where the whitespace after the last word starts
};

// Cuts text into words and numbers each distinct word through the shared table, so that the
// comparison works on integers.
Tokens tokenize(const QString& text, QHash<QStringView, int>& table)
{
    Tokens tokens;
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype spaceStart = i;
        while (i < size && data[i].isSpace())
            ++i;
        if (i == size) {
            tokens.trailingSpace = spaceStart;
            return tokens;
        }
        const qsizetype start = i;
        while (i < size && !data[i].isSpace())
            ++i;
        tokens.words.push_back({spaceStart, start, i});
        const QStringView word(data + start, i - start);
        const auto found = table.constFind(word);
        if (found != table.constEnd()) {
            tokens.ids.push_back(found.value());
        } else {
            const int id = int(table.size());
            table.insert(word, id);
            tokens.ids.push_back(id);
        }
    }
    tokens.trailingSpace = size;
    return tokens;
}

enum class Op
{
    Same,
    Deleted,
    Inserted
};

// The library stops a search once its path table holds this many points (and, told to,
// finishes the piece as a replacement): the most work one piece can cost.
constexpr double mostWorkPerPiece = double(dtl::MAX_CORDINATES_SIZE);
// The work all pieces of one comparison may cost together, in the same units. Past it the
// remaining pieces that differ are shown as replaced, so that two texts with little in common
// still compare in well under a second.
constexpr double mostWorkInAll = 2 * mostWorkPerPiece;

// The words that occur exactly once in each text, as (older index, newer index) pairs, cut down
// to the longest run that is in order in both: they can only be common words, and they split
// the comparison into independent pieces (the patience method).
std::vector<std::pair<std::size_t, std::size_t>> anchors(const std::vector<int>& a,
                                                         const std::vector<int>& b)
{
    int ids = 0;
    for (const int id : a)
        ids = std::max(ids, id + 1);
    for (const int id : b)
        ids = std::max(ids, id + 1);
    // Per id: -1 unseen, -2 seen more than once, else the one index.
    std::vector<std::ptrdiff_t> inA(std::size_t(ids), -1);
    std::vector<std::ptrdiff_t> inB(std::size_t(ids), -1);
    const auto note = [](std::vector<std::ptrdiff_t>& seen, const std::vector<int>& words) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::ptrdiff_t& slot = seen[std::size_t(words[i])];
            slot = slot == -1 ? std::ptrdiff_t(i) : -2;
        }
    };
    note(inA, a);
    note(inB, b);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::ptrdiff_t j = inB[std::size_t(a[i])];
        if (inA[std::size_t(a[i])] >= 0 && j >= 0)
            pairs.emplace_back(i, std::size_t(j));
    }
    // Longest increasing run of newer indices (patience sorting with back links).
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> back(pairs.size(), -1);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), pairs[k].second,
            [&pairs](std::size_t t, std::size_t value) { return pairs[t].second < value; });
        if (at != tails.begin())
            back[k] = std::ptrdiff_t(*(at - 1));
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    std::vector<std::pair<std::size_t, std::size_t>> run;
    for (std::ptrdiff_t k = tails.empty() ? -1 : std::ptrdiff_t(tails.back()); k >= 0;
         k = back[std::size_t(k)])
        run.push_back(pairs[std::size_t(k)]);
    std::reverse(run.begin(), run.end());
    return run;
}

// The library's shortest edit script of one piece. A piece so different that the search
// outgrows the library's bound on its path table is finished as a replacement from there on:
// such a piece has little in common anyway, and the time stays bounded.
void appendLibraryScript(std::vector<Op>& ops, const std::vector<int>& a, const std::vector<int>& b)
{
    dtl::Diff<int> diff(a, b);
    diff.onUnserious();
    diff.compose();
    for (const auto& [element, info] : diff.getSes().getSequence()) {
        Q_UNUSED(element);
        switch (info.type) {
        case dtl::SES_COMMON:
            ops.push_back(Op::Same);
            break;
        case dtl::SES_DELETE:
            ops.push_back(Op::Deleted);
            break;
        case dtl::SES_ADD:
            ops.push_back(Op::Inserted);
            break;
        }
    }
}

// The edit script of one piece with the common beginning and end taken off first: most page
// changes touch a small part, and the library then sees only that.
void appendScript(std::vector<Op>& ops, const std::vector<int>& a, const std::vector<int>& b,
                  double& workLeft)
{
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    ops.insert(ops.end(), prefix, Op::Same);
    const std::vector<int> middleA(a.begin() + std::ptrdiff_t(prefix),
                                   a.end() - std::ptrdiff_t(suffix));
    const std::vector<int> middleB(b.begin() + std::ptrdiff_t(prefix),
                                   b.end() - std::ptrdiff_t(suffix));
    // The search visits at most every pair of positions, and at most the library's bound.
    const double work =
        std::min(double(middleA.size() + 1) * double(middleB.size() + 1), mostWorkPerPiece);
    if (middleA.empty() || middleB.empty() || work > workLeft) {
        ops.insert(ops.end(), middleA.size(), Op::Deleted);
        ops.insert(ops.end(), middleB.size(), Op::Inserted);
    } else {
        workLeft -= work;
        appendLibraryScript(ops, middleA, middleB);
    }
    ops.insert(ops.end(), suffix, Op::Same);
}

std::vector<Op> editScript(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<Op> ops;
    ops.reserve(a.size() + b.size());
    std::size_t i = 0;
    std::size_t j = 0;
    double workLeft = mostWorkInAll;
    const auto piece = [&](std::size_t endA, std::size_t endB) {
        appendScript(
            ops, std::vector<int>(a.begin() + std::ptrdiff_t(i), a.begin() + std::ptrdiff_t(endA)),
            std::vector<int>(b.begin() + std::ptrdiff_t(j), b.begin() + std::ptrdiff_t(endB)),
            workLeft);
    };
    for (const auto& [anchorA, anchorB] : anchors(a, b)) {
        piece(anchorA, anchorB);
        ops.push_back(Op::Same);
        i = anchorA + 1;
        j = anchorB + 1;
    }
    piece(a.size(), b.size());
    return ops;
}

void append(QList<VQWordDiff::Segment>& segments, VQWordDiff::Kind kind, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!segments.isEmpty() && segments.last().kind == kind)
        segments.last().text += text;
    else
        segments.append({kind, text.toString()});
}

} // namespace

QList<VQWordDiff::Segment> VQWordDiff::compare(const QString& older, const QString& newer)
{
    QHash<QStringView, int> table;
    const Tokens a = tokenize(older, table);
    const Tokens b = tokenize(newer, table);
    const std::vector<Op> ops = editScript(a.ids, b.ids);

    const auto space = [](const QString& text, const Token& token) {
        return QStringView(text).sliced(token.spaceStart, token.start - token.spaceStart);
    };
    const auto word = [](const QString& text, const Token& token) {
        return QStringView(text).sliced(token.start, token.end - token.start);
    };

    QList<Segment> segments;
    std::size_t i = 0; // next word of the older text
    std::size_t j = 0; // next word of the newer text
    std::size_t k = 0;
    while (k < ops.size()) {
        if (ops[k] == Op::Same) {
            append(segments, Kind::Same, space(newer, b.words[j]));
            append(segments, Kind::Same, word(newer, b.words[j]));
            ++i;
            ++j;
            ++k;
            continue;
        }
        // One change: every deletion and insertion up to the next common word.
        const std::size_t firstDeleted = i;
        const std::size_t firstInserted = j;
        while (k < ops.size() && ops[k] != Op::Same) {
            if (ops[k] == Op::Deleted)
                ++i;
            else
                ++j;
            ++k;
        }
        // The whitespace before the change stays outside the marks.
        if (j > firstInserted)
            append(segments, Kind::Same, space(newer, b.words[firstInserted]));
        else
            append(segments, Kind::Same, space(older, a.words[firstDeleted]));
        QString deleted;
        for (std::size_t d = firstDeleted; d < i; ++d) {
            if (d > firstDeleted)
                deleted += space(older, a.words[d]);
            deleted += word(older, a.words[d]);
        }
        QString inserted;
        for (std::size_t n = firstInserted; n < j; ++n) {
            if (n > firstInserted)
                inserted += space(newer, b.words[n]);
            inserted += word(newer, b.words[n]);
        }
        append(segments, Kind::Deleted, deleted);
        append(segments, Kind::Inserted, inserted);
    }
    append(segments, Kind::Same, QStringView(newer).sliced(b.trailingSpace));
    return segments;
}

QString VQWordDiff::unified(const QList<Segment>& segments)
{
    QString out;
    for (const Segment& segment : segments) {
        switch (segment.kind) {
        case Kind::Same:
            out += segment.text;
            break;
        case Kind::Deleted:
            out += QLatin1String("[-") + segment.text + QLatin1String("-]");
            break;
        case Kind::Inserted:
            out += QLatin1String("{+") + segment.text + QLatin1String("+}");
            break;
        }
    }
    return out;
}

bool VQWordDiff::hasChanges(const QList<Segment>& segments)
{
    for (const Segment& segment : segments)
        if (segment.kind != Kind::Same)
            return true;
    return false;
}

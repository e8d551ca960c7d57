// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQChangeLines.h"

#include <algorithm>
#include <vector>

namespace {

bool changes(const VQChangeLines::Line& line)
{
    return VQWordDiff::hasChanges(line.pieces);
}

} // namespace

QList<VQChangeLines::Line> VQChangeLines::fold(const QList<VQWordDiff::Segment>& segments,
                                               int context)
{
    // Cut every piece at its line breaks; each part keeps the kind of its piece.
    QList<Line> lines(1);
    for (const VQWordDiff::Segment& segment : segments) {
        const QStringView text(segment.text);
        qsizetype start = 0;
        for (;;) {
            const qsizetype lineBreak = text.indexOf(u'\n', start);
            const QStringView part =
                text.sliced(start, (lineBreak < 0 ? text.size() : lineBreak) - start);
            if (!part.isEmpty())
                lines.last().pieces.append({segment.kind, part.toString()});
            if (lineBreak < 0)
                break;
            lines.append(Line{});
            start = lineBreak + 1;
        }
    }
    // The line break that ends the text opens no line of its own.
    if (lines.size() > 1 && lines.last().pieces.isEmpty())
        lines.removeLast();
    if (context < 0)
        return lines;

    // Distance of every line to the nearest changed line, counted both ways.
    const qsizetype count = lines.size();
    constexpr qsizetype far = std::numeric_limits<qsizetype>::max() / 2;
    std::vector<qsizetype> distance(std::size_t(count), far);
    qsizetype last = -far;
    for (qsizetype i = 0; i < count; ++i) {
        if (changes(lines[i]))
            last = i;
        distance[std::size_t(i)] = i - last;
    }
    last = far * 2;
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (changes(lines[i]))
            last = i;
        distance[std::size_t(i)] = std::min(distance[std::size_t(i)], last - i);
    }

    QList<Line> shown;
    for (qsizetype i = 0; i < count;) {
        if (distance[std::size_t(i)] <= context) {
            shown.append(std::move(lines[i]));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < count && distance[std::size_t(end)] > context)
            ++end;
        // A fold of one line would take as much room as the line.
        if (end - i == 1)
            shown.append(std::move(lines[i]));
        else
            shown.append(Line{{}, end - i});
        i = end;
    }
    return shown;
}

QString VQChangeLines::foldText(qsizetype lines)
{
    return tr("\u2026 %n unchanged lines \u2026", nullptr,
              int(std::min<qsizetype>(lines, INT_MAX)));
}

QString VQChangeLines::unified(const QList<Line>& lines)
{
    QString out;
    for (const Line& line : lines) {
        out += line.folded > 0 ? foldText(line.folded) : VQWordDiff::unified(line.pieces);
        out += u'\n';
    }
    return out;
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWordDiff.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// A word diff laid out in lines for reading: the lines that hold a change, a few unchanged
// lines around each as context, and every longer run of unchanged lines folded into one line
// that says how many it stands for. A change that spans lines is marked on each of them.
class VQChangeLines
{
    Q_DECLARE_TR_FUNCTIONS(VQChangeLines)

public:
    static constexpr int defaultContext = 3;

    struct Line
    {
        // The pieces of the line, without its line break; empty for a fold.
        QList<VQWordDiff::Segment> pieces;
        // For a fold: how many unchanged lines it stands for; 0 for a line that is shown.
        qsizetype folded = 0;
        bool operator==(const Line&) const = default;
    };

    // The lines of the diff, folded around `context` lines of each change. A negative context
    // folds nothing.
    static QList<Line> fold(const QList<VQWordDiff::Segment>& segments,
                            int context = defaultContext);

    // What a fold line says: "… 120 unchanged lines …".
    static QString foldText(qsizetype lines);

    // The lines as text: deleted words in [-...-], inserted in {+...+}, folds as foldText(),
    // each line ended by a line break.
    static QString unified(const QList<Line>& lines);
};

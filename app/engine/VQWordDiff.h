// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

// A word-level comparison of two texts. Words are runs of characters other than whitespace;
// whitespace only separates them, so a change of spacing alone is no change. The result is
// the newer text cut into pieces that are the same in both, only in the older one (deleted)
// or only in the newer one (inserted). Common pieces carry the newer text's spacing.
class VQWordDiff
{
public:
    enum class Kind
    {
        Same,
        Deleted,
        Inserted
    };
    struct Segment
    {
        Kind kind = Kind::Same;
        QString text;
        bool operator==(const Segment&) const = default;
    };

    // The pieces in reading order; adjacent pieces differ in kind. Within one change the
    // deleted piece comes before the inserted one.
    static QList<Segment> compare(const QString& older, const QString& newer);

    // The pieces as one text: deleted words in [-...-], inserted words in {+...+}, the rest as
    // it is. Brackets inside the texts are not escaped.
    static QString unified(const QList<Segment>& segments);

    // Whether any piece is deleted or inserted.
    static bool hasChanges(const QList<Segment>& segments);
};

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct VQYamlNode;

// urlwatch's job filters as a watcher's region and ignore patterns, both ways. A job's first
// "css:" or "xpath:" selection (before any filter that turns the page into text) is the
// region; "grepi" and "re.sub" without a replacement are ignore patterns; "html2text" and
// "strip" around them are what a check does anyway. Every other filter is named, never
// dropped in silence.
class VQUrlwatchFilters
{
public:
    struct Mapped
    {
        QString region;
        QStringList ignorePatterns;
        // The filters (their urlwatch names) that have no counterpart here, one per use.
        QStringList dropped;
    };

    // The job's "filter" value: a string ("css:#a,html2text") or a list of names and
    // one-key mappings. Null: no filter.
    static Mapped fromFilter(const VQYamlNode* filter);

    // The job's "filter" key for a region and ignore patterns, as YAML lines, or nothing
    // when both are empty.
    static QByteArray toYaml(const QString& region, const QStringList& ignorePatterns);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The forms a watcher list is brought in from or taken out to: another tool's lists.
enum class VQListFormat
{
    Opml,     // outline files of feed readers and outliners: title and address per outline
    Urlwatch, // urlwatch's job list (YAML documents with name and url)
    Text,     // one address per line
};

// One watcher as another tool's list names it.
struct VQListEntry
{
    QString title; // may be empty
    QString url;
    // The part of the page watched and the texts that do not count as change
    // (VQWatcherSettings' region and ignorePatterns); only urlwatch's job lists carry them.
    QString region = {};
    QStringList ignorePatterns = {};

    bool operator==(const VQListEntry&) const = default;
};

// "opml", "urlwatch", "text" (as the command line spells them); absent for anything else.
std::optional<VQListFormat> listFormatOfName(const QString& name);
QString nameOfListFormat(VQListFormat format);
// The format a file name's extension stands for, in any case: .opml, .yaml or .yml, .txt;
// absent for other extensions and for none.
std::optional<VQListFormat> listFormatOfFileName(const QString& path);
// The format's name for people, translated ("OPML outline", "urlwatch job list", ...).
QString displayNameOfListFormat(VQListFormat format);

// Where and in which format an export writes: the file name's extension decides when it stands
// for a format; otherwise the format chosen, whose extension is added to a name without any.
struct VQListExportTarget
{
    QString path;
    VQListFormat format = VQListFormat::Opml;
};
VQListExportTarget listExportTarget(const QString& path, VQListFormat chosen);

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

// Translates between list formats and the words for them: command-line names, file extensions and
// translated display names, and works out where an export goes. The lookups from text ignore case
// and answer absent for what they do not know, leaving the choice to the caller. What
// nameOfListFormat() gives, listFormatOfName() accepts. listExportTarget() builds on the extension
// lookup, so an extension known there overrides the format chosen.
std::optional<VQListFormat> listFormatOfName(const QString& name)
{
    const QString lower = name.trimmed().toLower();
    if (lower == u"opml")
        return VQListFormat::Opml;
    if (lower == u"urlwatch")
        return VQListFormat::Urlwatch;
    if (lower == u"text")
        return VQListFormat::Text;
    return std::nullopt;
}

QString nameOfListFormat(VQListFormat format)
{
    switch (format) {
    case VQListFormat::Opml:
        return QStringLiteral("opml");
    case VQListFormat::Urlwatch:
        return QStringLiteral("urlwatch");
    case VQListFormat::Text:
        return QStringLiteral("text");
    }
    return {};
}

std::optional<VQListFormat> listFormatOfFileName(const QString& path)
{
    // suffix() is what follows the last dot, so "list.backup.YML" counts as "yml".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"opml")
        return VQListFormat::Opml;
    if (suffix == u"yaml" || suffix == u"yml")
        return VQListFormat::Urlwatch;
    if (suffix == u"txt")
        return VQListFormat::Text;
    return std::nullopt;
}

QString displayNameOfListFormat(VQListFormat format)
{
    switch (format) {
    case VQListFormat::Opml:
        return QCoreApplication::translate("VQListFormat", "OPML outline");
    case VQListFormat::Urlwatch:
        return QCoreApplication::translate("VQListFormat", "urlwatch job list");
    case VQListFormat::Text:
        return QCoreApplication::translate("VQListFormat", "addresses, one a line");
    }
    return {};
}

VQListExportTarget listExportTarget(const QString& path, VQListFormat chosen)
{
    if (const std::optional<VQListFormat> named = listFormatOfFileName(path))
        return {path, *named};
    // With urlwatch chosen, "watchers" becomes "watchers.yaml", while "watchers.json" has an
    // extension of its own and keeps its name. A path ending in a slash has no file name to extend
    // and is returned unchanged.
    if (!QFileInfo(path).fileName().isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const QString extension = chosen == VQListFormat::Opml       ? QStringLiteral("opml")
                                  : chosen == VQListFormat::Urlwatch ? QStringLiteral("yaml")
                                                                     : QStringLiteral("txt");
        return {path + QLatin1Char('.') + extension, chosen};
    }
    return {path, chosen};
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>

// The application folder "Quillmark" in the user's data folder (QStandardPaths'
// GenericDataLocation, ~/.local/share by default) and property-list files in it. Keeps no
// state: every call works the paths out afresh.
class VQFileManagement
{
public:
    VQFileManagement() = delete;

    // The absolute path of the application folder; creates the folder, and the data folder
    // above it, when nothing stands there. A file in the way is left alone (later operations
    // then fail in their own way).
    static QString createApplicationFolder();
    // The absolute path of fileName (one path component) in the application folder, which
    // is created first.
    static QString pathInApplicationFolderForFile(const QString& fileName);
    // Whether anything of that name exists in the application folder.
    static bool isFileExisting(const QString& fileName);
    // Writes the tree as an XML property list, atomically. A tree that cannot be serialised
    // logs the description and writes nothing. Answers whether the file was written.
    static bool writePListObject(const QVariant& object, const QString& fileName);
    // The tree read from the file (XML or binary), or an invalid QVariant when the file is
    // missing (no log line) or is no property list (the description is logged).
    static QVariant readPListObjectFromFile(const QString& fileName);

    // The folder name inside the data folder.
    static QString applicationFolderName() { return QStringLiteral("Quillmark"); }
};

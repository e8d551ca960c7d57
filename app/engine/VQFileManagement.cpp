// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQFileManagement.h"

#include "engine/VQApplicationFile.h"

#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Any kind of entry counts, a dangling symbolic link included.
bool entryExists(const QString& path)
{
    // exists() follows links and answers false for a dangling one, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

// Runs again for every path asked for, so a folder removed while the program runs is made anew by
// the next call. The path is answered even when creating the folder failed.
QString VQFileManagement::createApplicationFolder()
{
    const QString parent = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(parent).absoluteFilePath(applicationFolderName());
    if (!entryExists(parent))
        QDir().mkpath(parent);
    // The owner's alone: the list holds addresses that may carry passwords.
    if (!entryExists(folder))
        VQApplicationFile::ensureFolder(folder);
    return folder;
}

// fileName must be relative: QDir answers an absolute path unchanged, without the folder.
QString VQFileManagement::pathInApplicationFolderForFile(const QString& fileName)
{
    return QDir(createApplicationFolder()).absoluteFilePath(fileName);
}

// Even this question creates the application folder when it is missing.
bool VQFileManagement::isFileExisting(const QString& fileName)
{
    return entryExists(pathInApplicationFolderForFile(fileName));
}

// The whole tree is serialised in memory before the file is touched, so a tree that can't be
// serialised leaves an existing file as it was.
bool VQFileManagement::writePListObject(const QVariant& object, const QString& fileName)
{
    const QString path = pathInApplicationFolderForFile(fileName);
    QString error;
    const QByteArray bytes =
        platform::serializePropertyList(object, platform::PropertyListFormat::Xml, &error);
    // An XML property list has at least its header, so empty bytes can only mean failure.
    if (bytes.isEmpty()) {
        platform::systemLog(error);
        return false;
    }
    // Replaces what stands at the path, never writes through it.
    QString writeError;
    return VQApplicationFile::writeReplacing(path, bytes, true, &writeError);
}

// A missing file, one that can't be opened and one that can't be parsed all give an invalid
// QVariant; only the log tells them apart.
QVariant VQFileManagement::readPListObjectFromFile(const QString& fileName)
{
    const QString path = pathInApplicationFolderForFile(fileName);
    // A dangling link passes this test and goes on to the open.
    if (!entryExists(path))
        return {};
    QFile file;
    QString openError;
    if (!VQApplicationFile::openForReading(path, file, &openError)) {
        platform::systemLog(QStringLiteral("cannot open %1: %2").arg(path, openError));
        return {};
    }
    QString error;
    QVariant tree = platform::parsePropertyList(&file, &error);
    if (!tree.isValid())
        platform::systemLog(error);
    return tree;
}

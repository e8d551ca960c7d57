// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQFileManagement.h"

#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Any kind of entry counts, a dangling symbolic link included.
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString VQFileManagement::createApplicationFolder()
{
    const QString parent = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(parent).absoluteFilePath(applicationFolderName());
    if (!entryExists(parent))
        QDir().mkpath(parent);
    if (!entryExists(folder))
        QDir().mkdir(folder);
    return folder;
}

QString VQFileManagement::pathInApplicationFolderForFile(const QString& fileName)
{
    return QDir(createApplicationFolder()).absoluteFilePath(fileName);
}

bool VQFileManagement::isFileExisting(const QString& fileName)
{
    return entryExists(pathInApplicationFolderForFile(fileName));
}

bool VQFileManagement::writePListObject(const QVariant& object, const QString& fileName)
{
    const QString path = pathInApplicationFolderForFile(fileName);
    QString error;
    const QByteArray bytes =
        platform::serializePropertyList(object, platform::PropertyListFormat::Xml, &error);
    if (bytes.isEmpty()) {
        platform::systemLog(error);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QVariant VQFileManagement::readPListObjectFromFile(const QString& fileName)
{
    const QString path = pathInApplicationFolderForFile(fileName);
    if (!entryExists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::systemLog(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return {};
    }
    QString error;
    QVariant tree = platform::parsePropertyList(&file, &error);
    if (!tree.isValid())
        platform::systemLog(error);
    return tree;
}

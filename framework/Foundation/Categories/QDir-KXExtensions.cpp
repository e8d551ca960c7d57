// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QDir-KXExtensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace KXExtensions {

namespace {

// Linux gives up on chains longer than 40 links; a chain this long is a loop in practice.
constexpr int maxLinksInChain = 64;

// lstat() describes a link itself and not its target; the S_ISLNK and S_ISDIR tests below depend
// on that.
bool linkStatus(const QString& path, struct stat& status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The text of the symbolic link at path, or null.
QString readLink(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(encoded.constData(), buffer.data(), buffer.size());
        if (length < 0)
            return QString();
        // readlink() does not report a cut text, so a completely filled buffer counts as too small
        // and is doubled, from 256 bytes to 512 and on up to 1 MiB.
        if (length < buffer.size())
            return QFile::decodeName(buffer.left(length));
        if (buffer.size() >= (1 << 20))
            return QString();
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

QString temporaryDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        return QString();
    const QString path =
        QDir::cleanPath(base + QStringLiteral("/KXTemporaryItems-%1").arg(::getuid()));
    const QByteArray encoded = QFile::encodeName(path);
    // A folder left by an earlier call is fine here; whether it may be used is decided below.
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // The system's temporary folder is shared: use only a real folder of our own that nobody
    // else can write into.
    struct stat status;
    if (!linkStatus(path, status) || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QString();
    return path;
}

QString pathFromUserLibraryPath(const QString& relativePath)
{
    QString path =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).absolutePath();
    if (!relativePath.isEmpty())
        path += QLatin1Char('/') + relativePath;
    // Joined as path components: no doubled or trailing separators.
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    // The size test keeps a lone "/" from becoming empty.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString pathResolved(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat status;
    if (!linkStatus(current, status) || !S_ISLNK(status.st_mode))
        return QString();
    QSet<QString> seen;
    while (S_ISLNK(status.st_mode)) {
        // A link that leads back to one already visited, such as a to b to a, ends here.
        if (seen.contains(current) || seen.size() >= maxLinksInChain)
            return QString();
        seen.insert(current);
        const QString target = readLink(current);
        if (target.isEmpty())
            return QString();
        // A relative target counts from the folder that holds the link: "../y/f" read from
        // "/x/link" gives "/y/f".
        current = QDir::cleanPath(QDir::isAbsolutePath(target) ? target
                                                               : QFileInfo(current).absolutePath() +
                                                                     QLatin1Char('/') + target);
        if (!linkStatus(current, status))
            return QString(); // the chain ends in nothing
    }
    return current;
}

bool isAliasPath(const QString& path)
{
    return !pathResolved(path).isNull();
}

QString resolveAliasPath(const QString& path)
{
    const QString resolved = pathResolved(path);
    // Tests for null, the one sign that path is no link or leads nowhere.
    return resolved.isNull() ? path : resolved;
}

} // namespace KXExtensions

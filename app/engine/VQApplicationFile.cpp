// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/VQApplicationFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

QString lastError()
{
    // Reads errno, so call it before close() or any other call that may overwrite it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Kernel and pseudo file systems: their "regular" files are interfaces (a read of /proc/kmsg
// waits for kernel messages), never a file of ours.
bool isPseudoFileSystem(const struct statfs& fs)
{
    switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

bool VQApplicationFile::openForReading(const QString& path, QFile& file, QString* error,
                                       Links links, struct stat* status)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Concerns the last part of the path only: a link there fails with ELOOP, while links among
    // the parent folders are still followed.
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(native(path).constData(), flags);
    if (fd < 0) {
        *error =
            errno == ELOOP ? QStringLiteral("a symbolic link, not a regular file") : lastError();
        return false;
    }
    struct stat st = {};
    struct statfs fs = {};
    // Asked of the open descriptor and not of the path, so the file checked is the file read even
    // when the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || ::fstatfs(fd, &fs) != 0) {
        *error = lastError();
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode) || isPseudoFileSystem(fs)) {
        *error = QStringLiteral("not a regular file");
        ::close(fd);
        return false;
    }
    // Regular files ignore O_NONBLOCK, but leave nothing surprising behind.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success file owns the descriptor and closes it; until then each failing branch closes it
    // itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        return false;
    }
    if (status)
        *status = st;
    return true;
}

std::optional<QByteArray> VQApplicationFile::readAll(const QString& path, qint64 maxBytes,
                                                     QString* error, Links links)
{
    QFile file;
    struct stat st = {};
    if (!openForReading(path, file, error, links, &st))
        return std::nullopt;
    if (st.st_size > maxBytes) {
        *error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    }
    // Read no more than the bound even when the file grows meanwhile.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    // One byte past the bound is enough to tell: with maxBytes 10, a file that grew to 15 reads as
    // 11 bytes and is refused instead of being cut short.
    if (bytes.size() > maxBytes) {
        *error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    }
    return bytes;
}

// The temporary file stands in the target's own folder, since rename() cannot move a file to
// another file system.
VQApplicationFile::Writer::Writer(const QString& path)
    : m_path(path), m_file(path + QStringLiteral(".XXXXXX"))
{}

bool VQApplicationFile::Writer::open(QString* error)
{
    // QTemporaryFile creates a new file (O_EXCL: never through a link) readable by its owner
    // only.
    if (m_file.open())
        return true;
    *error = m_file.errorString();
    return false;
}

bool VQApplicationFile::Writer::commit(bool sync, QString* error)
{
    if (!m_file.isOpen()) {
        *error = QStringLiteral("not open");
        return false;
    }
    // flush() first hands Qt's buffered bytes to the kernel, since fsync() knows nothing of them.
    // When m_file reports no error, it was fsync() that failed and errno holds the reason.
    if (!m_file.flush() || (sync && ::fsync(m_file.handle()) != 0)) {
        *error = m_file.error() != QFileDevice::NoError ? m_file.errorString() : lastError();
        return false;
    }
    const QString written = m_file.fileName();
    m_file.close();
    // rename() replaces the entry at the path, whatever it is, and never writes through it.
    if (std::rename(native(written).constData(), native(m_path).constData()) != 0) {
        *error = lastError();
        return false;
    }
    // Auto-removal stays on up to here, so after a failure above the destructor deletes the
    // temporary file.
    m_file.setAutoRemove(false);
    return true;
}

bool VQApplicationFile::writeReplacing(const QString& path, const QByteArray& bytes, bool sync,
                                       QString* error)
{
    Writer writer(path);
    if (!writer.open(error))
        return false;
    // A short write counts as failure; leaving without commit() drops the temporary file and keeps
    // what stood at path.
    if (writer.file().write(bytes) != bytes.size()) {
        *error = writer.file().errorString();
        return false;
    }
    return writer.commit(sync, error);
}

bool VQApplicationFile::isRealFolder(const QString& path)
{
    struct stat st = {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool VQApplicationFile::ensureFolder(const QString& path)
{
    // Creating first and asking afterwards leaves no gap between a check and the creation. EEXIST
    // tells only that something is there, so its kind is checked; a missing parent folder makes
    // this false.
    if (::mkdir(native(path).constData(), S_IRWXU) == 0)
        return true;
    return errno == EEXIST && isRealFolder(path);
}

bool VQApplicationFile::remove(const QString& path)
{
    const QByteArray name = native(path);
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return false;
    // ENOENT here means the entry went away after lstat(), which is the result asked for.
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

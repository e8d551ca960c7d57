// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListExport.h"

#include "engine/VQUrlwatchFilters.h"
#include "engine/VQWatchersWorker.h"
#include "engine/VQYamlWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a flat outline, one element per entry in list order and no folders. The stream writer
// escapes markup characters itself, so titles and addresses are passed as they are.
QByteArray writeOpml(const QList<VQListEntry>& entries)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("opml"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    writer.writeStartElement(QStringLiteral("head"));
    writer.writeTextElement(QStringLiteral("title"), QStringLiteral("Vantquill watchers"));
    writer.writeTextElement(QStringLiteral("dateCreated"),
                            QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("body"));
    for (const VQListEntry& entry : entries) {
        // The attributes must follow directly: the writer keeps the empty element open for them
        // until something else is written.
        writer.writeEmptyElement(QStringLiteral("outline"));
        // "text" is what outliners show; an untitled page shows its address.
        const QString text = entry.title.isEmpty() ? entry.url : entry.title;
        writer.writeAttribute(QStringLiteral("text"), text);
        writer.writeAttribute(QStringLiteral("title"), text);
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("link"));
        // parseOpml() in the import looks for "url" before the other address attributes, so an
        // exported file can be read back.
        writer.writeAttribute(QStringLiteral("url"), entry.url);
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return out;
}

// Writes one YAML document per entry. The separator stands between documents only: three entries
// give two "---" lines, and an empty list gives no bytes.
QByteArray writeUrlwatch(const QList<VQListEntry>& entries)
{
    QByteArray out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += "---\n";
        // An untitled entry gets no name key at all; the import reads a missing name as an empty
        // title.
        if (!entries[i].title.isEmpty())
            out += "name: " + VQYamlWriter::doubleQuoted(entries[i].title) + '\n';
        // Quoted because an address may hold characters that mean something in YAML, such as a "#"
        // after a space.
        out += "url: " + VQYamlWriter::doubleQuoted(entries[i].url) + '\n';
        // The filters belong to the document begun above, so they have to be written before the
        // next separator.
        out += VQUrlwatchFilters::toYaml(entries[i].region, entries[i].ignorePatterns);
    }
    return out;
}

// Only addresses fit this form; titles, regions and ignore patterns are left behind.
QByteArray writeText(const QList<VQListEntry>& entries)
{
    QByteArray out;
    for (const VQListEntry& entry : entries)
        out += entry.url.toUtf8() + '\n';
    return out;
}

// Whether something that is not a regular file stands at the path, a link followed: a FIFO,
// a device, a socket, a folder. A descriptor's name (under /dev or /proc) counts too, whatever
// it leads to: replacing it would not reach what it names.
bool standsNonRegular(const QString& path)
{
    // stat() follows links, so a link is judged by what it leads to. When it fails, as for a path
    // where nothing stands yet, the answer is false and writeFile() goes on to create the file.
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode))
        return true;
    // With output redirected to a file, /dev/stdout passes the test above as a regular file, so
    // the name is looked at too. absoluteFilePath() does not resolve links, which keeps the
    // "/dev/" prefix visible.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return absolute.startsWith(u"/dev/") || absolute.startsWith(u"/proc/");
}

// Writes the bytes into what stands at the path (opened for writing, not created, not
// truncated: a device or a FIFO has nothing to truncate).
bool writeInto(const QString& path, const QByteArray& data, QString* error)
{
    // Takes the error number as a value, since later calls such as close() may change errno before
    // the message is made.
    const auto failed = [&](int code) {
        if (error)
            *error = VQListExport::tr("cannot write %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return false;
    };
    // O_NOCTTY keeps a terminal opened here from becoming the controlling one, and O_CLOEXEC keeps
    // the descriptor out of programs started meanwhile. Opening a FIFO waits until something reads
    // from it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    qsizetype written = 0;
    while (written < data.size()) {
        // A pipe or device may take only part of the bytes, so each round goes on from what was
        // written. An interrupted call that wrote nothing is repeated.
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Kept before close() can overwrite it. A write that answers 0 sets no error number,
            // so EIO stands in for one.
            const int code = n < 0 ? errno : EIO;
            ::close(fd);
            return failed(code);
        }
        written += qsizetype(n);
    }
    // Some errors show only on closing, so the result counts. An interruption here is not taken as
    // a failure, and the close is not repeated because the descriptor's number may already be in
    // use again.
    if (::close(fd) != 0 && errno != EINTR)
        return failed(errno);
    return true;
}

} // namespace

QList<VQListEntry> VQListExport::entriesOf(const VQWatchersWorker& worker)
{
    QList<VQListEntry> entries;
    for (qint32 i = 0; i < worker.watchersCount(); ++i) {
        const VQWatcherPtr watcher = worker.watcherAtIndex(i);
        if (!watcher || watcher->url().trimmed().isEmpty())
            continue;
        QString title = watcher->title();
        if (title.isNull())
            title = QLatin1String("");
        entries.append({title, watcher->url(), watcher->settings().region,
                        watcher->settings().ignorePatterns});
    }
    return entries;
}

QByteArray VQListExport::write(const QList<VQListEntry>& entries, VQListFormat format)
{
    switch (format) {
    case VQListFormat::Opml:
        return writeOpml(entries);
    case VQListFormat::Urlwatch:
        return writeUrlwatch(entries);
    case VQListFormat::Text:
        return writeText(entries);
    }
    return {};
}

bool VQListExport::namesStandardOutput(const QString& path)
{
    return path == u"-" || path == u"/dev/stdout" || path == u"/dev/fd/1" ||
           path == u"/proc/self/fd/1";
}

bool VQListExport::writeFile(const QString& path, const QList<VQListEntry>& entries,
                             VQListFormat format, QString* error)
{
    // All bytes are made before the path is touched, and the same bytes serve both ways of
    // writing.
    const QByteArray data = write(entries, format);
    if (standsNonRegular(path))
        return writeInto(path, data, error);
    QSaveFile file(path);
    // The data goes to a temporary file that commit() renames over the path. If opening, writing
    // in full or committing fails, the file that stood there before remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = tr("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <optional>

#include <sys/stat.h>

// The one way files in the application folder are opened, written, removed and folders
// made there. Anything else may stand at a path (a link, a FIFO, a device, a folder): a read
// opens regular files of ordinary file systems only, never blocks and never follows a link
// (unless the caller asks for it); a write never goes through what stands at the path but
// replaces it with a new file readable by its owner only; folders are created readable by
// their owner only, and a folder that is a link is neither written into nor emptied. Existing
// folders keep their modes.
class VQApplicationFile
{
public:
    VQApplicationFile() = delete;

    enum class Links
    {
        Refuse,
        // A link to a regular file is read (the watcher list, which users may keep elsewhere).
        FollowToRegular,
    };

    // Opens path for reading; false with the reason when nothing can be read there or it is
    // no regular file. *status (when given) gets the file's status.
    static bool openForReading(const QString& path, QFile& file, QString* error,
                               Links links = Links::Refuse, struct stat* status = nullptr);
    // The whole file when it opens for reading and holds at most maxBytes; else absent with the
    // reason.
    static std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error,
                                             Links links = Links::Refuse);

    // A new file written beside path and put in its place by commit(); nothing changes at
    // path until then, and a writer destroyed without a commit leaves nothing behind.
    class Writer
    {
    public:
        explicit Writer(const QString& path);
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        bool open(QString* error);
        // The new file, open for writing once open() answered true.
        QFileDevice& file() { return m_file; }
        // Replaces what stands at path with the new file, synced to disk first when sync is
        // set. False with the reason when writing or replacing failed (nothing changed then).
        bool commit(bool sync, QString* error);

    private:
        QString m_path;
        QTemporaryFile m_file;
    };
    // Writes bytes as the file at path with a Writer.
    static bool writeReplacing(const QString& path, const QByteArray& bytes, bool sync,
                               QString* error);

    // Whether a folder, not a link, stands at path.
    static bool isRealFolder(const QString& path);
    // Creates the folder (readable by its owner only) when nothing stands at path; answers
    // whether a real folder stands there afterwards.
    static bool ensureFolder(const QString& path);
    // Removes what stands at path unless it is a folder (a link goes, never its target).
    // True when nothing stands there afterwards.
    static bool remove(const QString& path);
};

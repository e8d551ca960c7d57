// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Puts arbitrary bytes in the place of a page's history file and reads it. Whatever reads
// must stay within the bounds, and a change recorded on top of it must read back last.
#include "engine/VQChangeHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    const QString url = QStringLiteral("http://example.org/");
    const VQChangeHistory::Limits limits{5, 1 << 16, 1 << 20};
    VQChangeHistory history(folder.path(), limits);
    const QString path =
        QDir(folder.path()).filePath(VQChangeHistory::identifierForAddress(url) + ".history");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QList<VQChangeHistory::Version> read = history.versions(url);
    if (read.size() > 64 || (size > size_t(limits.bytesPerWatcher) && !read.isEmpty()))
        std::abort();

    const VQChangeHistory::Version current{QDateTime::fromMSecsSinceEpoch(1, Qt::UTC),
                                           QStringLiteral("the newest text")};
    const VQChangeHistory::Version previous{QDateTime(), QStringLiteral("a text before")};
    history.recordChange(url, previous, current);
    const QList<VQChangeHistory::Version> after = history.versions(url);
    if (after.isEmpty() || after.size() > limits.versions || after.last() != current)
        std::abort();
    history.forget(url);
    if (!history.versions(url).isEmpty())
        std::abort();
    return 0;
}

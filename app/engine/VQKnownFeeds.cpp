// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQKnownFeeds.h"

#include "platform/SystemLog.h"

#include <QFile>

// The table is read once and kept for the life of the process. If the resource can't be opened,
// the empty list is kept too, with one log line and no second try.
const QList<VQKnownFeed>& VQKnownFeeds::rss_array()
{
    // A function-local static: built by the first caller, other threads wait for it.
    static const QList<VQKnownFeed> table = [] {
        QFile file(resourcePath());
        if (!file.open(QIODevice::ReadOnly)) {
            platform::systemLog(QStringLiteral("Cannot read the known-feed table"));
            return QList<VQKnownFeed>();
        }
        return parse(file.readAll());
    }();
    return table;
}

// Rows keep the order of the lines, and duplicates stay.
QList<VQKnownFeed> VQKnownFeeds::parse(const QByteArray& data)
{
    QList<VQKnownFeed> rows;
    const QList<QByteArray> lines = data.split('\n');
    rows.reserve(lines.size());
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        // The count is tested first, so fields[1] exists when it is read. The empty piece after a
        // final line feed is dropped here, as is a line with three fields.
        if (fields.size() != 2 || fields[0].isEmpty() || fields[1].isEmpty())
            continue;
        rows.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1])});
    }
    return rows;
}

QString VQKnownFeeds::resourcePath()
{
    return QStringLiteral(":/vantquill/known-feeds.tsv");
}

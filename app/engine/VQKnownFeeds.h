// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One row of the known-feed table: a site key (host without scheme and "www.", sometimes
// with a path) and the address of the feed that site publishes.
struct VQKnownFeed
{
    QString key;
    QString feed;
};

// The table of sites whose news feed is known, in table order. The change check walks it
// (VQWatcher::getRSSifExists); the first matching row wins.
class VQKnownFeeds
{
public:
    // The rows, read once from the program's resources on first use and unchanged afterwards.
    // Safe to call from any thread.
    static const QList<VQKnownFeed>& rss_array();

    // Rows from table text: one row per line, key, a tab, feed address. Lines that are not
    // exactly that are skipped.
    static QList<VQKnownFeed> parse(const QByteArray& data);

    // Where the table lives among the program's resources.
    static QString resourcePath();
};

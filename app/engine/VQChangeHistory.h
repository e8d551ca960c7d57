// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The last reduced texts of each watched page, each with the page's visible text when it is
// known (VQVisibleText), so that a change can be shown word by word. One file per page address in a
// folder of its own ("History" in the application folder), beside the watcher list rather than in
// it. A file is named by a digest of the address, never by the address itself, is written
// atomically and readable by its owner only.
//
// A file holds the versions as its first format did, then records an older reader skips: the
// visible texts are one such record. A file of the first format reads with its visible texts
// not known.
//
// Bounds: at most `versions` texts per page and `bytesPerWatcher` bytes in its file (the oldest
// texts go first; a text too large for the file on its own is not kept), and `bytesInTotal`
// bytes for the folder (the oldest texts of the pages changed longest ago go first).
//
// Lock discipline: one process-wide mutex serialises every file operation of every instance.
// It is taken inside each public operation only and nothing else is taken while it is held,
// so callers may hold no lock of their own when they call in (the check cycle copies what it
// needs from the watcher under the list's lock first).
class VQChangeHistory
{
public:
    struct Limits
    {
        int versions = 50;
        qint64 bytesPerWatcher = 4 * 1024 * 1024;
        qint64 bytesInTotal = 256 * 1024 * 1024;
    };
    struct Version
    {
        QDateTime time; // UTC; invalid when the time is not known
        QString text;
        // The page as a person reads it; null when not known.
        QString visibleText = QString();
        bool operator==(const Version&) const = default;
    };

    explicit VQChangeHistory(const QString& folder);
    VQChangeHistory(const QString& folder, Limits limits);
    // The store in the application folder with the default bounds and the number of versions
    // the preferences ask for.
    static VQChangeHistory inApplicationFolder();
    static QString folderName() { return QStringLiteral("History"); }

    // The file name part for an address: a digest in hexadecimal, safe whatever the address.
    static QString identifierForAddress(const QString& url);

    // Keeps a change of the page at url: the text it had before (when known) and the text it
    // has now. A page's first content is kept only with its visible text (the next change is
    // then shown as the page reads); the reduced text alone is not worth keeping.
    void recordChange(const QString& url, const std::optional<Version>& previous,
                      const Version& current);
    // The kept texts of the page, oldest first; empty when none are kept or the file does not
    // read back as this page's history.
    QList<Version> versions(const QString& url) const;
    // Drops what is kept for the page.
    void forget(const QString& url);
    // Drops what is kept for every page not in the list of addresses.
    void retainOnly(const QStringList& urls);

    QString folder() const { return m_folder; }
    Limits limits() const { return m_limits; }

private:
    QString pathFor(const QString& url) const;
    void trimFolder(const QString& keptPath);

    QString m_folder;
    Limits m_limits;
    // The folder's size as this store last counted it and then kept up with its own writes,
    // or -1 before the first count; a check cycle writing many pages then lists the folder
    // once instead of once per page. Guarded by the process-wide lock.
    qint64 m_folderBytes = -1;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQLocalFileWatchers.h"

#include <QSettings>
#include <QStringList>

#include <mutex>

namespace {

// Stores approvals as one string list in QSettings, oldest first, each entry being identifier, tab
// and address. Approving rewrites the whole list and checking looks for an exact entry, both under
// one process-wide mutex.
const QString approvalsKey = QStringLiteral("LocalFileWatchers");

// Serialises the read-change-write of the setting within the process (the checking thread
// reads while the edit sheet writes).
std::mutex& approvalsLock()
{
    static std::mutex lock;
    return lock;
}

QString approvalOf(const QString& identifier, const QString& url)
{
    return identifier + QLatin1Char('\t') + url;
}

} // namespace

bool VQLocalFileWatchers::isFileAddress(const QString& url)
{
    return url.trimmed().startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

void VQLocalFileWatchers::approve(const QString& identifier, const QString& url)
{
    if (identifier.isEmpty() || !isFileAddress(url))
        return;
    const std::lock_guard guard(approvalsLock());
    QSettings settings;
    QStringList approvals = settings.value(approvalsKey).toStringList();
    const QString approval = approvalOf(identifier, url);
    // Removing first avoids duplicates and moves a repeated approval to the newest end, so it is
    // dropped last.
    approvals.removeAll(approval);
    approvals.append(approval);
    // With 1000 entries held, a new one makes 1001 and the first is removed.
    while (approvals.size() > MaxApprovals)
        approvals.removeFirst();
    settings.setValue(approvalsKey, approvals);
}

bool VQLocalFileWatchers::isApproved(const QString& identifier, const QString& url)
{
    if (identifier.isEmpty())
        return false;
    const std::lock_guard guard(approvalsLock());
    return QSettings().value(approvalsKey).toStringList().contains(approvalOf(identifier, url));
}

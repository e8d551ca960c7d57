// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The watchers whose file: address the user set in this program's own edit sheet: only those
// are read by a check. They are kept in this user's settings, not in the list, so a list that
// another writer changed (a synced folder, a second machine, a hand edit) cannot have a local
// file read. An approval names the watcher and the address together: changing either
// withdraws it.
class VQLocalFileWatchers
{
public:
    VQLocalFileWatchers() = delete;

    // At most this many approvals are kept; the oldest go first.
    static constexpr int MaxApprovals = 1000;

    // Whether the address is a file: address (the scheme in any case).
    static bool isFileAddress(const QString& url);
    // Records that the user set this address for the watcher in the edit sheet.
    static void approve(const QString& identifier, const QString& url);
    static bool isApproved(const QString& identifier, const QString& url);
};

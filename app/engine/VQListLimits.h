// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/PropertyList.h"

#include <QtGlobal>

// The bounds of the watcher list. The file bounds are the reader's own: the writer refuses to
// produce a file beyond them, so a list that was saved can always be loaded again.
struct VQListLimits
{
    // Watchers in one list; additions that would go beyond are refused.
    int maxWatchersPerList = 100000;
    // Watchers one request may add (one service call, one --add-urls run, one drop).
    int maxWatchersPerRequest = 10000;
    // UTF-16 units of page text kept per watcher; a check compares only this much.
    qsizetype maxStoredContentLength = qsizetype(1) << 20;
    // UTF-16 units of page text the whole list keeps (a text shared by several watchers counts
    // once): 512 MiB, which even as UTF-8 of three bytes a unit stays within the file's size
    // cap. Past it the largest texts are kept only as their digest.
    qint64 maxStoredContentTotal = qint64(256) << 20;
    // UTF-16 units of text one request may hand over (a service call, an --add-urls run, a
    // drop); more is refused before it is looked at.
    qsizetype maxRequestTextLength = qsizetype(16) << 20;
    // UTF-16 units of one line of outside text that may become an address and title.
    qsizetype maxAddressLineLength = qsizetype(1) << 15;
    // What the list file's reader accepts, and so what its writer may produce.
    platform::PropertyListLimits file;

    // The limits in force.
    static const VQListLimits& current();
    // Test hook: lowers the limits for the rest of the process (tests only, single thread).
    static void overrideForTesting(const VQListLimits& limits);
};

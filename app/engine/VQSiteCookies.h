// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TextFetch.h"

#include <QList>
#include <QString>

// The cookies of Vantquill's own browser profile (the sites the user logged in to there),
// kept beside that profile in a file only its owner may read, so that a plain fetch sends a
// site's log-in too, in `vantquill --check` as well, where no browser runs.
//
// Process-wide. Lock discipline: one mutex guards the cookies held and the file; no call holds
// it while anything else runs. The file is read again whenever another process changed it.
class VQSiteCookies
{
public:
    VQSiteCookies() = delete;

    // The most cookies kept, and the longest name plus value of one.
    static constexpr qsizetype maxCookies = 4000;
    static constexpr qsizetype maxCookieBytes = 8192;

    // The folder of the browser profile in the application folder, created (readable by its
    // owner only) when missing; empty when it cannot be made.
    static QString profileFolder();

    // The cookies a fetch of address may send: those whose domain matches its host, not
    // expired.
    static QList<platform::FetchCookie> forAddress(const QString& address);
    // Every cookie kept.
    static QList<platform::FetchCookie> all();

    // Keeps the cookie, replacing one of the same name, domain and path. An expired one
    // removes that one instead.
    static void put(const platform::FetchCookie& cookie);
    static void remove(const platform::FetchCookie& cookie);
    // Forgets every cookie (the file goes).
    static void clear();

    // Makes every file below folder readable by its owner only and every folder below it
    // (and itself) enterable by its owner only; links are left alone.
    static void restrictToOwner(const QString& folder);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPageFetch.h"

#include "engine/VQSiteCookies.h"

#include <QCoreApplication>

#include <mutex>

namespace {

// Guards the two statics below; a renderer is copied out and called without it.
std::mutex g_mutex;
// Empty until setRenderer() installs one; while it is empty, rendered fetches fail with the reason
// below.
VQPageFetch::Renderer g_renderer;
QString g_missingReason;

} // namespace

void VQPageFetch::setRenderer(Renderer renderer)
{
    const std::lock_guard lock(g_mutex);
    g_renderer = std::move(renderer);
}

void VQPageFetch::setRendererMissingReason(const QString& reason)
{
    const std::lock_guard lock(g_mutex);
    g_missingReason = reason;
}

platform::FetchResult VQPageFetch::fetchPlain(const QString& address,
                                              const platform::FetchOptions& options)
{
    platform::FetchOptions withCookies = options;
    // Added to a copy of the options, after any cookies the caller already put there.
    withCookies.cookies.append(VQSiteCookies::forAddress(address));
    return platform::fetchTextWithReason(address, withCookies);
}

platform::FetchResult VQPageFetch::fetchRendered(const QString& address)
{
    Renderer renderer;
    QString missing;
    {
        // A page load under this lock would hold up other rendered fetches and setRenderer(). The
        // copy stays callable even if the renderer is replaced meanwhile.
        const std::lock_guard lock(g_mutex);
        renderer = g_renderer;
        missing = g_missingReason;
    }
    if (renderer)
        return renderer(address);
    platform::FetchResult result;
    result.failure.kind = platform::FetchFailure::Kind::RenderFailed;
    result.failure.detail =
        missing.isEmpty()
            ? QCoreApplication::translate("VQPageFetch", "no web engine runs in this program")
            : missing;
    return result;
}

VQPageReducer::FetchWithReason VQPageFetch::forWatcher(const QString& pageAddress, bool render)
{
    // Captured by value, since the returned function outlives this call's arguments.
    return [pageAddress, render](const QString& address, const platform::FetchOptions& options) {
        if (render && address == pageAddress)
            return fetchRendered(address);
        return fetchPlain(address, options);
    };
}

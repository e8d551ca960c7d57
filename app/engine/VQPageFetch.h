// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQPageReducer.h"
#include "platform/TextFetch.h"

#include <QString>

#include <functional>

// How a watcher's page is fetched: plainly, with the cookies its site set in Vantquill's
// own browser profile, or rendered as a browser shows it (scripts run) by the renderer the
// program installed. The engine has no browser of its own: where none is installed, a
// rendered fetch fails and says why.
class VQPageFetch
{
public:
    VQPageFetch() = delete;

    // Loads address and answers its document as text; called on the fetching thread, whose
    // cancel flag (platform::currentFetchCancelFlag) it honours.
    using Renderer = std::function<platform::FetchResult(const QString& address)>;

    // Installs the renderer for every later rendered fetch (empty: none), process-wide.
    static void setRenderer(Renderer renderer);
    // Why no renderer is installed, for the failure of a rendered fetch.
    static void setRendererMissingReason(const QString& reason);

    // The plain fetch, with the cookies of the address's site added to options.
    static platform::FetchResult fetchPlain(const QString& address,
                                            const platform::FetchOptions& options = {});
    // The rendered fetch by the renderer installed.
    static platform::FetchResult fetchRendered(const QString& address);

    // The fetch of a watcher's check: its page (pageAddress, after the address rules)
    // rendered when render is set, any other address (a feed standing in for the page)
    // plain.
    static VQPageReducer::FetchWithReason forWatcher(const QString& pageAddress, bool render);
};

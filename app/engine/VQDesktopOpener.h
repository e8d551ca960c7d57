// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// Opening a web page without the window: through the desktop's opener, xdg-open, whose exit
// status says whether a browser took the page.
namespace VQDesktopOpener {

// How long the opener may take to answer. xdg-open may run a browser that was not running in
// the foreground and wait for it: still running then, it has handed the page over.
constexpr int answerWaitMs = 10000;

// Hands a web page to the desktop's opener; answers false, with the reason in *reason, when
// there is no opener or it found no browser or failed.
bool openWebPage(const QUrl& url, QString* reason = nullptr);

} // namespace VQDesktopOpener

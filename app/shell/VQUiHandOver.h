// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QObject;

// Hands work from a background thread to the UI thread. Calls posted to one receiver run in
// the order they were posted, after everything posted before them.
class VQUiHandOver
{
public:
    // Runs effect on the receiver's thread, as a queued call (dropped when the receiver is
    // destroyed first).
    static void post(QObject* receiver, std::function<void()> effect);
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQUiHandOver.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

namespace {

// Pairs the posting of a call with its running; see post().
std::mutex postedCallsMutex;

} // namespace

void VQUiHandOver::post(QObject* receiver, std::function<void()> effect)
{
    // Queued calls to one receiver run in the order they were made. The mutex pairs the
    // making of the call here with its running there, so that race checkers, which do not
    // see Qt's own queue lock, see the hand-over of the captured state; the call takes it
    // before it reads anything it captured.
    const std::lock_guard guard(postedCallsMutex);
    QMetaObject::invokeMethod(
        receiver,
        [effect = std::move(effect)] {
            {
                const std::lock_guard handedOver(postedCallsMutex);
            }
            effect();
        },
        Qt::QueuedConnection);
}

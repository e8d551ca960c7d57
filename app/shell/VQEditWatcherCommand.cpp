// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQEditWatcherCommand.h"

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"

#include <QCoreApplication>

// Keeps complete field values for both directions, so undo and redo write stored states and never
// work out a difference.
VQEditWatcherCommand::VQEditWatcherCommand(Context context, VQWatcherPtr watcher, Fields before,
                                           Fields after)
    : VQWatcherListCommand(std::move(context),
                           QCoreApplication::translate("VQAppController", "Edit Watcher")),
      m_watcher(std::move(watcher)), m_before(std::move(before)), m_after(std::move(after))
{}

void VQEditWatcherCommand::redo()
{
    // The first time the sheet has written the fields already.
    if (m_done) {
        // Only the first call is skipped; a redo after an undo writes m_after.
        m_done = false;
        return;
    }
    apply(m_after);
}

void VQEditWatcherCommand::undo()
{
    apply(m_before);
}

void VQEditWatcherCommand::apply(const Fields& fields)
{
    // Without a worker nothing is written, but finish() still runs for the watcher.
    if (VQWatchersWorker* worker = list()) {
        const int mechanism = VQPreferences::getCheckingMechanismPref();
        worker->changeWatcher(m_watcher, [&fields, mechanism](VQWatcher& watcher) {
            watcher.setUrl(fields.url);
            watcher.setTitle(fields.title);
            if (watcher.settings() != fields.settings) {
                // Has to come before setSettings(), while the watcher still holds the settings its
                // kept content was made with. Equal settings skip both calls, so a change of title
                // alone leaves that content usable.
                watcher.noteContentBasis(mechanism);
                watcher.setSettings(fields.settings);
            }
        });
    }
    finish({m_watcher});
}

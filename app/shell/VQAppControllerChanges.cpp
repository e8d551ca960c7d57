// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What changed: the Show Changes window of a watcher and the desktop notification after a
// cycle that found changes. Operations of VQAppController.

#include "shell/VQAppController.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcherSettingsChange.h"
#include "shell/VQChangeNotification.h"
#include "shell/VQShowChangesWindow.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTableView>

// Connects a watcher's kept page versions to the Show Changes window, and a finished cycle's
// changed watchers to the desktop notification. Each route to the window, whether the menu item, a
// page address or the notification, is reduced to a row number and ends in showChangesForRow().
// The list is read under the worker's lock, in short blocks that copy out what is needed, and
// windows and history are touched after the lock is released. setupChanges() has to run before a
// notification can be sent, since it creates the notification object.
void VQAppController::setupChanges()
{
    if (QAction* item = action(QStringLiteral("showChangesAction")))
        connect(item, &QAction::triggered, this, [this, item] { showChangesAction(item); });
    m_changeNotification = new VQChangeNotification(this);
    connect(m_changeNotification, &VQChangeNotification::openRequested, this,
            [this] { launchAllNewURLsAction(m_changeNotification); });
    connect(m_changeNotification, &VQChangeNotification::showChangesRequested, this,
            &VQAppController::showChangesOfCycle);
}

void VQAppController::showChangesAction(QObject*)
{
    showChangesForRow(selectedRow());
}

// Takes the list's lock itself, so call it without holding that lock. A negative row, as
// selectedRow() gives for no selection, does nothing.
void VQAppController::showChangesForRow(qint32 row)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker || row < 0)
        return;
    QString title;
    QString url;
    VQWatcherPtr watcher;
    {
        const std::lock_guard guard(worker->lock());
        // The row was found before this lock was taken and the list may have shrunk since, so the
        // bound is tested under the same lock as the read.
        if (row >= worker->watchersCount())
            return;
        watcher = worker->watcherAtIndex(row);
        title = watcher->title();
        url = watcher->url();
    }
    // Created on first use and then reused, so a later call shows another watcher in the same
    // window.
    if (!m_showChangesWindow) {
        // A window of its own beside the main window, closed with it.
        m_showChangesWindow = new VQShowChangesWindow(window());
        m_showChangesWindow->setWindowFlag(Qt::Window);
    }
    m_showChangesWindow->showChanges(title, url,
                                     VQChangeHistory::inApplicationFolder().versions(url));
    // "Ignore Changes Like This" adds to this watcher's own ignore patterns.
    QPointer<VQAppController> self(this);
    // The handler runs later, when rows may have moved or the controller may be gone. It therefore
    // holds the watcher itself rather than its row, and a guarded pointer that turns null with the
    // controller.
    m_showChangesWindow->setIgnoreHandler([self, watcher](const QString& pattern) {
        VQWatchersWorker* list = self ? self->watchersWorker() : nullptr;
        if (!list)
            return;
        VQWatcherSettingsChange change;
        change.addedIgnorePatterns = {pattern};
        QString problem;
        {
            const std::lock_guard guard(list->lock());
            problem = change.applyTo(*watcher, VQPreferences::getCheckingMechanismPref());
        }
        if (!problem.isEmpty()) {
            self->showStatus(tr("The pattern was not added: %1").arg(problem));
            return;
        }
        // Announced after the guard's block has ended, because the followers of the list's
        // signals, such as the badge count, take the lock themselves.
        list->announceChanged(watcher);
        self->showStatus(tr("Changes like %1 are ignored from now on").arg(pattern));
    });
    m_showChangesWindow->show();
    m_showChangesWindow->raise();
    m_showChangesWindow->activateWindow();
}

void VQAppController::showChangesOfPage(const QString& url)
{
    qint32 row = -1;
    if (VQWatchersWorker* worker = watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        // Stops at the first exact match: with the address at rows 2 and 5, row becomes 2 and the
        // loop ends before i = 3.
        for (qint32 i = 0; i < worker->watchersCount() && row < 0; ++i)
            if (worker->watcherAtIndex(i)->url() == url)
                row = i;
    }
    activateWindow();
    if (row < 0)
        return;
    if (QTableView* table = watcherTableView())
        table->selectRow(row);
    showChangesForRow(row);
}

VQShowChangesWindow* VQAppController::showChangesWindow() const
{
    return m_showChangesWindow;
}

void VQAppController::forgetChangesOfRemovedWatchers()
{
    VQWatchersWorker* worker = watchersWorker();
    // Without a list, return before pruning; going on with no addresses would ask the history to
    // retain nothing.
    if (!worker)
        return;
    QStringList urls;
    {
        const std::lock_guard guard(worker->lock());
        for (qint32 i = 0; i < worker->watchersCount(); ++i)
            urls << worker->watcherAtIndex(i)->url();
    }
    VQChangeHistory::inApplicationFolder().retainOnly(urls);
}

void VQAppController::notifyChangesOfCycle()
{
    if (m_changedInCycle.isEmpty() || !m_changeNotification ||
        VQPreferences::getChangeNotificationsPref() == 0)
        return;
    QStringList changed;
    QStringList fresh;
    if (VQWatchersWorker* worker = watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        // Watchers still marked new are listed apart from changed ones, and one without a title
        // appears under its address.
        for (const VQWatcherPtr& watcher : m_changedInCycle)
            (watcher->isNew() ? fresh : changed)
                << (watcher->title().isEmpty() ? watcher->url() : watcher->title());
    }
    m_changeNotification->notifyChanges(changed, fresh);
}

// The notification's "Show Changes": the main window comes forward with the first page
// that changed in the last cycle selected, and its changes beside it.
void VQAppController::showChangesOfCycle()
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker || m_changedInCycle.isEmpty())
        return;
    qint32 row = -1;
    {
        const std::lock_guard guard(worker->lock());
        // Walks the list rather than the cycle's changes, so the topmost row wins: if rows 4 and 1
        // changed, row 1 is shown. Watchers removed since the cycle are never met, and row stays
        // -1 when none is left.
        for (qint32 i = 0; i < worker->watchersCount() && row < 0; ++i)
            if (m_changedInCycle.contains(worker->watcherAtIndex(i)))
                row = i;
    }
    if (row < 0)
        return;
    if (QMainWindow* main = window()) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    if (QTableView* table = watcherTableView())
        table->selectRow(row);
    showChangesForRow(row);
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQChangesPresenter.h"

#include "engine/VQChangeHistory.h"
#include "engine/VQPreferences.h"
#include "engine/VQWatcherSettingsChange.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQChangeNotification.h"
#include "shell/VQShowChangesWindow.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <mutex>

// Gathers the watchers that a check cycle finds changed and presents them as a notification and in
// the Show Changes window. cycleStarted() empties the collection, watcherChanged() fills it and
// notifyChangesOfCycle() reports it; it then stays until the next cycle, because the
// notification's button may be pressed long after. The watcher list is read under its lock, and
// the lock is released before windows, callbacks or the history are used. The context's functions
// may be unset, and the list may be gone.
VQChangesPresenter::VQChangesPresenter(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    m_changeNotification = new VQChangeNotification(this);
    connect(m_changeNotification, &VQChangeNotification::openRequested, this, [this] {
        // Looked up when the button is pressed, so the function may be set or replaced after
        // construction.
        if (m_openUpdatedPages)
            m_openUpdatedPages();
    });
    connect(m_changeNotification, &VQChangeNotification::showChangesRequested, this,
            &VQChangesPresenter::showChangesOfCycle);
}

// Asked anew for each use and not stored, so callers see null once the list is gone and must test
// for it.
VQWatchersWorker* VQChangesPresenter::list() const
{
    return m_context.list ? m_context.list() : nullptr;
}

void VQChangesPresenter::status(const QString& text)
{
    if (m_context.showStatus)
        m_context.showStatus(text);
}

VQShowChangesWindow* VQChangesPresenter::showChangesWindow() const
{
    return m_showChangesWindow;
}

void VQChangesPresenter::cycleStarted()
{
    m_changedInCycle.clear();
}

void VQChangesPresenter::watcherChanged(const VQWatcherPtr& watcher)
{
    // Appended without a search for duplicates: a watcher reported twice in a cycle would be named
    // twice.
    m_changedInCycle.append(watcher);
}

void VQChangesPresenter::showChangesForRow(qint32 row)
{
    VQWatchersWorker* worker = list();
    if (!worker || row < 0)
        return;
    QString title;
    QString url;
    VQWatcherPtr watcher;
    {
        // The row is checked under the same lock that reads it, since the list may have become
        // shorter since the row was picked. Title and address are copied out so that the window
        // can be filled without the lock.
        const std::lock_guard guard(worker->lock());
        if (row >= worker->watchersCount())
            return;
        watcher = worker->watcherAtIndex(row);
        title = watcher->title();
        url = watcher->url();
    }
    // The window is reused for later watchers. The QPointer turns null when the main window
    // deletes it, and a new one is then made here.
    if (!m_showChangesWindow) {
        // A window of its own beside the main window, closed with it.
        m_showChangesWindow =
            new VQShowChangesWindow(m_context.window ? m_context.window() : nullptr);
        m_showChangesWindow->setWindowFlag(Qt::Window);
    }
    m_showChangesWindow->showChanges(title, url,
                                     VQChangeHistory::inApplicationFolder().versions(url));
    // "Ignore Changes Like This" adds to this watcher's own ignore patterns.
    QPointer<VQChangesPresenter> self(this);
    // Set anew on each showing, so the button acts on the watcher shown last. It holds the watcher
    // and not the row, which may mean another watcher by then.
    m_showChangesWindow->setIgnoreHandler([self, watcher](const QString& pattern) {
        // The window belongs to the main window and may outlive the presenter, hence the guarded
        // pointer.
        VQWatchersWorker* list = self ? self->list() : nullptr;
        if (!list)
            return;
        VQWatcherSettingsChange change;
        change.addedIgnorePatterns = {pattern};
        QString problem;
        {
            // The lock covers only the change to the watcher. The message and the announcement
            // follow after its release.
            const std::lock_guard guard(list->lock());
            problem = change.applyTo(*watcher, VQPreferences::getCheckingMechanismPref());
        }
        if (!problem.isEmpty()) {
            self->status(
                QCoreApplication::translate("VQAppController", "The pattern was not added: %1")
                    .arg(problem));
            return;
        }
        list->announceChanged(watcher);
        self->status(QCoreApplication::translate("VQAppController",
                                                 "Changes like %1 are ignored from now on")
                         .arg(pattern));
    });
    m_showChangesWindow->show();
    m_showChangesWindow->raise();
    m_showChangesWindow->activateWindow();
}

void VQChangesPresenter::showChangesOfPage(const QString& url)
{
    qint32 row = -1;
    if (VQWatchersWorker* worker = list()) {
        const std::lock_guard guard(worker->lock());
        // Stops at the first match, so of two watchers with the same address the upper one is
        // shown.
        for (qint32 i = 0; i < worker->watchersCount() && row < 0; ++i)
            if (worker->watcherAtIndex(i)->url() == url)
                row = i;
    }
    if (m_context.activateWindow)
        m_context.activateWindow();
    // Tested after the main window has come forward, because that should happen for an unknown
    // address too.
    if (row < 0)
        return;
    if (m_context.selectRow)
        m_context.selectRow(row);
    showChangesForRow(row);
}

void VQChangesPresenter::forgetChangesOfRemovedWatchers()
{
    VQWatchersWorker* worker = list();
    // A missing list is not an empty one: going on would pass no addresses and so keep no page's
    // texts.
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

void VQChangesPresenter::notifyChangesOfCycle()
{
    // The preference's 0 turns the notifications off.
    if (m_changedInCycle.isEmpty() || !m_changeNotification ||
        VQPreferences::getChangeNotificationsPref() == 0)
        return;
    QStringList changed;
    QStringList fresh;
    // Without the list both name lists stay empty, and notifyChanges() then sends nothing.
    if (VQWatchersWorker* worker = list()) {
        const std::lock_guard guard(worker->lock());
        for (const VQWatcherPtr& watcher : m_changedInCycle)
            (watcher->isNew() ? fresh : changed)
                << (watcher->title().isEmpty() ? watcher->url() : watcher->title());
    }
    m_changeNotification->notifyChanges(changed, fresh);
}

void VQChangesPresenter::showChangesOfCycle()
{
    VQWatchersWorker* worker = list();
    if (!worker || m_changedInCycle.isEmpty())
        return;
    qint32 row = -1;
    {
        // Rows are looked up now, as the list may have been sorted or shortened since the cycle.
        // The first in list order wins, not the first found: with rows A, B, C and changes found
        // in C and then A, row 0 is chosen.
        const std::lock_guard guard(worker->lock());
        for (qint32 i = 0; i < worker->watchersCount() && row < 0; ++i)
            if (m_changedInCycle.contains(worker->watcherAtIndex(i)))
                row = i;
    }
    // Every watcher that changed has been removed in the meantime.
    if (row < 0)
        return;
    if (QMainWindow* main = m_context.window ? m_context.window() : nullptr) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    if (m_context.selectRow)
        m_context.selectRow(row);
    showChangesForRow(row);
}

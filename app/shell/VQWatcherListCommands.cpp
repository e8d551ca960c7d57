// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherListCommands.h"

#include "engine/VQPreferences.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQAppController.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The row of the watcher, or -1; the caller holds the list's lock.
qint32 rowOf(const VQWatchersWorker& worker, const VQWatcherPtr& watcher)
{
    // Compares the watcher pointers, not their addresses or titles, so two watchers with equal
    // fields stay distinct.
    const qint32 count = worker.watchersCount();
    for (qint32 i = 0; i < count; ++i)
        if (worker.watcherAtIndex(i) == watcher)
            return i;
    return -1;
}

} // namespace

VQWatcherListCommand::VQWatcherListCommand(VQAppController* controller, const QString& text)
    : QUndoCommand(text), m_controller(controller)
{}

void VQWatcherListCommand::insertPlaced(const Placed& placed)
{
    VQWatchersWorker* worker = m_controller->watchersWorker();
    if (!worker)
        return;
    Placed ordered = placed;
    // Ascending order lets each row number count the watchers already put back above it. With B
    // and C taken from rows 1 and 2 of A B C D, inserting B at 1 and then C at 2 restores the
    // order; C first would give A D C and end as A B D C.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::lock_guard guard(worker->lock());
    // A watcher still in the list is not inserted twice, and a row past the current end is clamped
    // to the end, as when the list has become shorter since.
    for (const auto& [row, watcher] : ordered)
        if (rowOf(*worker, watcher) < 0)
            worker->insertWatcher(watcher, std::clamp(row, 0, worker->watchersCount()));
}

VQWatcherListCommand::Placed
VQWatcherListCommand::removeWatchers(const QList<VQWatcherPtr>& watchers)
{
    Placed removed;
    VQWatchersWorker* worker = m_controller->watchersWorker();
    if (!worker)
        return removed;
    // One lock covers both the lookup and the removal, so the recorded rows are still right when
    // they are used.
    const std::lock_guard guard(worker->lock());
    for (const VQWatcherPtr& watcher : watchers) {
        const qint32 row = rowOf(*worker, watcher);
        if (row >= 0)
            removed.append({row, watcher});
    }
    std::sort(removed.begin(), removed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Bottom up, so the smaller rows keep their numbers: for rows 1 and 3, removing 1 first would
    // turn row 3 into row 2.
    for (auto it = removed.crbegin(); it != removed.crend(); ++it)
        worker->removeWorkerAtIndex(it->first);
    return removed;
}

// The reload comes before the selection, so that the table knows the changed rows when the
// watchers are looked for. The commands call this after their lock guard has gone out of scope.
void VQWatcherListCommand::finish(const QList<VQWatcherPtr>& selected)
{
    m_controller->reloadData();
    m_controller->selectWatchers(selected);
    m_controller->updateDockStatus();
    m_controller->scheduleSave();
}

// The base class is initialized before m_watchers, so size() still sees the full list before it is
// moved from.
VQRemoveWatchersCommand::VQRemoveWatchersCommand(VQAppController* controller,
                                                 QList<VQWatcherPtr> watchers)
    : VQWatcherListCommand(controller,
                           watchers.size() == 1
                               ? QCoreApplication::translate("VQAppController", "Delete Watcher")
                               : QCoreApplication::translate("VQAppController", "Delete Watchers")),
      m_watchers(std::move(watchers))
{}

void VQRemoveWatchersCommand::redo()
{
    // Taken anew on each redo, so Undo restores the rows the watchers stood in at the latest
    // removal. Watchers no longer in the list are left out.
    m_removed = removeWatchers(m_watchers);
    m_controller->reloadData();
    // The row that took the first removed one's place is selected, as after a delete.
    if (!m_removed.isEmpty())
        m_controller->selectRow(m_removed.first().first);
    m_controller->updateDockStatus();
    m_controller->scheduleSave();
    // Their kept changes go with them; Undo gives back the watchers without them.
    m_controller->forgetChangesOfRemovedWatchers();
}

void VQRemoveWatchersCommand::undo()
{
    insertPlaced(m_removed);
    QList<VQWatcherPtr> restored;
    for (const auto& entry : m_removed)
        restored.append(entry.second);
    finish(restored);
}

// The watchers must already stand in the list at the given rows when the command is pushed, since
// QUndoStack::push calls redo at once and that first call inserts nothing.
VQAddWatchersCommand::VQAddWatchersCommand(VQAppController* controller, Placed added,
                                           const QString& text)
    : VQWatcherListCommand(controller, text), m_added(std::move(added))
{}

void VQAddWatchersCommand::redo()
{
    // The first time the watchers are in the list already.
    if (m_done) {
        m_done = false;
        return;
    }
    insertPlaced(m_added);
    QList<VQWatcherPtr> added;
    for (const auto& entry : m_added)
        added.append(entry.second);
    finish(added);
}

void VQAddWatchersCommand::undo()
{
    QList<VQWatcherPtr> added;
    for (const auto& entry : m_added)
        added.append(entry.second);
    // The rows answered here are dropped: a later redo uses those given to the constructor.
    removeWatchers(added);
    finish({});
}

VQMoveWatcherCommand::VQMoveWatcherCommand(VQAppController* controller, VQWatcherPtr watcher,
                                           qint32 from, qint32 to, const QString& text)
    : VQWatcherListCommand(controller, text), m_watcher(std::move(watcher)), m_from(from), m_to(to)
{}

void VQMoveWatcherCommand::redo()
{
    if (VQWatchersWorker* worker = m_controller->watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        // The row is looked up again, while m_to stays a drop position counted before the watcher
        // is taken out.
        const qint32 row = rowOf(*worker, m_watcher);
        if (row >= 0)
            worker->moveWatcherFromIndex(row, m_to);
    }
    finish({m_watcher});
}

// Finds the watcher where it stands now and returns it to row m_from. With m_from 2, a watcher at
// row 4 is dropped before row 2, but one at row 0 before row 3, because taking it out shifts the
// rows below it up by one.
void VQMoveWatcherCommand::undo()
{
    if (VQWatchersWorker* worker = m_controller->watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        const qint32 row = rowOf(*worker, m_watcher);
        // Back to row m_from: dropped before it when coming up, before the next when going down.
        if (row >= 0 && row != m_from)
            worker->moveWatcherFromIndex(row, row < m_from ? m_from + 1 : m_from);
    }
    finish({m_watcher});
}

VQEditWatcherCommand::VQEditWatcherCommand(VQAppController* controller, VQWatcherPtr watcher,
                                           Fields before, Fields after)
    : VQWatcherListCommand(controller,
                           QCoreApplication::translate("VQAppController", "Edit Watcher")),
      m_watcher(std::move(watcher)), m_before(std::move(before)), m_after(std::move(after))
{}

void VQEditWatcherCommand::redo()
{
    // The first time the sheet has written the fields already.
    if (m_done) {
        m_done = false;
        return;
    }
    apply(m_after);
}

void VQEditWatcherCommand::undo()
{
    apply(m_before);
}

// Writes one set of fields into the shared watcher itself, so no row is needed. When the list is
// gone nothing is written, though finish still runs.
void VQEditWatcherCommand::apply(const Fields& fields)
{
    if (VQWatchersWorker* worker = m_controller->watchersWorker()) {
        const std::lock_guard guard(worker->lock());
        m_watcher->setUrl(fields.url);
        m_watcher->setTitle(fields.title);
        // Unchanged settings are left alone, so an edit of the title or address does not note a
        // new content basis. The basis is noted while the old settings are still in place, so keep
        // it ahead of setSettings.
        if (m_watcher->settings() != fields.settings) {
            m_watcher->noteContentBasis(VQPreferences::getCheckingMechanismPref());
            m_watcher->setSettings(fields.settings);
        }
    }
    finish({m_watcher});
}

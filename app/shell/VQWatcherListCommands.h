// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

#include <utility>

class VQAppController;

// The changes of the watcher list that Undo takes back: removing watchers, adding them,
// moving one, and editing one's address and title. Each finds its watchers by identity (the
// list holds shared watchers), so what happened to them in between, checks included, stays
// with them. All run on the UI thread and take the list's lock themselves.
class VQWatcherListCommand : public QUndoCommand
{
public:
    // Watchers with the rows they stand in.
    using Placed = QList<std::pair<qint32, VQWatcherPtr>>;

protected:
    VQWatcherListCommand(VQAppController* controller, const QString& text);
    // Inserts the watchers at their rows, top down (a row past the end means the end).
    void insertPlaced(const Placed& placed);
    // Removes the watchers still in the list; answers them with the rows they stood in.
    Placed removeWatchers(const QList<VQWatcherPtr>& watchers);
    // The table, badge and saved file follow the change; these watchers get selected.
    void finish(const QList<VQWatcherPtr>& selected);

    VQAppController* m_controller;
};

// Deletes watchers; several are one step.
class VQRemoveWatchersCommand : public VQWatcherListCommand
{
public:
    VQRemoveWatchersCommand(VQAppController* controller, QList<VQWatcherPtr> watchers);
    void redo() override;
    void undo() override;

private:
    QList<VQWatcherPtr> m_watchers;
    Placed m_removed;
};

// Watchers that were just added (a drop, the service, a new watcher, an import): the list
// holds them already when the command is made.
class VQAddWatchersCommand : public VQWatcherListCommand
{
public:
    VQAddWatchersCommand(VQAppController* controller, Placed added, const QString& text);
    void redo() override;
    void undo() override;
    const Placed& added() const { return m_added; }

private:
    Placed m_added;
    bool m_done = true;
};

// Moves one watcher so that it is dropped before row `to` (the list's move rule).
class VQMoveWatcherCommand : public VQWatcherListCommand
{
public:
    VQMoveWatcherCommand(VQAppController* controller, VQWatcherPtr watcher, qint32 from, qint32 to,
                         const QString& text);
    void redo() override;
    void undo() override;

private:
    VQWatcherPtr m_watcher;
    qint32 m_from;
    qint32 m_to;
};

// An edit through the sheet, which has already written the new address and title.
class VQEditWatcherCommand : public VQWatcherListCommand
{
public:
    struct Fields
    {
        QString url;
        QString title;
        VQWatcherSettings settings = {};
        bool operator==(const Fields&) const = default;
    };
    VQEditWatcherCommand(VQAppController* controller, VQWatcherPtr watcher, Fields before,
                         Fields after);
    void redo() override;
    void undo() override;

private:
    void apply(const Fields& fields);

    VQWatcherPtr m_watcher;
    Fields m_before;
    Fields m_after;
    bool m_done = true;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMainWindow;
class VQChangeNotification;
class VQShowChangesWindow;
class VQWatchersWorker;

// What changed: the Show Changes window of a watcher (with "Ignore Changes Like This"), the
// desktop notification after a cycle that found changes and what its buttons do, and the kept
// texts of pages no longer in the list. UI thread.
class VQChangesPresenter : public QObject
{
    Q_OBJECT

public:
    // What the presenter needs of the window.
    struct Context
    {
        // The list; null once it is gone.
        std::function<VQWatchersWorker*()> list;
        std::function<QMainWindow*()> window;
        // Selects the table's row.
        std::function<void(int row)> selectRow;
        // The main window forward.
        std::function<void()> activateWindow;
        std::function<void(const QString& text)> showStatus;
    };

    explicit VQChangesPresenter(Context context, QObject* parent = nullptr);

    // What the notification's Open does: every updated page to the browser.
    void setOpenUpdatedPages(std::function<void()> open) { m_openUpdatedPages = std::move(open); }
    // Shows the kept changes of the watcher at row.
    void showChangesForRow(qint32 row);
    // The window forward with the watcher of this address selected and its changes shown;
    // the window alone when no watcher has it.
    void showChangesOfPage(const QString& url);
    // The Show Changes window once it was opened, else null.
    VQShowChangesWindow* showChangesWindow() const;
    VQChangeNotification* changeNotification() const { return m_changeNotification; }
    // Drops the kept texts of pages no longer in the list.
    void forgetChangesOfRemovedWatchers();

    // A cycle started; it found this watcher changed; the desktop hears of what it found.
    void cycleStarted();
    void watcherChanged(const VQWatcherPtr& watcher);
    void notifyChangesOfCycle();

private:
    // The notification's "Show Changes": the main window comes forward with the first page
    // that changed in the last cycle selected, and its changes beside it.
    void showChangesOfCycle();
    VQWatchersWorker* list() const;
    void status(const QString& text);

    Context m_context;
    std::function<void()> m_openUpdatedPages;
    QPointer<VQShowChangesWindow> m_showChangesWindow;
    VQChangeNotification* m_changeNotification = nullptr;
    // The watchers found changed in the running or last cycle, in the order found.
    QList<VQWatcherPtr> m_changedInCycle;
};

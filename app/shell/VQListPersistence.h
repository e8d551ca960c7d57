// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <thread>

class QFileSystemWatcher;
class QTimer;
class VQWatchersWorker;

// Keeps the watcher list's file in step with the list in memory: a save soon after a change
// (at most once every few seconds, written on a thread of its own), a merge of what another
// process saved to the file (the application folder is watched, since the file is replaced
// rather than written in place), and at the end one last save, or the list set aside beside
// the file when another program holds its lock.
//
// Threads: everything here runs on the UI thread but the writing and reading of the file, one
// at a time on the save thread; the list takes its own lock for them (VQWatchersWorker). What
// they bring from the file is applied to the list on the UI thread (applyUpdate()), so the
// list announces its changes there. The flags are used on the UI thread only.
class VQListPersistence : public QObject
{
    Q_OBJECT

public:
    // How long the end waits for another program's lock on the list file.
    static constexpr int endLockWaitMs = 1500;

    // The list must outlive the persistence, or its end().
    explicit VQListPersistence(VQWatchersWorker& list, QObject* parent = nullptr);
    // Waits for a save or merge in progress.
    ~VQListPersistence() override;

    // Saves the list soon, at most once every few seconds; call after every change of the
    // list or of watchers' status, address or title. Nothing after end().
    void scheduleSave();
    // Saves the list now (a pending scheduled save is dropped). Answers the save's result;
    // false after end().
    bool saveNow();
    // How long scheduleSave() waits at most, in milliseconds (default 2000).
    void setSaveDelay(int milliseconds);
    // Whether the list is taking in what its file holds (its announcements then come from
    // the file, not from this run).
    bool isTakingInFile() const { return m_takingIn; }
    // Makes a save waiting for another program's lock end soon (the application ends next).
    void shortenLockWait();
    // Stops the timers, waits for the save or merge in progress, then saves the list a last
    // time or sets it aside (listSetAside()). The list is no longer used afterwards; later
    // calls do nothing.
    void end();

Q_SIGNALS:
    // A save ended (ok: the file holds the list).
    void saved(bool ok);
    // What another process saved to the list file was looked at; changed: the list in memory
    // took something from it.
    void merged(bool changed);
    // The last save could not be made (why); the list was written to path.
    void listSetAside(const QString& path, const QString& why);

private:
    // The debounced save, written on the save thread.
    void saveInBackground();
    // One round of it: written unless another writer replaced the file, whose list is then
    // taken in on the UI thread before the next round.
    void writeInBackground();
    static constexpr int saveRounds = 20;
    // Merges in what another process saved to the list file, on the save thread; the folder
    // watcher calls it (debounced) whenever something in the application folder changes.
    void mergeInBackground();

    VQWatchersWorker& m_list;
    QTimer* m_saveTimer = nullptr;
    // Watches the application folder for other writers of the list; m_mergeTimer gathers a
    // burst of changes into one merge.
    QFileSystemWatcher* m_folderWatcher = nullptr;
    QTimer* m_mergeTimer = nullptr;
    // The background save or merge.
    std::thread m_saveThread;
    bool m_saving = false;
    int m_saveRound = 0;
    bool m_saveAgain = false;
    bool m_ended = false;
    bool m_takingIn = false;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQLastChecks.h"
#include "engine/VQWatcher.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <optional>

class QLockFile;
class VQWatchersWorker;

// The file store of one watcher list: the file "Watchers" in the application folder, the
// later last checks kept beside it (VQLastChecks), the lock file "Watchers.lock", the stamps
// that tell whether another writer replaced them, and the files set aside (an unreadable
// list, a partly read one, this run's list when it cannot be saved).
//
// Lock discipline: the file operations (load(), save(), saveIfChanged(), mergeFromDisk(),
// saveOrSetAside(), hasUnsavedChanges(), lastSaveError()) are serialised in the process by
// one save mutex, and across processes by the lock file, held from reading the file to
// replacing it. They take the list's lock themselves, only long enough to copy, compare or
// merge the list, so callers must not hold it.
class VQWatcherListFile
{
public:
    // How the list treats the file.
    enum class Mode
    {
        // Loads at construction, saves at destruction; an unreadable file is moved aside.
        ReadWrite,
        // Loads only: nothing is written, moved or saved (for printing the list).
        ReadOnly,
        // As ReadWrite, but saves only when asked (save(), saveIfChanged()), never at
        // destruction: a command's exit status then says what its one save did.
        ExplicitSave,
    };

    // What the load found.
    enum class LoadResult
    {
        NoFile,     // no "Watchers" file: the list starts empty
        Loaded,     // every record was read
        PartlyRead, // some records or fields could not be read and were skipped (logged)
        Unreadable, // the file is not a watcher list (logged; moved aside in ReadWrite mode)
    };

    // What saveOrSetAside() did.
    enum class FinalSave
    {
        Saved,    // the file holds the list (or already did)
        SetAside, // the file could not be saved; the list went to a dated file beside it
        Failed,   // neither could be written (logged)
    };

    // Identity of the file at a path: changes whenever another writer replaces it.
    struct FileStamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 timeNs = 0;
        quint64 id = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    static constexpr int defaultLockWaitMs = 5000;

    // What the list has to take in of what another writer saved: prepared on any thread
    // without touching the list, applied by VQWatchersWorker::applyUpdate() on the list's
    // thread. Empty when there is nothing to take in.
    struct Update
    {
        bool isEmpty() const { return !pending; }

        bool pending = false;
        // The list when the update was prepared, and as it is to become.
        QList<VQWatcher> mine;
        QList<VQWatcher> merged;
        // What the file held, when it was written and its stamp: the base of the next merge.
        QList<VQWatcher> theirs;
        QDateTime theirsTime;
        FileStamp stamp;
        // Which base the merge grew from; an update from an older one only changes the list.
        quint64 baseGeneration = 0;
    };

    VQWatcherListFile(VQWatchersWorker& list, Mode mode);
    VQWatcherListFile(const VQWatcherListFile&) = delete;
    VQWatcherListFile& operator=(const VQWatcherListFile&) = delete;

    Mode mode() const { return m_mode; }

    // Replaces the list with the file's (and the later last checks kept beside it). An
    // unreadable file is moved aside (not in ReadOnly mode); a partly read one is copied aside.
    void load();
    // Reads the file when another writer replaced it and merges it with a copy of the list;
    // the list itself is left as it is. Any thread.
    Update prepareMerge();
    // What saveUnlessChanged() writes: the list, as save() does, or what differs from the
    // file, as saveIfChanged() does.
    enum class Write
    {
        List,
        Differences,
    };
    // Writes as VQWatchersWorker::save() or saveIfChanged() does, unless another writer
    // replaced the file since it was last read or written: then nothing is written, *update
    // holds what the list has to take in first, and the answer is false. Any thread.
    bool saveUnlessChanged(Update* update, Write what = Write::List);
    // The list took the update in: the file's list becomes the base of the next merge.
    void recordApplied(const Update& update);
    // See VQWatchersWorker for each of these.
    bool saveIfChanged();
    FinalSave saveOrSetAside(QString* asidePath, QString* why);
    bool hasUnsavedChanges() const;
    QString lastSaveError() const;
    // Whether saveOrSetAside() wrote the list beside the file: nothing more is saved then.
    bool setAside() const { return m_setAside; }

    // Thread-safe; a wait in progress ends at the new bound.
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    LoadResult loadResult() const { return m_loadResult; }
    QString unreadableReason() const { return m_unreadableReason; }
    QString unreadableMovedTo() const { return m_unreadableMovedTo; }

    static QByteArray archiveWatchers(const QList<VQWatcher>& watchers);
    static bool unarchiveWatchers(const QByteArray& data, QList<VQWatcherPtr>* watchers,
                                  QString* error, int* skipped);

    static QString fileName() { return QStringLiteral("Watchers"); }
    static QString lockFileName() { return QStringLiteral("Watchers.lock"); }

private:
    // The list as save() writes it, and when it was taken.
    struct Snapshot
    {
        QList<VQWatcher> watchers;
        QDateTime taken;
    };

    // --- The steps of save(); the caller holds the save mutex and the lock file. ---

    // Takes in what the file and the kept last checks hold that the list does not, keeps the
    // page texts within their budget, and copies the list.
    Snapshot takeSnapshot();
    // The archive of the snapshot, or an invalid value with the reason in *why when the
    // reader would refuse it.
    static QVariant encode(const Snapshot& snapshot, QString* why);
    // Replaces the file with the archive atomically: XML, else binary. Answers why not.
    static bool writeAtomically(const QString& path, const QVariant& tree, QString* why);
    // Records what the file now holds, so later saves and merges start from it.
    void recordSaved(Snapshot snapshot, const QString& path);

    // Logs a failed save, keeps why for lastSaveError() and answers false.
    bool refuse(const QString& path, const QString& why);
    // Reads the file and merges it with a copy of the list; the caller holds the save mutex
    // and the lock file. Empty when the list needs nothing of it.
    Update readAndMergeLocked(const QString& path);
    // Moves an unreadable file aside and answers where to; empty (and saves blocked) when it
    // cannot be moved.
    QString moveAside(const QString& path, const QString& problem);
    bool differsFromSaved() const;
    // What differs from the file: nothing, only watchers' last checks, or more. The caller
    // holds the save mutex.
    enum class Unsaved
    {
        Nothing,
        ChecksOnly,
        List,
    };
    Unsaved unsavedChangesLocked() const;
    // Saves what differs when the list file need not be written: answers whether the files
    // hold the list, or nothing when the whole list is to be saved.
    std::optional<bool> saveWithoutList();
    // Writes the watchers' last checks that the list file does not hold beside it
    // (VQLastChecks), under the lock file, taking in another run's later ones; false when the
    // list file or the list changed meanwhile, or the write failed. The caller holds the save
    // mutex. *lockRefusal says why when the lock file could not be taken.
    bool saveChecksLocked(QString* lockRefusal);
    // Takes the lock file within the wait; else false, and why in *why (when given).
    bool takeLockFile(QLockFile& lockFile, QString* why) const;

    VQWatchersWorker& m_list;
    const Mode m_mode;

    // What the file held when last read or written (base of the merge, and what
    // saveIfChanged() compares with); guarded by the save mutex. QStrings share their data, so
    // this costs little memory until fields change.
    struct SavedState
    {
        bool known = false;
        QList<VQWatcher> watchers;
        FileStamp stamp;
    };
    SavedState m_saved;
    // Counts the changes of m_saved (by setSaved()); guarded by the save mutex.
    quint64 m_savedGeneration = 0;
    void setSaved(SavedState saved);
    QString m_lastSaveError; // guarded by the save mutex
    // The file of last checks as last read or written here, and its entries; guarded by the
    // save mutex.
    FileStamp m_lastChecksStamp;
    VQLastChecks::Entries m_writtenChecks;

    std::atomic<int> m_lockWaitMs{defaultLockWaitMs};
    // Set once the list was written beside the file by saveOrSetAside().
    bool m_setAside = false;
    // Set when an unreadable file could not be moved aside: save() must not replace it.
    bool m_saveBlocked = false;
    LoadResult m_loadResult = LoadResult::NoFile;
    QString m_unreadableReason;
    QString m_unreadableMovedTo;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddressLines.h"
#include "engine/VQLastChecks.h"
#include "engine/VQWatcher.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>

class QLockFile;

// The user's ordered list of watchers and its file "Watchers" in the application folder.
// Index = table row = check order.
//
// Lock discipline: one mutex, lock(), guards the list and every watcher's fields. Hold it
// around every list operation below and around every read or write of a watcher's fields,
// from any thread; never hold it while fetching. The exceptions are construction, save(),
// saveIfChanged(), mergeFromDisk(), hasUnsavedChanges() and destruction: they take the lock
// themselves (only long enough to copy, compare or merge the list), so callers must not hold
// it then. Those file operations are serialised among themselves in the process by a save
// mutex, and across processes by the lock file "Watchers.lock" beside the list (QLockFile),
// which they hold from reading the file to replacing it. A file operation waits for another
// holder of the lock file once, a few seconds at most (setLockWait()), and then gives up,
// naming the holder in lastSaveError().
//
// Other processes may write the list file too. Before writing, the worker looks whether the
// file changed since it last read or wrote it; if so it reads it and merges it three ways into
// the list (see VQWatcherListMerge), so nothing another writer saved is lost.
//
// Watchers are shared: a caller that keeps a VQWatcherPtr keeps the watcher valid after it
// leaves the list.
class VQWatchersWorker
{
public:
    // How the worker treats the file.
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

    // What the load at construction found.
    enum class LoadResult
    {
        NoFile,     // no "Watchers" file: the list starts empty
        Loaded,     // every record was read
        PartlyRead, // some records or fields could not be read and were skipped (logged)
        Unreadable, // the file is not a watcher list (logged; moved aside in ReadWrite mode)
    };

    // Loads the list from the file (with the later last checks kept beside it), then puts the
    // default watcher into an empty list.
    // Makes this worker the shared one.
    explicit VQWatchersWorker(Mode mode = Mode::ReadWrite);
    // Saves the list (ReadWrite mode) unless the file already holds it, or writes it beside
    // the file when it cannot be saved (see saveOrSetAside()). Nothing may hold lock() or use
    // the worker any more.
    ~VQWatchersWorker();
    VQWatchersWorker(const VQWatchersWorker&) = delete;
    VQWatchersWorker& operator=(const VQWatchersWorker&) = delete;

    // The worker made last (it stays the shared one until it is destroyed); constructs one
    // kept until the process ends when there is none.
    static VQWatchersWorker* sharedInstance();

    // Guards the list and the watchers' fields; see the lock discipline above.
    std::mutex& lock() const { return m_lock; }

    // --- List operations: the caller holds lock(). ---

    qint32 watchersCount() const;
    // The watcher at index, or null when the index is outside 0 to count - 1.
    VQWatcherPtr watcherAtIndex(qint32 index) const;
    // Appends a new watcher with empty address and title.
    void createNewWatcher();
    // Removes the watcher at index; the later ones move up. Outside the range: nothing.
    void removeWorkerAtIndex(qint32 index);
    // Inserts before the watcher at index (at the end when index equals count). A null
    // watcher or an index outside 0 to count is ignored.
    void insertWatcher(VQWatcherPtr watcher, qint32 index);
    // Moves the watcher at from so that it is dropped before the row at to (to may equal
    // count): it ends at to - 1 when moving down, at to when moving up. Indices outside
    // the list are ignored.
    void moveWatcherFromIndex(qint32 from, qint32 to);
    // Every line of text that holds a web address becomes a watcher (see VQAddressLines: the
    // first http or https address in the line, the whole line as title), inserted at index,
    // line by line, so the last line ends at index. Every other line (but blank ones) is
    // counted in *refused with its reason. Answers how many watchers were added. Index outside
    // 0 to count: nothing. Text that would add more than VQListLimits' maxWatchersPerRequest,
    // or take the list beyond maxWatchersPerList, adds nothing: the answer is 0 and *refusal
    // (when given) says why.
    int insertWatchersFromText(const QString& text, qint32 index, QString* refusal = nullptr,
                               VQAddressLines::Refused* refused = nullptr);
    // The same at the top of the list (the system service's rule).
    int addWatchersFromServiceText(const QString& text, QString* refusal = nullptr,
                                   VQAddressLines::Refused* refused = nullptr)
    {
        return insertWatchersFromText(text, 0, refusal, refused);
    }
    // The refusal of a text longer than one request may hand over (what
    // insertWatchersFromText() refuses before any line of it is read).
    static QString textTooLargeRefusal();
    // Records that the watcher was just changed here, so that a merge with another writer's
    // change of the same field knows which came later. Watchers changed without this count as
    // changed when the merge runs.
    void noteChanged(const VQWatcherPtr& watcher);

    // --- File ---

    // Writes the list to "Watchers" atomically, created 0600, after merging in what another
    // process wrote meanwhile and the later last checks kept beside it (whose file it then
    // removes). Takes lock() just to copy or merge the list, so the caller must
    // not hold it. The file is XML; when XML would be larger than the reader accepts it is
    // binary (which does not escape); when that too is beyond the reader's limits the save is
    // refused. A failed or refused save leaves the previous file, logs one line and answers
    // false. ReadOnly workers write nothing and answer false.
    bool save();
    // Merges in what another process wrote, when the file changed since this worker last read
    // or wrote it. An unreadable file found then is moved aside (never merged). Answers whether
    // the list in memory changed; it is not saved here. ReadOnly workers answer false.
    bool mergeFromDisk();
    // Why the last save() failed or was refused (empty after a successful one).
    QString lastSaveError() const;
    // Saves only when the list differs from what the file was last seen to hold: the list
    // read at construction or written by the last successful save(), compared field by field,
    // and the file still the one then seen (same size and time). When only watchers' last
    // checks differ they go to the small file of last checks beside the list (VQLastChecks)
    // and the list file is left as it is. Answers true when the files hold the list
    // afterwards; ReadOnly workers answer false.
    bool saveIfChanged();
    // How long a file operation waits for another holder of the lock file; thread-safe, and a
    // wait in progress ends at the new bound.
    static constexpr int defaultLockWaitMs = 5000;
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }
    // What saveOrSetAside() did.
    enum class FinalSave
    {
        Saved,    // the file holds the list (or already did)
        SetAside, // the file could not be saved; the list went to a dated file beside it
        Failed,   // neither could be written (logged)
    };
    // Saves as saveIfChanged() does. When that fails (the lock file held by another program,
    // a file that cannot be replaced), writes the list to a new dated file beside the list
    // ("Watchers.unsaved-<UTC time>", 0600), so that nothing of this run is lost, logs where,
    // and answers its path in *asidePath and why the save failed in *why. After that the
    // worker saves nothing more at destruction. ReadOnly workers answer Failed.
    FinalSave saveOrSetAside(QString* asidePath = nullptr, QString* why = nullptr);
    // Whether the list or a watcher's fields differ from what the file was last seen to hold,
    // or the file is not known to hold it. Takes lock() itself.
    bool hasUnsavedChanges() const;
    // What the construction found in the file.
    LoadResult loadResult() const { return m_loadResult; }
    // After an Unreadable load: why the file could not be read, and where it was moved (empty
    // when it could not be moved and stays where it was, never to be overwritten).
    QString unreadableReason() const { return m_unreadableReason; }
    QString unreadableMovedTo() const { return m_unreadableMovedTo; }

    // The archive form of a list: "MR_watchersArray" with the watcher records and
    // "VQ_version" 100, as XML keyed archive bytes.
    static QByteArray archiveWatchers(const QList<VQWatcher>& watchers);
    // Reads a list from keyed archive bytes (XML or binary). Records that are not watchers
    // and fields of the wrong type are skipped; *skipped (when given) tells how many.
    // Answers false with a description in *error when the data is no watcher list.
    static bool unarchiveWatchers(const QByteArray& data, QList<VQWatcherPtr>* watchers,
                                  QString* error, int* skipped = nullptr);

    // The name of the lock file beside the list.
    static QString lockFileName() { return QStringLiteral("Watchers.lock"); }
    static QString defaultWatcherURL() { return QStringLiteral("http://www.apple.com/hotnews/"); }
    static QString defaultWatcherTitle() { return QStringLiteral("Apple Hotnews"); }
    static QString fileName() { return QStringLiteral("Watchers"); }

    // Identity of the file at a path: changes whenever another writer replaces it.
    struct FileStamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 timeNs = 0;
        quint64 id = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

private:
    void load();
    // The list with every watcher given an identifier; the caller holds lock().
    QList<VQWatcher> snapshotLocked();
    // Reads the file and merges it in; the caller holds the save mutex and the lock file.
    bool mergeFileLocked(const QString& path);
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
    // Writes the watchers' last checks that the list file does not hold beside it
    // (VQLastChecks), under the lock file, taking in another run's later ones; false when the
    // list file or the list changed meanwhile, or the write failed. The caller holds the save
    // mutex.
    // *lockRefusal says why when the lock file could not be taken.
    bool saveChecksLocked(QString* lockRefusal);
    // Takes the lock file within the wait; else false, and why in *why (when given).
    bool takeLockFile(QLockFile& lockFile, QString* why) const;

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
    QString m_lastSaveError; // guarded by the save mutex
    // The file of last checks as last read or written here, and its entries; guarded by the
    // save mutex.
    FileStamp m_lastChecksStamp;
    VQLastChecks::Entries m_writtenChecks;
    // When watchers (by identifier) were changed here since the last save; guarded by lock().
    QHash<QString, QDateTime> m_changeTimes;

    mutable std::mutex m_lock;
    QList<VQWatcherPtr> m_watchersArray;
    Mode m_mode;
    std::atomic<int> m_lockWaitMs{defaultLockWaitMs};
    // Set once the list was written beside the file by saveOrSetAside().
    bool m_setAside = false;
    // Set when an unreadable file could not be moved aside: save() must not replace it.
    bool m_saveBlocked = false;
    LoadResult m_loadResult = LoadResult::NoFile;
    QString m_unreadableReason;
    QString m_unreadableMovedTo;
};

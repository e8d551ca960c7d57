// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQAddResult.h"
#include "engine/VQAddressLines.h"
#include "engine/VQWatcher.h"
#include "engine/VQWatcherListFile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <mutex>

// The user's ordered list of watchers. Index = table row = check order. Its file "Watchers" in
// the application folder is kept by its file store (VQWatcherListFile); the file operations
// below hand over to it.
//
// Lock discipline: one mutex, lock(), guards the list and every watcher's fields. Hold it
// around every list operation below and around every read or write of a watcher's fields,
// from any thread; never hold it while fetching. The exceptions are construction, the changes
// that announce themselves, applyUpdate(), the file operations and destruction: they take the
// lock themselves (the file operations only long enough to copy, compare or merge the list),
// so callers must not hold it then. The file operations are serialised among themselves in the
// process, and across processes by the lock file "Watchers.lock" beside the list (QLockFile), which
// they hold from reading the file to replacing it. A file operation waits for another holder of the
// lock file once, a few seconds at most (setLockWait()), and then gives up, naming the holder in
// lastSaveError().
//
// Other processes may write the list file too. Before writing, the file store looks whether
// the file changed since it last read or wrote it; if so it reads it and merges it three ways
// into the list (see VQWatcherListMerge), so nothing another writer saved is lost.
//
// Watchers are shared: a caller that keeps a VQWatcherPtr keeps the watcher valid after it
// leaves the list.
//
// Announcing: the operations under "Changes that announce themselves" tell what they change
// by the signals below, so that the table, the badge and the saving follow the list without
// being told. Each signal is emitted on the thread that made the change, never while lock()
// is held: a slot may take the lock to read the list. The "about to" signals come before the
// list changes, the others after. The list changes its rows on one thread, the one it lives
// on (the window's); off it, a merge or save prepares its Update, which that thread applies
// (applyUpdate()). The older list operations for callers holding the lock announce nothing.
class VQWatchersWorker : public QObject
{
    Q_OBJECT

public:
    using Mode = VQWatcherListFile::Mode;
    using LoadResult = VQWatcherListFile::LoadResult;
    using FinalSave = VQWatcherListFile::FinalSave;
    using FileStamp = VQWatcherListFile::FileStamp;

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
    // As addWatchersFromText(), for a caller that holds lock(): answers how many watchers
    // were added, why nothing was in *refusal and the lines not taken in *refused.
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

    // --- Changes that announce themselves: each takes lock() itself. ---

    // Every line of text that holds a web address becomes a watcher (see VQAddressLines: the
    // first http or https address in the line, the whole line as title), inserted at index,
    // line by line, so the last line ends at index. Every other line (but blank ones) is
    // counted in the result's refused with its reason. Index outside 0 to count: nothing.
    // Text that would add more than VQListLimits' maxWatchersPerRequest, or take the list
    // beyond maxWatchersPerList, adds nothing, and the result's refusal says why.
    VQAddResult addWatchersFromText(const QString& text, qint32 index);
    // The same at the top of the list (the system service's and the command line's rule).
    VQAddResult addWatchersAtTop(const QString& text) { return addWatchersFromText(text, 0); }
    // Inserts the watchers, in order, before the one at index (at the end when index equals
    // count); those without an identifier get one. Null watchers, or an index outside 0 to
    // count: nothing.
    void insertWatchers(const QList<VQWatcherPtr>& watchers, qint32 index);
    // Appends a new watcher with empty address and title and answers it.
    VQWatcherPtr appendNewWatcher();
    // Removes count watchers from first on; a range not wholly in the list: nothing.
    void removeWatchers(qint32 first, qint32 count = 1);
    // Moves as moveWatcherFromIndex() does; a move that changes nothing announces nothing.
    void moveWatcher(qint32 from, qint32 to);
    // Changes the watcher's fields under the lock, notes the change (noteChanged()) and
    // announces it. A watcher not in the list is changed but not announced.
    void changeWatcher(const VQWatcherPtr& watcher, const std::function<void(VQWatcher&)>& edit);
    // Announces a change of the watcher's fields made under the lock elsewhere (a check).
    void announceChanged(const VQWatcherPtr& watcher);

    // --- Taking in what another writer saved, prepared on any thread. ---

    using Update = VQWatcherListFile::Update;
    // Reads the file if another writer replaced it and merges it with a copy of the list,
    // leaving the list itself as it is; for applyUpdate() on the list's thread. Any thread.
    Update prepareMerge() { return m_file.prepareMerge(); }
    // Saves as save() does (Write::Differences: as saveIfChanged() does), unless another
    // writer replaced the file since it was last read or written: then nothing is written,
    // *update is what the list has to take in first (applyUpdate(), then save again) and the
    // answer is false. Any thread; changes no row (it may take in the later last checks
    // another run kept beside the list, under the lock, as every save does).
    using Write = VQWatcherListFile::Write;
    bool saveUnlessChanged(Update* update, Write what = Write::List)
    {
        return m_file.saveUnlessChanged(update, what);
    }
    // Brings the list to the update, keeping what changed here since it was prepared, and
    // announces each row inserted, removed, moved or changed. Answers whether the list
    // changed. On the list's thread; the caller must not hold lock().
    bool applyUpdate(const Update& update);

    // --- File: each takes lock() itself, so the caller must not hold it. ---

    // Writes the list to "Watchers" atomically, created 0600, after merging in what another
    // process wrote meanwhile and the later last checks kept beside it (whose file it then
    // removes). The file is XML; when XML would be larger than the reader accepts it is
    // binary (which does not escape); when that too is beyond the reader's limits the save is
    // refused. A failed or refused save leaves the previous file, logs one line and answers
    // false. ReadOnly workers write nothing and answer false.
    // Takes in what another writer saved as applyUpdate() does, on the calling thread.
    bool save();
    // Merges in what another process wrote, when the file changed since this worker last read
    // or wrote it. An unreadable file found then is moved aside (never merged). Answers whether
    // the list in memory changed; it is not saved here. ReadOnly workers answer false.
    // The changes are announced on the calling thread.
    bool mergeFromDisk() { return applyUpdate(m_file.prepareMerge()); }
    // Why the last save() failed or was refused (empty after a successful one).
    QString lastSaveError() const { return m_file.lastSaveError(); }
    // Saves only when the list differs from what the file was last seen to hold: the list
    // read at construction or written by the last successful save(), compared field by field,
    // and the file still the one then seen (same size and time). When only watchers' last
    // checks differ they go to the small file of last checks beside the list (VQLastChecks)
    // and the list file is left as it is. Answers true when the files hold the list
    // afterwards; ReadOnly workers answer false.
    bool saveIfChanged() { return m_file.saveIfChanged(); }
    // How long a file operation waits for another holder of the lock file; thread-safe, and a
    // wait in progress ends at the new bound.
    static constexpr int defaultLockWaitMs = VQWatcherListFile::defaultLockWaitMs;
    void setLockWait(int milliseconds) { m_file.setLockWait(milliseconds); }
    // Saves as saveIfChanged() does. When that fails (the lock file held by another program,
    // a file that cannot be replaced), writes the list to a new dated file beside the list
    // ("Watchers.unsaved-<UTC time>", 0600), so that nothing of this run is lost, logs where,
    // and answers its path in *asidePath and why the save failed in *why. After that the
    // worker saves nothing more at destruction. ReadOnly workers answer Failed.
    FinalSave saveOrSetAside(QString* asidePath = nullptr, QString* why = nullptr)
    {
        return m_file.saveOrSetAside(asidePath, why);
    }
    // Whether the list or a watcher's fields differ from what the file was last seen to hold,
    // or the file is not known to hold it.
    bool hasUnsavedChanges() const { return m_file.hasUnsavedChanges(); }
    // What the construction found in the file.
    LoadResult loadResult() const { return m_file.loadResult(); }
    // After an Unreadable load: why the file could not be read, and where it was moved (empty
    // when it could not be moved and stays where it was, never to be overwritten).
    QString unreadableReason() const { return m_file.unreadableReason(); }
    QString unreadableMovedTo() const { return m_file.unreadableMovedTo(); }

    // The archive form of a list: "MR_watchersArray" with the watcher records and
    // "VQ_version" 100, as XML keyed archive bytes.
    static QByteArray archiveWatchers(const QList<VQWatcher>& watchers)
    {
        return VQWatcherListFile::archiveWatchers(watchers);
    }
    // Reads a list from keyed archive bytes (XML or binary). Records that are not watchers
    // and fields of the wrong type are skipped; *skipped (when given) tells how many.
    // Answers false with a description in *error when the data is no watcher list.
    static bool unarchiveWatchers(const QByteArray& data, QList<VQWatcherPtr>* watchers,
                                  QString* error, int* skipped = nullptr)
    {
        return VQWatcherListFile::unarchiveWatchers(data, watchers, error, skipped);
    }

    // The name of the lock file beside the list.
    static QString lockFileName() { return VQWatcherListFile::lockFileName(); }
    static QString defaultWatcherURL() { return QStringLiteral("http://www.apple.com/hotnews/"); }
    static QString defaultWatcherTitle() { return QStringLiteral("Apple Hotnews"); }
    static QString fileName() { return VQWatcherListFile::fileName(); }

Q_SIGNALS:
    void watchersAboutToBeInserted(int first, int count);
    void watchersInserted(int first, int count);
    void watchersAboutToBeRemoved(int first, int count);
    void watchersRemoved(int first, int count);
    // As moveWatcherFromIndex() counts: the watcher at from goes before the row at to.
    void watcherAboutToBeMoved(int from, int to);
    void watcherMoved(int from, int to);
    void watcherChanged(int row);

private:
    // The file store reads, replaces and merges the list under its lock.
    friend class VQWatcherListFile;

    // The list with every watcher given an identifier; the caller holds lock().
    QList<VQWatcher> snapshotLocked();
    // Adds the watchers of text at index; the caller holds lock().
    VQAddResult insertFromTextLocked(const QString& text, qint32 index);
    // The watchers text would add at index, not yet in the list; the caller holds lock().
    VQAddResult watchersFromTextLocked(const QString& text, qint32 index) const;
    // Puts the watchers before index (0 to count); the caller holds lock().
    void insertLocked(const QList<VQWatcherPtr>& watchers, qint32 index);
    // Each of these changes the rows and announces it; the caller checked the rows given.
    void insertAnnounced(const QList<VQWatcherPtr>& watchers, qint32 index);
    void removeAnnounced(qint32 first, const QList<VQWatcherPtr>& run);
    void moveAnnounced(const VQWatcherPtr& moving, qint32 from, qint32 to);
    // Brings the rows to the order of target (whose watchers are in the list or new),
    // announcing each step. Answers whether a row changed.
    bool arrangeAs(const QList<VQWatcherPtr>& target);
    // The row of the watcher, or -1; the caller holds lock().
    qint32 rowOfLocked(const VQWatcher* watcher) const;

    mutable std::mutex m_lock;
    QList<VQWatcherPtr> m_watchersArray;
    // When watchers (by identifier) were changed here since the last save; guarded by lock().
    QHash<QString, QDateTime> m_changeTimes;
    VQWatcherListFile m_file;
};

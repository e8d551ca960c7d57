#pragma once

#include "engine/VQWatcher.h"

#include <QList>
#include <QString>

#include <mutex>

// The user's ordered list of watchers and its file "Watchers" in the application folder.
// Index = table row = check order.
//
// Lock discipline: one mutex, lock(), guards the list and every watcher's fields. Hold it
// around every list operation below and around every read or write of a watcher's fields,
// from any thread; never hold it while fetching. The exceptions are construction, save(),
// saveIfChanged(), hasUnsavedChanges() and destruction: they take the lock themselves (only
// long enough to copy or compare the list), so callers must not hold it then.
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
    };

    // What the load at construction found.
    enum class LoadResult
    {
        NoFile,     // no "Watchers" file: the list starts empty
        Loaded,     // every record was read
        PartlyRead, // some records or fields could not be read and were skipped (logged)
        Unreadable, // the file is not a watcher list (logged; moved aside in ReadWrite mode)
    };

    // Loads the list from the file, then puts the default watcher into an empty list.
    // Makes this worker the shared one.
    explicit VQWatchersWorker(Mode mode = Mode::ReadWrite);
    // Saves the list (ReadWrite mode) unless the file already holds it (see saveIfChanged()).
    // Nothing may hold lock() or use the worker any more.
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
    // Every line of text that contains "http://" becomes a watcher whose address and title
    // are the whole line, inserted at index, line by line, so the last line ends at index.
    // Answers how many watchers were added. Index outside 0 to count: nothing.
    int insertWatchersFromText(const QString& text, qint32 index);
    // The same at the top of the list (the system service's rule).
    int addWatchersFromServiceText(const QString& text) { return insertWatchersFromText(text, 0); }

    // --- File ---

    // Writes the list to "Watchers" atomically. Takes lock() just to copy the list, so the
    // caller must not hold it. A failed write leaves the previous file, logs one line and
    // answers false. ReadOnly workers write nothing and answer false.
    bool save();
    // Saves only when the list differs from what the file was last seen to hold: the list
    // read at construction or written by the last successful save(), compared field by field,
    // and the file still the one then seen (same size and time). Answers true when the file
    // holds the list afterwards; ReadOnly workers answer false.
    bool saveIfChanged();
    // Whether the list or a watcher's fields differ from what the file was last seen to hold,
    // or the file is not known to hold it. Takes lock() itself.
    bool hasUnsavedChanges() const;
    // What the construction found in the file.
    LoadResult loadResult() const { return m_loadResult; }

    // The archive form of a list: "MR_watchersArray" with the watcher records and
    // "VQ_version" 100, as XML keyed archive bytes.
    static QByteArray archiveWatchers(const QList<VQWatcher>& watchers);
    // Reads a list from keyed archive bytes (XML or binary). Records that are not watchers
    // and fields of the wrong type are skipped; *skipped (when given) tells how many.
    // Answers false with a description in *error when the data is no watcher list.
    static bool unarchiveWatchers(const QByteArray& data, QList<VQWatcherPtr>* watchers,
                                  QString* error, int* skipped = nullptr);

    static QString defaultWatcherURL() { return QStringLiteral("http://www.apple.com/hotnews/"); }
    static QString defaultWatcherTitle() { return QStringLiteral("Apple Hotnews"); }
    static QString fileName() { return QStringLiteral("Watchers"); }

private:
    void load();
    // Remembers what the file at path now holds; the caller holds the save mutex.
    void rememberSaved(QList<VQWatcher>&& state, const QString& path);
    bool differsFromSaved() const;

    // What the file held when last read or written, for saveIfChanged(); guarded by the
    // save mutex. QStrings share their data, so this costs little memory until fields change.
    struct SavedState
    {
        bool known = false;
        QList<VQWatcher> watchers;
        qint64 fileSize = -1;
        qint64 fileTimeNs = 0;
        quint64 fileId = 0;
    };
    SavedState m_saved;

    mutable std::mutex m_lock;
    QList<VQWatcherPtr> m_watchersArray;
    Mode m_mode;
    // Set when an unreadable file could not be moved aside: save() must not replace it.
    bool m_saveBlocked = false;
    LoadResult m_loadResult = LoadResult::NoFile;
};

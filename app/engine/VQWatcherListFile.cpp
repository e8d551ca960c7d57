// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatcherListFile.h"

#include "engine/VQWatchersWorker.h"

#include "engine/VQApplicationFile.h"
#include "engine/VQFileManagement.h"
#include "engine/VQLastChecks.h"
#include "engine/VQListLimits.h"
#include "engine/VQWatcherListMerge.h"

#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString watchersArrayKey = QStringLiteral("MR_watchersArray");
const QString versionKey = QStringLiteral("VQ_version");
// Stored beside a watcher's own keys; readers that do not know it skip it.
const QString identifierKey = QStringLiteral("VQ_identifier");
constexpr qint32 fileVersion = 100;

// A live writer holds the lock for one read-merge-write; one older than this is left over
// from a writer that died on another machine (a dead process here is noticed at once).
constexpr int staleLockMs = 10 * 60 * 1000;

using FileStamp = VQWatcherListFile::FileStamp;

// Serialises the file operations in this process: the file always ends with the latest list.
std::mutex& saveMutex()
{
    static std::mutex mutex;
    return mutex;
}

// What derivedIdentifier() needs of the records of one reading: how often each content was
// met, and the digest of each page text the records share (one text held by many records is
// hashed once, not once a record).
struct Derivation
{
    QHash<QByteArray, int> occurrences;
    QHash<QPair<const void*, qsizetype>, QByteArray> contentDigests;
};

// Records written without an identifier get one from their content, so that every process
// reading the same file gives them the same one. The page text counts by its digest.
QString derivedIdentifier(const VQWatcher& watcher, Derivation& derivation)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    auto add = [&](const QString& text) {
        hash.addData(QByteArray::number(text.isNull() ? -1 : text.size()) + ':');
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                    text.size() * qsizetype(sizeof(char16_t))));
    };
    add(watcher.url());
    add(watcher.title());
    const QString& content = watcher.lastContent();
    hash.addData(QByteArray::number(content.isNull() ? -1 : content.size()) + ':');
    const QPair<const void*, qsizetype> shared(content.constData(), content.size());
    auto contentDigest = derivation.contentDigests.constFind(shared);
    if (contentDigest == derivation.contentDigests.constEnd())
        contentDigest = derivation.contentDigests.insert(
            shared, QCryptographicHash::hash(
                        QByteArrayView(reinterpret_cast<const char*>(content.constData()),
                                       content.size() * qsizetype(sizeof(char16_t))),
                        QCryptographicHash::Sha1));
    hash.addData(*contentDigest);
    hash.addData(QByteArray::number(watcher.lastUpdate() ? watcher.lastUpdate()->toMSecsSinceEpoch()
                                                         : std::numeric_limits<qint64>::min()));
    hash.addData(QByteArray::number(watcher.status()));
    const QByteArray digest = hash.result().toHex();
    const int occurrence = derivation.occurrences[digest]++;
    return QStringLiteral("content-%1-%2").arg(QString::fromLatin1(digest)).arg(occurrence);
}

// Keeps the page texts of the list within the total budget: past it the largest texts go,
// and their watchers keep only the digest, which the change check compares, so no change is
// missed. Watchers without a digest (records from before it) keep their text: their next
// check compares that. Answers how many watchers gave up their text. The caller holds the
// list's lock.
int keepTextsWithinBudget(const QList<VQWatcherPtr>& watchers, qint64 budget)
{
    using Text = QPair<const void*, qsizetype>;
    const auto textOf = [](const VQWatcher& watcher) {
        return Text(watcher.lastContent().constData(), watcher.lastContent().size());
    };
    QSet<Text> counted;
    qint64 total = 0;
    for (const VQWatcherPtr& watcher : watchers)
        if (!watcher->lastContent().isEmpty() && !counted.contains(textOf(*watcher))) {
            counted.insert(textOf(*watcher));
            total += watcher->lastContent().size();
        }
    if (total <= budget)
        return 0;
    QList<VQWatcherPtr> largestFirst;
    for (const VQWatcherPtr& watcher : watchers)
        if (!watcher->lastContent().isEmpty() && !watcher->contentDigest().isEmpty())
            largestFirst.append(watcher);
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [](const VQWatcherPtr& a, const VQWatcherPtr& b) {
                         return a->lastContent().size() > b->lastContent().size();
                     });
    QSet<Text> dropped;
    for (const VQWatcherPtr& watcher : std::as_const(largestFirst)) {
        if (total <= budget)
            break;
        if (!dropped.contains(textOf(*watcher))) {
            dropped.insert(textOf(*watcher));
            total -= watcher->lastContent().size();
        }
    }
    int gaveUp = 0;
    for (const VQWatcherPtr& watcher : watchers)
        if (!watcher->lastContent().isEmpty() && dropped.contains(textOf(*watcher))) {
            watcher->setLastContent(QString(QLatin1String("")));
            ++gaveUp;
        }
    return gaveUp;
}

QVariant archiveTree(const QList<VQWatcher>& watchers)
{
    platform::KeyedArchiver archiver;
    archiver.encodeObjectArray(watchersArrayKey, watchers.size(),
                               {QStringLiteral("VQWatcher"), QStringLiteral("NSObject")},
                               [&](qsizetype i) {
                                   const VQWatcher& watcher = watchers.at(i);
                                   watcher.encodeWithCoder(archiver);
                                   if (!watcher.identifier().isEmpty())
                                       archiver.encodeString(watcher.identifier(), identifierKey);
                               });
    archiver.encodeInt32(fileVersion, versionKey);
    return archiver.finishEncoding();
}

// Reads the list from an opened archive. False when the archive holds no list. Every watcher
// comes back with an identifier, unique in the list.
bool readList(platform::KeyedUnarchiver& unarchiver, QList<VQWatcherPtr>* watchers, QString* error,
              int* skipped)
{
    if (!unarchiver.containsValueForKey(watchersArrayKey)) {
        *error = QStringLiteral("the archive holds no watcher list (%1)").arg(watchersArrayKey);
        return false;
    }
    QSet<QString> identifiers;
    Derivation derivation;
    const bool isArray =
        unarchiver.decodeObjectArray(watchersArrayKey, QStringLiteral("VQWatcher"), [&] {
            auto watcher = std::make_shared<VQWatcher>(VQWatcher::initWithCoder(unarchiver));
            QString identifier = unarchiver.decodeString(identifierKey);
            if (identifier.isEmpty() || identifiers.contains(identifier))
                identifier = derivedIdentifier(*watcher, derivation);
            identifiers.insert(identifier);
            watcher->setIdentifier(identifier);
            watchers->append(std::move(watcher));
        });
    if (!isArray) {
        *error = QStringLiteral("the watcher list (%1) is not an array").arg(watchersArrayKey);
        return false;
    }
    *skipped = unarchiver.problemCount();
    if (*skipped > 0)
        *error = unarchiver.firstProblem();
    return true;
}

FileStamp stampOf(const struct stat& st)
{
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            quint64(st.st_ino) ^ (quint64(st.st_dev) << 32)};
}

// The stamp of what stands at path; a non-regular entry counts too (it changed the file).
FileStamp fileStamp(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode))
        return {true, -1, 0, quint64(st.st_mode)};
    return stampOf(st);
}

// Opens path for reading only if it is a regular file of an ordinary file system; a link to
// one is followed. Opening never blocks: a FIFO or device is refused before any read.
bool openRegularFile(const QString& path, QFile& file, FileStamp* stamp, QString* error)
{
    struct stat st = {};
    if (!VQApplicationFile::openForReading(path, file, error,
                                           VQApplicationFile::Links::FollowToRegular, &st))
        return false;
    *stamp = stampOf(st);
    return true;
}

// What reading the list file found.
struct FileRead
{
    enum class Outcome
    {
        Missing,
        Read,
        Unreadable,
    };
    Outcome outcome = Outcome::Missing;
    QList<VQWatcherPtr> watchers;
    int skipped = 0;
    QString problem;
    FileStamp stamp;
};

FileRead readListFile(const QString& path)
{
    FileRead result;
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 &&
        (errno == ENOENT || errno == ENOTDIR))
        return result;
    result.outcome = FileRead::Outcome::Unreadable;
    QFile file;
    if (!openRegularFile(path, file, &result.stamp, &result.problem))
        return result;
    platform::KeyedUnarchiver unarchiver;
    if (!unarchiver.open(&file, &result.problem, VQListLimits::current().file) ||
        !readList(unarchiver, &result.watchers, &result.problem, &result.skipped)) {
        result.watchers.clear();
        return result;
    }
    result.outcome = FileRead::Outcome::Read;
    return result;
}

QString lastChecksPath()
{
    return VQFileManagement::pathInApplicationFolderForFile(VQLastChecks::fileName());
}

// The last checks kept beside the list, or none when there is no such file. One that cannot
// be read is logged and counts as none: the next full save replaces it.
VQLastChecks::Entries readLastChecks()
{
    VQLastChecks::Entries entries;
    const QString path = lastChecksPath();
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 &&
        (errno == ENOENT || errno == ENOTDIR))
        return entries;
    QFile file;
    QString problem;
    if (!VQApplicationFile::openForReading(path, file, &problem) ||
        !VQLastChecks::read(&file, VQListLimits::current().file, &entries, &problem))
        platform::systemLog(
            QStringLiteral("The last checks %1 could not be read (%2); the list's own are used")
                .arg(path, problem));
    return entries;
}

void removeLastChecks()
{
    VQApplicationFile::remove(lastChecksPath());
}

QList<VQWatcher> copies(const QList<VQWatcherPtr>& watchers)
{
    QList<VQWatcher> result;
    result.reserve(watchers.size());
    for (const VQWatcherPtr& watcher : watchers)
        result.append(*watcher);
    return result;
}

// A name in the same folder, marked and dated, that nothing uses yet.
QString asideName(const QString& path, const QString& mark)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QStringLiteral("%1.%2-%3").arg(path, mark, stamp);
    QString candidate = base;
    for (int n = 2; QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink(); ++n)
        candidate = QStringLiteral("%1-%2").arg(base).arg(n);
    return candidate;
}

QString lockFilePath()
{
    return VQFileManagement::pathInApplicationFolderForFile(VQWatcherListFile::lockFileName());
}

// A field of the lock file as one short line of plain text: another program wrote it.
QString lockField(const QString& text)
{
    QString field = text.left(100);
    for (QChar& c : field)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&'))
            c = QLatin1Char(' ');
    return field.trimmed();
}

// Who holds the lock file, as far as it says.
QString lockHolder(const QLockFile& lockFile)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lockFile.getLockInfo(&pid, &host, &application))
        return QStringLiteral("another program holds the lock file %1").arg(lockFilePath());
    application = lockField(application);
    host = lockField(host);
    return QStringLiteral("the lock file %1 is held by %2, process %3 on %4")
        .arg(lockFilePath(), application.isEmpty() ? QStringLiteral("a program") : application,
             QString::number(pid), host.isEmpty() ? QStringLiteral("an unnamed host") : host);
}

// Copies a regular file to a new file readable by the owner only.
bool copyPrivately(const QString& from, const QString& to)
{
    QFile source;
    FileStamp stamp;
    QString error;
    if (!openRegularFile(from, source, &stamp, &error))
        return false;
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(qint64(1) << 20);
        if (piece.isEmpty() || target.write(piece) != piece.size()) {
            target.remove();
            return false;
        }
    }
    return true;
}

// Passes writes through to a device until a byte limit, then fails them: the list's writer
// stops as soon as the file would be larger than its reader accepts.
class BoundedDevice : public QIODevice
{
public:
    BoundedDevice(QIODevice* target, qint64 limit) : m_target(target), m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }
    bool exceeded() const { return m_exceeded; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (length > m_limit - m_written) {
            m_exceeded = true;
            setErrorString(QStringLiteral("larger than %1 bytes").arg(m_limit));
            return -1;
        }
        const qint64 written = m_target->write(data, length);
        if (written > 0)
            m_written += written;
        return written;
    }

private:
    QIODevice* m_target;
    qint64 m_limit;
    qint64 m_written = 0;
    bool m_exceeded = false;
};

// Values in the tree as the reader counts them, or more: every value and dictionary key, a
// reference as two (its XML form is a dictionary with an integer).
qint64 countValues(const QVariant& tree)
{
    static const int uid = qMetaTypeId<platform::PropertyListUid>();
    qint64 count = 0;
    std::vector<const QVariant*> pending{&tree};
    while (!pending.empty()) {
        const QVariant* value = pending.back();
        pending.pop_back();
        ++count;
        if (value->typeId() == uid) {
            ++count;
        } else if (value->typeId() == QMetaType::QVariantMap) {
            const QVariantMap& map = *static_cast<const QVariantMap*>(value->constData());
            count += map.size();
            for (auto it = map.constBegin(); it != map.constEnd(); ++it)
                pending.push_back(&it.value());
        } else if (value->typeId() == QMetaType::QVariantList) {
            const QVariantList& list = *static_cast<const QVariantList*>(value->constData());
            for (const QVariant& element : list)
                pending.push_back(&element);
        }
    }
    return count;
}

// Writes the tree to path in the form given, within the reader's limits; created 0600.
bool writeListFile(const QString& path, const QVariant& tree, platform::PropertyListFormat format,
                   QString* error, bool* tooLarge)
{
    *tooLarge = false;
    // Addresses may hold passwords and pages private text: the owner's alone.
    VQApplicationFile::Writer writer(path);
    if (!writer.open(error))
        return false;
    BoundedDevice bounded(&writer.file(), VQListLimits::current().file.maxInputBytes);
    QString writeError;
    if (platform::writePropertyList(tree, &bounded, format, &writeError) &&
        writer.commit(true, &writeError))
        return true;
    *tooLarge = bounded.exceeded();
    *error = bounded.exceeded() ? bounded.errorString()
                                : (writeError.isEmpty() ? writer.file().errorString() : writeError);
    return false;
}

} // namespace

VQWatcherListFile::VQWatcherListFile(VQWatchersWorker& list, Mode mode) : m_list(list), m_mode(mode)
{}

void VQWatcherListFile::load()
{
    std::lock_guard saving(saveMutex());
    std::lock_guard guard(m_list.m_lock);
    m_list.m_watchersArray.clear();
    m_list.m_watchersArray.reserve(10);
    const QString path = VQFileManagement::pathInApplicationFolderForFile(fileName());
    FileRead read = readListFile(path);

    if (read.outcome == FileRead::Outcome::Missing) {
        m_loadResult = LoadResult::NoFile;
        // Known: there is no file, so whatever appears later was added by another writer.
        setSaved({true, {}, {}});
        return;
    }

    if (read.outcome == FileRead::Outcome::Unreadable) {
        m_loadResult = LoadResult::Unreadable;
        m_unreadableReason = read.problem;
        if (m_mode == Mode::ReadOnly) {
            platform::systemLog(QStringLiteral("The watcher list %1 could not be read (%2)")
                                    .arg(path, read.problem));
            return;
        }
        if (const QString aside = moveAside(path, read.problem); !aside.isEmpty()) {
            m_unreadableMovedTo = aside;
            setSaved({true, {}, fileStamp(path)});
        }
        return;
    }

    m_list.m_watchersArray = std::move(read.watchers);
    setSaved({true, copies(m_list.m_watchersArray), read.stamp});
    // Later checks kept beside the file count as checks made here: the next save takes them in.
    m_lastChecksStamp = fileStamp(lastChecksPath());
    m_writtenChecks.clear();
    if (m_lastChecksStamp.exists) {
        m_writtenChecks = readLastChecks();
        VQLastChecks::applyLater(m_writtenChecks, m_list.m_watchersArray);
    }
    if (read.skipped == 0) {
        m_loadResult = LoadResult::Loaded;
        return;
    }
    m_loadResult = LoadResult::PartlyRead;
    QString kept;
    if (m_mode != Mode::ReadOnly) {
        // The next save drops what was skipped; keep the file as it was.
        const QString copy = asideName(path, QStringLiteral("partly-read"));
        if (copyPrivately(path, copy))
            kept = QStringLiteral("; the file as it was is kept as %1").arg(copy);
    }
    platform::systemLog(QStringLiteral("The watcher list %1: %2 records or fields could not be "
                                       "read and were skipped (first: %3)%4")
                            .arg(path)
                            .arg(read.skipped)
                            .arg(read.problem, kept));
}

QString VQWatcherListFile::moveAside(const QString& path, const QString& problem)
{
    // Never overwrite what we could not read: it may be the user's only copy.
    const QString aside = asideName(path, QStringLiteral("unreadable"));
    if (QDir().rename(path, aside)) {
        platform::systemLog(QStringLiteral("The watcher list %1 could not be read (%2); it "
                                           "was moved to %3 and an empty list started")
                                .arg(path, problem, aside));
        return aside;
    }
    m_saveBlocked = true;
    platform::systemLog(QStringLiteral("The watcher list %1 could not be read (%2) nor "
                                       "moved aside; it will not be overwritten")
                            .arg(path, problem));
    return {};
}

VQWatcherListFile::Update VQWatcherListFile::readAndMergeLocked(const QString& path)
{
    FileRead read = readListFile(path);
    if (read.outcome == FileRead::Outcome::Missing) {
        // Removed by someone: nothing to merge, and whatever appears later is new.
        setSaved({true, {}, {}});
        return {};
    }
    if (read.outcome == FileRead::Outcome::Unreadable) {
        if (!moveAside(path, read.problem).isEmpty())
            setSaved({true, {}, fileStamp(path)});
        return {};
    }
    if (read.skipped > 0) {
        const QString copy = asideName(path, QStringLiteral("partly-read"));
        platform::systemLog(
            QStringLiteral("The watcher list %1 written by another program: %2 records or "
                           "fields could not be read and were skipped (first: %3)%4")
                .arg(path)
                .arg(read.skipped)
                .arg(read.problem,
                     copyPrivately(path, copy)
                         ? QStringLiteral("; the file as it was is kept as %1").arg(copy)
                         : QString()));
    }
    Update update;
    update.theirsTime = QDateTime::fromMSecsSinceEpoch(read.stamp.timeNs / 1000000, Qt::UTC);
    update.theirs = copies(read.watchers);
    update.stamp = read.stamp;
    update.baseGeneration = m_savedGeneration;
    QHash<QString, QDateTime> changeTimes;
    {
        std::lock_guard guard(m_list.m_lock);
        update.mine = m_list.snapshotLocked();
        changeTimes = m_list.m_changeTimes;
    }
    const QList<VQWatcherListMerge::Merged> merged =
        VQWatcherListMerge::merge(m_saved.watchers, update.mine, update.theirs, changeTimes,
                                  update.theirsTime, QDateTime::currentDateTimeUtc());
    bool changed = merged.size() != update.mine.size();
    update.merged.reserve(merged.size());
    for (qsizetype i = 0; i < merged.size(); ++i) {
        const VQWatcherListMerge::Merged& entry = merged.at(i);
        changed = changed || !entry.unchangedFromMine ||
                  entry.watcher.identifier() != update.mine.at(i).identifier();
        update.merged.append(entry.watcher);
    }
    if (!changed) {
        // The list holds all the file adds to it already: only the base moves on.
        setSaved({true, std::move(update.theirs), read.stamp});
        return {};
    }
    update.pending = true;
    return update;
}

VQWatcherListFile::Update VQWatcherListFile::prepareMerge()
{
    if (m_mode == Mode::ReadOnly)
        return {};
    std::lock_guard saving(saveMutex());
    const QString path = VQFileManagement::pathInApplicationFolderForFile(fileName());
    if (m_saveBlocked || (m_saved.known && fileStamp(path) == m_saved.stamp))
        return {};
    QLockFile lockFile(lockFilePath());
    if (!takeLockFile(lockFile, nullptr))
        return {};
    return readAndMergeLocked(path);
}

void VQWatcherListFile::recordApplied(const Update& update)
{
    std::lock_guard saving(saveMutex());
    // Another reading moved the base on meanwhile: the next merge starts from that one.
    if (!update.pending || update.baseGeneration != m_savedGeneration)
        return;
    setSaved({true, update.theirs, update.stamp});
}

void VQWatcherListFile::setSaved(SavedState saved)
{
    m_saved = std::move(saved);
    ++m_savedGeneration;
}

bool VQWatcherListFile::refuse(const QString& path, const QString& why)
{
    m_lastSaveError = why;
    platform::systemLog(QStringLiteral("The watcher list could not be saved to %1 (%2); the "
                                       "previous file is unchanged")
                            .arg(path, why));
    return false;
}

// Policy: whether and what to save; the steps below are the mechanism.
bool VQWatcherListFile::saveUnlessChanged(Update* update, Write what)
{
    *update = {};
    if (m_mode == Mode::ReadOnly)
        return false;
    if (what == Write::Differences)
        if (const std::optional<bool> done = saveWithoutList())
            return *done;
    std::lock_guard saving(saveMutex());
    const QString path = VQFileManagement::pathInApplicationFolderForFile(fileName());
    if (m_saveBlocked) {
        m_lastSaveError = QStringLiteral("the file could not be read and stays untouched");
        platform::systemLog(QStringLiteral("The watcher list was not saved: %1 could not be "
                                           "read and stays untouched")
                                .arg(path));
        return false;
    }

    QLockFile lockFile(lockFilePath());
    QString lockRefusal;
    if (!takeLockFile(lockFile, &lockRefusal))
        return refuse(path, lockRefusal);

    if (!m_saved.known || !(fileStamp(path) == m_saved.stamp)) {
        // What another writer saved goes into the list first; the list is saved after that.
        *update = readAndMergeLocked(path);
        if (!update->isEmpty())
            return false;
    }
    if (m_saveBlocked)
        return refuse(path, QStringLiteral("the file could not be read and stays untouched"));

    Snapshot snapshot = takeSnapshot();
    QString why;
    const QVariant tree = encode(snapshot, &why);
    if (!tree.isValid())
        return refuse(path, why);
    if (!writeAtomically(path, tree, &why))
        return refuse(path, why);
    recordSaved(std::move(snapshot), path);
    return true;
}

VQWatcherListFile::Snapshot VQWatcherListFile::takeSnapshot()
{
    // Checks another run kept beside the list go into it; that file is removed once it is in.
    // When it is the one read or written here, the list in memory holds it already.
    const VQLastChecks::Entries keptChecks = fileStamp(lastChecksPath()) == m_lastChecksStamp
                                                 ? VQLastChecks::Entries{}
                                                 : readLastChecks();
    Snapshot snapshot;
    int gaveUpTexts = 0;
    {
        std::lock_guard guard(m_list.m_lock);
        VQLastChecks::applyLater(keptChecks, m_list.m_watchersArray);
        // The texts always fit the file, so a check's outcomes can always be saved.
        gaveUpTexts = keepTextsWithinBudget(m_list.m_watchersArray,
                                            VQListLimits::current().maxStoredContentTotal);
        snapshot.watchers = m_list.snapshotLocked();
        snapshot.taken = QDateTime::currentDateTimeUtc();
    }
    if (gaveUpTexts > 0)
        platform::systemLog(QStringLiteral("The list keeps %1 page texts only as their digest: all "
                                           "its texts together passed %2 characters")
                                .arg(gaveUpTexts)
                                .arg(VQListLimits::current().maxStoredContentTotal));
    return snapshot;
}

QVariant VQWatcherListFile::encode(const Snapshot& snapshot, QString* why)
{
    QVariant tree = archiveTree(snapshot.watchers);
    const platform::PropertyListLimits& limits = VQListLimits::current().file;
    if (countValues(tree) > limits.maxExpandedNodes) {
        *why = QStringLiteral("the list holds more values than its reader accepts (%1)")
                   .arg(limits.maxExpandedNodes);
        return {};
    }
    return tree;
}

bool VQWatcherListFile::writeAtomically(const QString& path, const QVariant& tree, QString* why)
{
    QString error;
    bool tooLarge = false;
    if (writeListFile(path, tree, platform::PropertyListFormat::Xml, &error, &tooLarge))
        return true;
    // Text that XML cannot carry (control characters in a page), or that escaping makes too
    // large for the reader, still fits the binary form: it holds any string unescaped and is
    // read back the same way.
    QString binaryError;
    bool binaryTooLarge = false;
    if (writeListFile(path, tree, platform::PropertyListFormat::Binary, &binaryError,
                      &binaryTooLarge))
        return true;
    if (binaryTooLarge)
        *why = QStringLiteral("the list would be larger than its reader accepts, %1 bytes")
                   .arg(VQListLimits::current().file.maxInputBytes);
    else
        *why = binaryError.isEmpty() ? error : binaryError;
    return false;
}

void VQWatcherListFile::recordSaved(Snapshot snapshot, const QString& path)
{
    m_lastSaveError.clear();
    const QDateTime taken = snapshot.taken;
    setSaved({true, std::move(snapshot.watchers), fileStamp(path)});
    removeLastChecks();
    m_lastChecksStamp = {};
    m_writtenChecks.clear();
    // Changes made since the snapshot still count as later than the file's.
    std::lock_guard guard(m_list.m_lock);
    for (auto it = m_list.m_changeTimes.begin(); it != m_list.m_changeTimes.end();)
        it = it.value() <= taken ? m_list.m_changeTimes.erase(it) : std::next(it);
}

QString VQWatcherListFile::lastSaveError() const
{
    std::lock_guard saving(saveMutex());
    return m_lastSaveError;
}

bool VQWatcherListFile::saveIfChanged()
{
    if (m_mode == Mode::ReadOnly)
        return false;
    if (const std::optional<bool> done = saveWithoutList())
        return *done;
    return m_list.save();
}

std::optional<bool> VQWatcherListFile::saveWithoutList()
{
    std::lock_guard saving(saveMutex());
    switch (unsavedChangesLocked()) {
    case Unsaved::Nothing:
        return true;
    case Unsaved::ChecksOnly: {
        // A run that only checked (the usual periodic check) writes a few hundred bytes a
        // watcher instead of the whole list with every page's text.
        QString lockRefusal;
        if (saveChecksLocked(&lockRefusal))
            return true;
        // The lock file was waited for once already.
        if (!lockRefusal.isEmpty())
            return refuse(VQFileManagement::pathInApplicationFolderForFile(fileName()),
                          lockRefusal);
        break;
    }
    case Unsaved::List:
        break;
    }
    return std::nullopt;
}

VQWatcherListFile::Unsaved VQWatcherListFile::unsavedChangesLocked() const
{
    if (!m_saved.known || !m_saved.stamp.exists || m_saveBlocked)
        return Unsaved::List;
    if (!(fileStamp(VQFileManagement::pathInApplicationFolderForFile(fileName())) == m_saved.stamp))
        return Unsaved::List;
    QList<VQWatcher> current;
    {
        std::lock_guard guard(m_list.m_lock);
        current = copies(m_list.m_watchersArray);
    }
    if (current.size() != m_saved.watchers.size())
        return Unsaved::List;
    // Checks already written beside the list, as written, are no change.
    const bool writtenChecksCurrent =
        m_lastChecksStamp.exists && fileStamp(lastChecksPath()) == m_lastChecksStamp;
    bool checked = false;
    for (qsizetype i = 0; i < current.size(); ++i) {
        const VQWatcher& saved = m_saved.watchers.at(i);
        VQWatcher& watcher = current[i];
        if (watcher.identifier() != saved.identifier())
            return Unsaved::List;
        if (watcher.lastCheck() == saved.lastCheck())
            continue;
        const auto written = m_writtenChecks.constFind(watcher.identifier());
        if (!writtenChecksCurrent || written == m_writtenChecks.constEnd() ||
            !(*written == watcher.lastCheck()))
            checked = true;
        watcher.setLastCheck(saved.lastCheck());
    }
    // Every other field, compared as the file codes it.
    if (!VQWatcherListMerge::sameList(current, m_saved.watchers))
        return Unsaved::List;
    return checked ? Unsaved::ChecksOnly : Unsaved::Nothing;
}

bool VQWatcherListFile::saveChecksLocked(QString* lockRefusal)
{
    QLockFile lockFile(lockFilePath());
    if (!takeLockFile(lockFile, lockRefusal))
        return false;
    // Another writer replaced the list: the full save merges with it.
    if (!(fileStamp(VQFileManagement::pathInApplicationFolderForFile(fileName())) == m_saved.stamp))
        return false;
    // Another run's later checks count as checks made here, as when loading (the file read or
    // written here last is in the list in memory already).
    const QString path = lastChecksPath();
    const VQLastChecks::Entries kept =
        fileStamp(path) == m_lastChecksStamp ? VQLastChecks::Entries{} : readLastChecks();
    VQLastChecks::Entries entries;
    {
        std::lock_guard guard(m_list.m_lock);
        if (m_list.m_watchersArray.size() != m_saved.watchers.size())
            return false;
        VQLastChecks::applyLater(kept, m_list.m_watchersArray);
        for (qsizetype i = 0; i < m_list.m_watchersArray.size(); ++i) {
            const VQWatcher& watcher = *m_list.m_watchersArray.at(i);
            const VQWatcher& saved = m_saved.watchers.at(i);
            if (watcher.identifier() != saved.identifier())
                return false;
            if (!(watcher.lastCheck() == saved.lastCheck()))
                entries.insert(watcher.identifier(), watcher.lastCheck());
        }
    }

    // Binary: read back several times faster than XML, and it holds any text.
    QString error;
    bool tooLarge = false;
    if (writeListFile(path, VQLastChecks::archiveTree(entries),
                      platform::PropertyListFormat::Binary, &error, &tooLarge)) {
        m_lastChecksStamp = fileStamp(path);
        m_writtenChecks = std::move(entries);
        return true;
    }
    platform::systemLog(
        QStringLiteral("The last checks could not be written to %1 (%2); the whole list is saved")
            .arg(path, error));
    return false;
}

bool VQWatcherListFile::takeLockFile(QLockFile& lockFile, QString* why) const
{
    lockFile.setStaleLockTime(staleLockMs);
    QElapsedTimer waited;
    waited.start();
    // Polled rather than one long tryLock(), so that a wait shortened meanwhile (at quit) ends
    // at its new bound.
    while (!lockFile.tryLock(0)) {
        if (lockFile.error() != QLockFile::LockFailedError) {
            if (why)
                *why = QStringLiteral("the lock file %1 cannot be created").arg(lockFilePath());
            return false;
        }
        if (waited.elapsed() >= m_lockWaitMs) {
            if (why)
                *why = lockHolder(lockFile);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

VQWatcherListFile::FinalSave VQWatcherListFile::saveOrSetAside(QString* asidePath, QString* why)
{
    if (m_mode == Mode::ReadOnly)
        return FinalSave::Failed;
    if (saveIfChanged())
        return FinalSave::Saved;
    std::lock_guard saving(saveMutex());
    const QString path = VQFileManagement::pathInApplicationFolderForFile(fileName());
    QList<VQWatcher> snapshot;
    {
        std::lock_guard guard(m_list.m_lock);
        snapshot = m_list.snapshotLocked();
    }
    const QVariant tree = archiveTree(snapshot);
    const QString aside = asideName(path, QStringLiteral("unsaved"));
    QString error;
    bool tooLarge = false;
    if (!writeListFile(aside, tree, platform::PropertyListFormat::Xml, &error, &tooLarge) &&
        !writeListFile(aside, tree, platform::PropertyListFormat::Binary, &error, &tooLarge)) {
        // The failed save said why already.
        return FinalSave::Failed;
    }
    m_setAside = true;
    platform::systemLog(QStringLiteral("The watcher list could not be saved to %1 (%2); this "
                                       "run's list was written to %3 instead")
                            .arg(path, m_lastSaveError, aside));
    if (asidePath)
        *asidePath = aside;
    if (why)
        *why = m_lastSaveError;
    return FinalSave::SetAside;
}

bool VQWatcherListFile::hasUnsavedChanges() const
{
    std::lock_guard saving(saveMutex());
    return differsFromSaved();
}

bool VQWatcherListFile::differsFromSaved() const
{
    if (!m_saved.known || !m_saved.stamp.exists)
        return true;
    if (!(fileStamp(VQFileManagement::pathInApplicationFolderForFile(fileName())) == m_saved.stamp))
        return true;
    QList<VQWatcher> current;
    {
        std::lock_guard guard(m_list.m_lock);
        current = copies(m_list.m_watchersArray);
    }
    return !VQWatcherListMerge::sameList(current, m_saved.watchers);
}

QByteArray VQWatcherListFile::archiveWatchers(const QList<VQWatcher>& watchers)
{
    const QVariant tree = archiveTree(watchers);
    QByteArray bytes = platform::serializePropertyList(tree, platform::PropertyListFormat::Xml);
    if (bytes.isEmpty())
        bytes = platform::serializePropertyList(tree, platform::PropertyListFormat::Binary);
    return bytes;
}

bool VQWatcherListFile::unarchiveWatchers(const QByteArray& data, QList<VQWatcherPtr>* watchers,
                                          QString* error, int* skipped)
{
    QList<VQWatcherPtr> list;
    QString problem;
    int problems = 0;
    platform::KeyedUnarchiver unarchiver;
    const bool ok =
        unarchiver.open(data, &problem) && readList(unarchiver, &list, &problem, &problems);
    if (!ok)
        list.clear();
    if (watchers)
        *watchers = std::move(list);
    if (error)
        *error = problem;
    if (skipped)
        *skipped = problems;
    return ok;
}

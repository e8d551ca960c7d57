#include "engine/VQWatchersWorker.h"

#include "engine/VQFileManagement.h"

#include "platform/KeyedArchive.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <memory>

#include <sys/stat.h>

namespace {

// The worker made last; cleared when it goes so nobody reaches a destroyed list.
VQWatchersWorker* sharedWorker = nullptr;

const QString watchersArrayKey = QStringLiteral("MR_watchersArray");
const QString versionKey = QStringLiteral("VQ_version");
constexpr qint32 fileVersion = 100;

// Serialises save(): the file always ends with the latest snapshot.
std::mutex& saveMutex()
{
    static std::mutex mutex;
    return mutex;
}

QVariant archiveTree(const QList<VQWatcher>& watchers)
{
    platform::KeyedArchiver archiver;
    archiver.encodeObjectArray(watchersArrayKey, watchers.size(),
                               {QStringLiteral("VQWatcher"), QStringLiteral("NSObject")},
                               [&](qsizetype i) { watchers.at(i).encodeWithCoder(archiver); });
    archiver.encodeInt32(fileVersion, versionKey);
    return archiver.finishEncoding();
}

// Reads the list from an opened archive. False when the archive holds no list.
bool readList(platform::KeyedUnarchiver& unarchiver, QList<VQWatcherPtr>* watchers, QString* error,
              int* skipped)
{
    if (!unarchiver.containsValueForKey(watchersArrayKey)) {
        *error = QStringLiteral("the archive holds no watcher list (%1)").arg(watchersArrayKey);
        return false;
    }
    const bool isArray =
        unarchiver.decodeObjectArray(watchersArrayKey, QStringLiteral("VQWatcher"), [&] {
            watchers->append(std::make_shared<VQWatcher>(VQWatcher::initWithCoder(unarchiver)));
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

// Whether two watchers would be written alike (null and empty strings differ in the file).
bool sameString(const QString& a, const QString& b)
{
    return a.isNull() == b.isNull() && a == b;
}

bool sameWatcher(const VQWatcher& a, const VQWatcher& b)
{
    return a.status() == b.status() && a.lastUpdate() == b.lastUpdate() &&
           sameString(a.url(), b.url()) && sameString(a.title(), b.title()) &&
           sameString(a.lastContent(), b.lastContent());
}

struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 timeNs = 0;
    quint64 id = 0;
};

FileStamp fileStamp(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            quint64(st.st_ino) ^ (quint64(st.st_dev) << 32)};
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

} // namespace

VQWatchersWorker::VQWatchersWorker(Mode mode) : m_mode(mode)
{
    sharedWorker = this;
    std::lock_guard guard(m_lock);
    load();
    if (m_watchersArray.isEmpty())
        m_watchersArray.append(
            std::make_shared<VQWatcher>(defaultWatcherURL(), defaultWatcherTitle()));
}

VQWatchersWorker::~VQWatchersWorker()
{
    if (m_mode == Mode::ReadWrite)
        saveIfChanged();
    if (sharedWorker == this)
        sharedWorker = nullptr;
}

VQWatchersWorker* VQWatchersWorker::sharedInstance()
{
    if (!sharedWorker) {
        static std::unique_ptr<VQWatchersWorker> made;
        made = std::make_unique<VQWatchersWorker>();
    }
    return sharedWorker;
}

qint32 VQWatchersWorker::watchersCount() const
{
    return qint32(m_watchersArray.size());
}

VQWatcherPtr VQWatchersWorker::watcherAtIndex(qint32 index) const
{
    if (index < 0 || index >= m_watchersArray.size())
        return nullptr;
    return m_watchersArray.at(index);
}

void VQWatchersWorker::createNewWatcher()
{
    m_watchersArray.append(std::make_shared<VQWatcher>());
}

void VQWatchersWorker::removeWorkerAtIndex(qint32 index)
{
    if (index < 0 || index >= m_watchersArray.size())
        return;
    m_watchersArray.removeAt(index);
}

void VQWatchersWorker::insertWatcher(VQWatcherPtr watcher, qint32 index)
{
    if (!watcher || index < 0 || index > m_watchersArray.size())
        return;
    m_watchersArray.insert(index, std::move(watcher));
}

void VQWatchersWorker::moveWatcherFromIndex(qint32 from, qint32 to)
{
    const qint32 count = watchersCount();
    if (from == to || from < 0 || from >= count || to < 0 || to > count)
        return;
    VQWatcherPtr moving = m_watchersArray.at(from);
    m_watchersArray.insert(to, moving);
    m_watchersArray.removeAt(from < to ? from : from + 1);
}

int VQWatchersWorker::insertWatchersFromText(const QString& text, qint32 index)
{
    if (index < 0 || index > m_watchersArray.size())
        return 0;
    int added = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("http://")))
            continue;
        m_watchersArray.insert(index, std::make_shared<VQWatcher>(line, line));
        ++added;
    }
    return added;
}

void VQWatchersWorker::load()
{
    m_watchersArray.clear();
    m_watchersArray.reserve(10);
    if (!VQFileManagement::isFileExisting(fileName())) {
        m_loadResult = LoadResult::NoFile;
        return;
    }
    const QString path = VQFileManagement::pathInApplicationFolderForFile(fileName());

    QString problem;
    int skipped = 0;
    bool readable = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        platform::KeyedUnarchiver unarchiver;
        if (unarchiver.open(&file, &problem))
            readable = readList(unarchiver, &m_watchersArray, &problem, &skipped);
        file.close();
    }

    if (!readable) {
        m_watchersArray.clear();
        m_loadResult = LoadResult::Unreadable;
        if (m_mode == Mode::ReadOnly) {
            platform::systemLog(
                QStringLiteral("The watcher list %1 could not be read (%2)").arg(path, problem));
            return;
        }
        // Never overwrite what we could not read: it may be the user's only copy.
        const QString aside = asideName(path, QStringLiteral("unreadable"));
        if (QDir().rename(path, aside)) {
            platform::systemLog(QStringLiteral("The watcher list %1 could not be read (%2); it "
                                               "was moved to %3 and an empty list started")
                                    .arg(path, problem, aside));
        } else {
            m_saveBlocked = true;
            platform::systemLog(QStringLiteral("The watcher list %1 could not be read (%2) nor "
                                               "moved aside; it will not be overwritten")
                                    .arg(path, problem));
        }
        return;
    }

    if (skipped == 0) {
        m_loadResult = LoadResult::Loaded;
        if (m_mode == Mode::ReadWrite) {
            QList<VQWatcher> state;
            state.reserve(m_watchersArray.size());
            for (const VQWatcherPtr& watcher : std::as_const(m_watchersArray))
                state.append(*watcher);
            // No other thread reaches the worker during construction.
            rememberSaved(std::move(state), path);
        }
        return;
    }
    m_loadResult = LoadResult::PartlyRead;
    QString kept;
    if (m_mode == Mode::ReadWrite) {
        // The next save drops what was skipped; keep the file as it was.
        const QString copy = asideName(path, QStringLiteral("partly-read"));
        if (QFile::copy(path, copy))
            kept = QStringLiteral("; the file as it was is kept as %1").arg(copy);
    }
    platform::systemLog(QStringLiteral("The watcher list %1: %2 records or fields could not be "
                                       "read and were skipped (first: %3)%4")
                            .arg(path)
                            .arg(skipped)
                            .arg(problem, kept));
}

bool VQWatchersWorker::save()
{
    if (m_mode == Mode::ReadOnly)
        return false;
    std::lock_guard saving(saveMutex());
    const QString path = VQFileManagement::pathInApplicationFolderForFile(fileName());
    if (m_saveBlocked) {
        platform::systemLog(QStringLiteral("The watcher list was not saved: %1 could not be "
                                           "read and stays untouched")
                                .arg(path));
        return false;
    }

    QList<VQWatcher> snapshot;
    {
        std::lock_guard guard(m_lock);
        snapshot.reserve(m_watchersArray.size());
        for (const VQWatcherPtr& watcher : std::as_const(m_watchersArray))
            snapshot.append(*watcher);
    }
    const QVariant tree = archiveTree(snapshot);

    QString error;
    {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            if (platform::writePropertyList(tree, &file, platform::PropertyListFormat::Xml,
                                            &error) &&
                file.commit()) {
                rememberSaved(std::move(snapshot), path);
                return true;
            }
            if (error.isEmpty())
                error = file.errorString();
            file.cancelWriting();
        } else {
            error = file.errorString();
        }
    }
    // Text that XML cannot carry (control characters in a page) still has to be saved; the
    // binary form holds any string and is read back the same way.
    QSaveFile binary(path);
    if (binary.open(QIODevice::WriteOnly) &&
        platform::writePropertyList(tree, &binary, platform::PropertyListFormat::Binary, nullptr) &&
        binary.commit()) {
        rememberSaved(std::move(snapshot), path);
        return true;
    }
    platform::systemLog(QStringLiteral("The watcher list could not be saved to %1 (%2); the "
                                       "previous file is unchanged")
                            .arg(path, error));
    return false;
}

bool VQWatchersWorker::saveIfChanged()
{
    if (m_mode == Mode::ReadOnly)
        return false;
    if (!hasUnsavedChanges())
        return true;
    return save();
}

bool VQWatchersWorker::hasUnsavedChanges() const
{
    std::lock_guard saving(saveMutex());
    return differsFromSaved();
}

bool VQWatchersWorker::differsFromSaved() const
{
    if (!m_saved.known)
        return true;
    const FileStamp stamp = fileStamp(VQFileManagement::pathInApplicationFolderForFile(fileName()));
    if (!stamp.exists || stamp.size != m_saved.fileSize || stamp.timeNs != m_saved.fileTimeNs ||
        stamp.id != m_saved.fileId)
        return true;
    std::lock_guard guard(m_lock);
    if (m_watchersArray.size() != m_saved.watchers.size())
        return true;
    for (qsizetype i = 0; i < m_watchersArray.size(); ++i)
        if (!sameWatcher(*m_watchersArray.at(i), m_saved.watchers.at(i)))
            return true;
    return false;
}

void VQWatchersWorker::rememberSaved(QList<VQWatcher>&& state, const QString& path)
{
    const FileStamp stamp = fileStamp(path);
    m_saved.known = stamp.exists;
    m_saved.watchers = stamp.exists ? std::move(state) : QList<VQWatcher>();
    m_saved.fileSize = stamp.size;
    m_saved.fileTimeNs = stamp.timeNs;
    m_saved.fileId = stamp.id;
}

QByteArray VQWatchersWorker::archiveWatchers(const QList<VQWatcher>& watchers)
{
    const QVariant tree = archiveTree(watchers);
    QByteArray bytes = platform::serializePropertyList(tree, platform::PropertyListFormat::Xml);
    if (bytes.isEmpty())
        bytes = platform::serializePropertyList(tree, platform::PropertyListFormat::Binary);
    return bytes;
}

bool VQWatchersWorker::unarchiveWatchers(const QByteArray& data, QList<VQWatcherPtr>* watchers,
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

#include "engine/VQWatchersWorker.h"

#include <QStringList>

#include <memory>

namespace {

// The worker made last; cleared when it goes so nobody reaches a destroyed list.
VQWatchersWorker* sharedWorker = nullptr;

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
        save();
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

bool VQWatchersWorker::save()
{
    return false;
}

void VQWatchersWorker::load() {}

QByteArray VQWatchersWorker::archiveWatchers(const QList<VQWatcher>&)
{
    return {};
}

bool VQWatchersWorker::unarchiveWatchers(const QByteArray&, QList<VQWatcherPtr>* watchers,
                                         QString* error, int* skipped)
{
    if (watchers)
        watchers->clear();
    if (error)
        *error = QStringLiteral("not implemented yet");
    if (skipped)
        *skipped = 0;
    return false;
}

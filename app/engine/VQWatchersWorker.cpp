// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatchersWorker.h"

#include "engine/VQListLimits.h"

#include <QCoreApplication>
#include <QUuid>

#include <atomic>
#include <memory>

namespace {

// The worker made last; cleared when it goes so nobody reaches a destroyed list.
// Atomic: workers of their own may be made and dropped on other threads (a save, a test).
std::atomic<VQWatchersWorker*> sharedWorker{nullptr};

// The default watcher is the same one in every process that starts from an empty list.
const QString defaultIdentifier = QStringLiteral("default");

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

VQWatchersWorker::VQWatchersWorker(Mode mode) : m_file(*this, mode)
{
    sharedWorker = this;
    m_file.load();
    std::lock_guard guard(m_lock);
    if (m_watchersArray.isEmpty()) {
        auto watcher = std::make_shared<VQWatcher>(defaultWatcherURL(), defaultWatcherTitle());
        watcher->setIdentifier(defaultIdentifier);
        m_watchersArray.append(std::move(watcher));
    }
}

VQWatchersWorker::~VQWatchersWorker()
{
    if (m_file.mode() == Mode::ReadWrite && !m_file.setAside())
        m_file.saveOrSetAside(nullptr, nullptr);
    VQWatchersWorker* self = this;
    sharedWorker.compare_exchange_strong(self, nullptr);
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
    auto watcher = std::make_shared<VQWatcher>();
    watcher->setIdentifier(newIdentifier());
    m_watchersArray.append(std::move(watcher));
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
    if (watcher->identifier().isEmpty())
        watcher->setIdentifier(newIdentifier());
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

namespace {

QString tooManyAtOnce()
{
    return QCoreApplication::translate("VQWatchersWorker",
                                       "more than %1 addresses at once; nothing was added")
        .arg(VQListLimits::current().maxWatchersPerRequest);
}

QString tooLargeText()
{
    return QCoreApplication::translate("VQWatchersWorker",
                                       "more than %1 characters of text at once; nothing was added")
        .arg(VQListLimits::current().maxRequestTextLength);
}

} // namespace

QString VQWatchersWorker::textTooLargeRefusal()
{
    return tooLargeText();
}

int VQWatchersWorker::insertWatchersFromText(const QString& text, qint32 index, QString* refusal,
                                             VQAddressLines::Refused* refused)
{
    VQAddResult result = insertFromTextLocked(text, index);
    if (refusal)
        *refusal = std::move(result.refusal);
    if (refused)
        *refused = result.refused;
    return result.count();
}

VQAddResult VQWatchersWorker::addWatchersFromText(const QString& text, qint32 index)
{
    const std::lock_guard guard(m_lock);
    return insertFromTextLocked(text, index);
}

VQAddResult VQWatchersWorker::insertFromTextLocked(const QString& text, qint32 index)
{
    VQAddResult result;
    result.first = index;
    if (index < 0 || index > m_watchersArray.size())
        return result;
    const VQListLimits& limits = VQListLimits::current();
    // Bounded before any line is looked at: the answer comes at once whatever the size.
    if (text.size() > limits.maxRequestTextLength) {
        result.refusal = tooLargeText();
        return result;
    }
    const VQAddressLines lines = VQAddressLines::read(text, limits.maxWatchersPerRequest);
    result.refused = lines.refused;
    if (lines.taken.size() > limits.maxWatchersPerRequest) {
        result.refusal = tooManyAtOnce();
        return result;
    }
    if (m_watchersArray.size() + lines.taken.size() > limits.maxWatchersPerList) {
        result.refusal =
            QCoreApplication::translate(
                "VQWatchersWorker", "the list would hold more than %1 watchers; nothing was added")
                .arg(limits.maxWatchersPerList);
        return result;
    }
    for (const VQAddressLines::Line& line : lines.taken) {
        auto watcher = std::make_shared<VQWatcher>(line.address, line.title);
        watcher->setIdentifier(newIdentifier());
        m_watchersArray.insert(index, std::move(watcher));
    }
    result.added = m_watchersArray.mid(index, lines.taken.size());
    return result;
}

void VQWatchersWorker::noteChanged(const VQWatcherPtr& watcher)
{
    if (!watcher)
        return;
    if (watcher->identifier().isEmpty())
        watcher->setIdentifier(newIdentifier());
    m_changeTimes.insert(watcher->identifier(), QDateTime::currentDateTimeUtc());
}

QList<VQWatcher> VQWatchersWorker::snapshotLocked()
{
    QList<VQWatcher> snapshot;
    snapshot.reserve(m_watchersArray.size());
    for (const VQWatcherPtr& watcher : std::as_const(m_watchersArray)) {
        if (watcher->identifier().isEmpty())
            watcher->setIdentifier(newIdentifier());
        snapshot.append(*watcher);
    }
    return snapshot;
}

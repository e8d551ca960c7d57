// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWatchersWorker.h"

#include "engine/VQListLimits.h"
#include "engine/VQWatcherListMerge.h"

#include <QCoreApplication>
#include <QSet>
#include <QUuid>

#include <atomic>
#include <memory>

namespace {

// The worker made last; cleared when it goes so nobody reaches a destroyed list.
// Atomic: workers of their own may be made and dropped on other threads (a save, a test).
std::atomic<VQWatchersWorker*> sharedWorker{nullptr};

// The default watcher is the same one in every process that starts from an empty list.
const QString defaultIdentifier = QStringLiteral("default");

// A random UUID, so watchers made in separate processes do not collide when VQWatcherListMerge
// matches them by identifier.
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
    // An empty list gets a default watcher. Its fixed identifier lets a merge see the defaults of
    // two processes as one watcher instead of keeping both.
    if (m_watchersArray.isEmpty()) {
        auto watcher = std::make_shared<VQWatcher>(defaultWatcherURL(), defaultWatcherTitle());
        watcher->setIdentifier(defaultIdentifier);
        m_watchersArray.append(std::move(watcher));
    }
}

VQWatchersWorker::~VQWatchersWorker()
{
    // A read-only worker writes nothing on its way out, nor does one whose list has been set aside
    // already.
    if (m_file.mode() == Mode::ReadWrite && !m_file.setAside())
        m_file.saveOrSetAside(nullptr, nullptr);
    VQWatchersWorker* self = this;
    // Clears the pointer only if it still names this worker; one made later has put itself there
    // and must stay reachable. The exchange overwrites its first argument on failure, hence the
    // local copy.
    sharedWorker.compare_exchange_strong(self, nullptr);
}

VQWatchersWorker* VQWatchersWorker::sharedInstance()
{
    // A worker constructed elsewhere registers itself and is returned here; made owns only one
    // created by this method.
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

// Changes the list without taking m_lock or emitting a signal, as do removeWorkerAtIndex,
// insertWatcher and moveWatcherFromIndex. appendNewWatcher, removeWatchers, insertWatchers and
// moveWatcher do both.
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
    // An index equal to the size is valid and appends.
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
    // to is a row counted before the move. In A B C D, moving 0 to 2 first gives A B A C D, and
    // the old copy is still at 0; moving 3 to 1 gives A D B C D, with the old copy pushed on to 4.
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

// Goes through the Locked helpers without taking m_lock or emitting a signal; addWatchersFromText
// is the form that does both. Either out parameter may be null.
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
    VQAddResult result;
    {
        // The lock covers only the preparation. insertAnnounced takes it again for the insertion
        // itself, because its signals go out between and after.
        const std::lock_guard guard(m_lock);
        result = watchersFromTextLocked(text, index);
    }
    if (result.count() > 0)
        insertAnnounced(result.added, index);
    return result;
}

VQAddResult VQWatchersWorker::insertFromTextLocked(const QString& text, qint32 index)
{
    VQAddResult result = watchersFromTextLocked(text, index);
    if (result.count() > 0)
        insertLocked(result.added, index);
    return result;
}

VQAddResult VQWatchersWorker::watchersFromTextLocked(const QString& text, qint32 index) const
{
    VQAddResult result;
    result.first = index;
    // An index outside the list gives an empty result with no refusal text.
    if (index < 0 || index > m_watchersArray.size())
        return result;
    const VQListLimits& limits = VQListLimits::current();
    // Bounded before any line is looked at: the answer comes at once whatever the size.
    if (text.size() > limits.maxRequestTextLength) {
        result.refusal = tooLargeText();
        return result;
    }
    const VQAddressLines lines = VQAddressLines::read(text, limits.maxWatchersPerRequest);
    // Set before the limits are tested, so a refused request reports its refused lines too.
    result.refused = lines.refused;
    // All or nothing: one address over the limit refuses the whole text instead of adding the
    // first ones.
    if (lines.taken.size() > limits.maxWatchersPerRequest) {
        result.refusal = tooManyAtOnce();
        return result;
    }
    // Reaching the limit exactly is allowed: with a limit of 100 and 98 watchers, two lines go in
    // and three are refused.
    if (m_watchersArray.size() + lines.taken.size() > limits.maxWatchersPerList) {
        result.refusal =
            QCoreApplication::translate(
                "VQWatchersWorker", "the list would hold more than %1 watchers; nothing was added")
                .arg(limits.maxWatchersPerList);
        return result;
    }
    // Each line goes in at index in turn, so the last line ends there.
    result.added.reserve(lines.taken.size());
    for (const VQAddressLines::Line& line : lines.taken) {
        auto watcher = std::make_shared<VQWatcher>(line.address, line.title);
        watcher->setIdentifier(newIdentifier());
        // Prepending reverses the lines: "a" then "b" put in at row 1 of x, y gives x, b, a, y.
        result.added.prepend(std::move(watcher));
    }
    return result;
}

// Needs an index from 0 to the size, which first() and sliced() rely on. The new list is built in
// one pass and then swapped in, so a long run does not shift the tail once for each watcher.
void VQWatchersWorker::insertLocked(const QList<VQWatcherPtr>& watchers, qint32 index)
{
    QList<VQWatcherPtr> rows;
    rows.reserve(m_watchersArray.size() + watchers.size());
    rows.append(m_watchersArray.first(index));
    for (const VQWatcherPtr& watcher : watchers) {
        if (watcher->identifier().isEmpty())
            watcher->setIdentifier(newIdentifier());
        rows.append(watcher);
    }
    rows.append(m_watchersArray.sliced(index));
    m_watchersArray = std::move(rows);
}

void VQWatchersWorker::insertAnnounced(const QList<VQWatcherPtr>& watchers, qint32 index)
{
    // This and the closing signal are emitted outside the guarded block, so a directly connected
    // slot may call methods that take m_lock.
    Q_EMIT watchersAboutToBeInserted(index, int(watchers.size()));
    {
        const std::lock_guard guard(m_lock);
        // The index was checked under an earlier lock, and the list may have become shorter since,
        // so it is capped to stay valid for insertLocked.
        insertLocked(watchers, std::min(index, qint32(m_watchersArray.size())));
    }
    Q_EMIT watchersInserted(index, int(watchers.size()));
}

void VQWatchersWorker::insertWatchers(const QList<VQWatcherPtr>& watchers, qint32 index)
{
    // A single null refuses the whole list, because insertLocked dereferences each entry.
    if (watchers.isEmpty() || watchers.contains(nullptr))
        return;
    {
        const std::lock_guard guard(m_lock);
        if (index < 0 || index > m_watchersArray.size())
            return;
    }
    insertAnnounced(watchers, index);
}

VQWatcherPtr VQWatchersWorker::appendNewWatcher()
{
    auto watcher = std::make_shared<VQWatcher>();
    watcher->setIdentifier(newIdentifier());
    qint32 count = 0;
    {
        const std::lock_guard guard(m_lock);
        count = watchersCount();
    }
    insertAnnounced({watcher}, count);
    return watcher;
}

void VQWatchersWorker::removeWatchers(qint32 first, qint32 count)
{
    QList<VQWatcherPtr> run;
    {
        const std::lock_guard guard(m_lock);
        // Written as a subtraction because first + count could overflow qint32. A first beyond the
        // end makes the right side negative and is refused as well.
        if (first < 0 || count <= 0 || count > m_watchersArray.size() - first)
            return;
        run = m_watchersArray.mid(first, count);
    }
    removeAnnounced(first, run);
}

void VQWatchersWorker::removeAnnounced(qint32 first, const QList<VQWatcherPtr>& run)
{
    Q_EMIT watchersAboutToBeRemoved(first, int(run.size()));
    {
        const std::lock_guard guard(m_lock);
        // The run was copied under an earlier lock. If those rows still hold the same objects they
        // go in one step; otherwise each watcher is looked up by pointer, and one already gone is
        // passed over.
        if (m_watchersArray.mid(first, run.size()) == run)
            m_watchersArray.remove(first, run.size());
        else
            for (const VQWatcherPtr& watcher : run)
                m_watchersArray.removeOne(watcher);
    }
    Q_EMIT watchersRemoved(first, int(run.size()));
}

void VQWatchersWorker::moveWatcher(qint32 from, qint32 to)
{
    VQWatcherPtr moving;
    {
        const std::lock_guard guard(m_lock);
        const qint32 count = watchersCount();
        // to is the row the watcher goes in front of, counted before the move, so both from and
        // from + 1 would leave it where it is.
        if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1)
            return;
        moving = m_watchersArray.at(from);
    }
    moveAnnounced(moving, from, to);
}

void VQWatchersWorker::moveAnnounced(const VQWatcherPtr& moving, qint32 from, qint32 to)
{
    Q_EMIT watcherAboutToBeMoved(from, to);
    {
        const std::lock_guard guard(m_lock);
        // Looked up again, because the row may have changed while the lock was released for the
        // signal.
        const qint32 at = rowOfLocked(moving.get());
        if (at >= 0)
            m_watchersArray.move(
                at, std::clamp(at < to ? to - 1 : to, 0, qint32(m_watchersArray.size()) - 1));
    }
    Q_EMIT watcherMoved(from, to);
}

// edit runs with m_lock held and the signal follows after its release. A watcher that is not in
// the list is still edited and its change time noted, but nothing is announced.
void VQWatchersWorker::changeWatcher(const VQWatcherPtr& watcher,
                                     const std::function<void(VQWatcher&)>& edit)
{
    if (!watcher)
        return;
    qint32 row = -1;
    {
        const std::lock_guard guard(m_lock);
        edit(*watcher);
        noteChanged(watcher);
        row = rowOfLocked(watcher.get());
    }
    if (row >= 0)
        Q_EMIT watcherChanged(row);
}

// Only tells listeners about a change made already; unlike changeWatcher it records no change
// time.
void VQWatchersWorker::announceChanged(const VQWatcherPtr& watcher)
{
    qint32 row = -1;
    {
        const std::lock_guard guard(m_lock);
        row = rowOfLocked(watcher.get());
    }
    if (row >= 0)
        Q_EMIT watcherChanged(row);
}

// Compares object addresses, not identifiers, so a copy of a watcher is not found.
qint32 VQWatchersWorker::rowOfLocked(const VQWatcher* watcher) const
{
    for (qsizetype i = 0; i < m_watchersArray.size(); ++i)
        if (m_watchersArray.at(i).get() == watcher)
            return qint32(i);
    return -1;
}

bool VQWatchersWorker::save()
{
    // Each round takes in what another writer saved since the last one; a writer that keeps
    // replacing the file is given up on.
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        Update update;
        const bool saved = m_file.saveUnlessChanged(&update);
        // An empty update means there was nothing to take in, so the result of the write is final.
        // Otherwise the list is brought up to date and the next round tries to write it.
        if (update.isEmpty())
            return saved;
        applyUpdate(update);
    }
    return false;
}

bool VQWatchersWorker::applyUpdate(const Update& update)
{
    if (update.isEmpty())
        return false;
    QList<VQWatcherPtr> target;
    QList<VQWatcherPtr> changedInPlace;
    {
        const std::lock_guard guard(m_lock);
        // What changed here since the update was prepared stays: the update's list is merged
        // with the list as it is now, from the list it was prepared from.
        const QList<VQWatcherListMerge::Merged> merged =
            VQWatcherListMerge::merge(update.mine, snapshotLocked(), update.merged, m_changeTimes,
                                      update.theirsTime, QDateTime::currentDateTimeUtc());
        // Built after snapshotLocked has given an identifier to each watcher lacking one; without
        // that they would share the empty key and hide one another.
        QHash<QString, VQWatcherPtr> live;
        live.reserve(m_watchersArray.size());
        for (const VQWatcherPtr& watcher : std::as_const(m_watchersArray))
            live.insert(watcher->identifier(), watcher);
        target.reserve(merged.size());
        for (const VQWatcherListMerge::Merged& entry : merged) {
            VQWatcherPtr watcher = live.value(entry.watcher.identifier());
            if (!watcher) {
                // Known only to the other side, so a new object is made; the remaining entries
                // keep the object that is already in the list.
                watcher = std::make_shared<VQWatcher>(entry.watcher);
            } else if (!entry.unchangedFromMine) {
                // In place: whoever holds the watcher (the check cycle, the edit sheet) sees it.
                *watcher = entry.watcher;
                changedInPlace.append(watcher);
            }
            target.append(std::move(watcher));
        }
    }
    // Called without the lock, since arrangeAs and the methods it uses take m_lock themselves and
    // emit signals.
    const bool arranged = arrangeAs(target);
    if (!changedInPlace.isEmpty()) {
        QList<qint32> rows;
        {
            const std::lock_guard guard(m_lock);
            // Rows are looked up only now because arrangeAs may have moved them. A watcher that
            // has left the list since gets -1 and is not announced.
            QHash<const VQWatcher*, qint32> rowOf;
            rowOf.reserve(m_watchersArray.size());
            for (qsizetype i = 0; i < m_watchersArray.size(); ++i)
                rowOf.insert(m_watchersArray.at(i).get(), qint32(i));
            for (const VQWatcherPtr& watcher : std::as_const(changedInPlace))
                rows.append(rowOf.value(watcher.get(), -1));
        }
        for (const qint32 row : std::as_const(rows))
            if (row >= 0)
                Q_EMIT watcherChanged(row);
    }
    m_file.recordApplied(update);
    return arranged || !changedInPlace.isEmpty();
}

// Turns the list into target by announced removals, insertions and moves, so listeners can follow
// it step by step. rows is a local copy that repeats each step, which keeps the row numbers right
// for the next one. Watchers are compared by pointer, and target must not name one twice.
bool VQWatchersWorker::arrangeAs(const QList<VQWatcherPtr>& target)
{
    bool changed = false;
    QSet<const VQWatcher*> wanted;
    wanted.reserve(target.size());
    for (const VQWatcherPtr& watcher : target)
        wanted.insert(watcher.get());
    QList<VQWatcherPtr> rows;
    {
        const std::lock_guard guard(m_lock);
        rows = m_watchersArray;
    }
    // Removals first, from the end, a run of neighbours at a time.
    for (qsizetype end = rows.size(); end > 0;) {
        if (wanted.contains(rows.at(end - 1).get())) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        // Stretches the run upwards over unwanted neighbours: with rows x, a, b, y and only x and
        // y wanted, one removal of two rows at row 1 is announced. Going from the end keeps the
        // numbers of earlier rows valid.
        while (first > 0 && !wanted.contains(rows.at(first - 1).get()))
            --first;
        removeAnnounced(qint32(first), rows.mid(first, end - first));
        rows.remove(first, end - first);
        changed = true;
        end = first;
    }
    // Then row by row: rows before i stand as in target.
    QSet<const VQWatcher*> present;
    // Not updated by the insertions below: an inserted watcher lands before the next i and is not
    // asked about again.
    present.reserve(rows.size());
    for (const VQWatcherPtr& watcher : std::as_const(rows))
        present.insert(watcher.get());
    for (qsizetype i = 0; i < target.size(); ++i) {
        if (i < rows.size() && rows.at(i) == target.at(i))
            continue;
        changed = true;
        if (!present.contains(target.at(i).get())) {
            // Gathers neighbouring new watchers into one insertion. For rows a, b and target a, n,
            // m, b, both n and m go in at row 1.
            qsizetype end = i + 1;
            while (end < target.size() && !present.contains(target.at(end).get()))
                ++end;
            const QList<VQWatcherPtr> adding = target.mid(i, end - i);
            insertAnnounced(adding, qint32(i));
            QList<VQWatcherPtr> arranged = rows.first(i);
            arranged.append(adding);
            arranged.append(rows.sliced(i));
            rows = std::move(arranged);
            // The loop's own increment then goes on to the row after the inserted run.
            i = end - 1;
            continue;
        }
        qsizetype from = i + 1;
        // Ends without a bounds test: the target watcher is among rows, and it cannot stand before
        // i because those rows already match other entries of target.
        while (rows.at(from) != target.at(i))
            ++from;
        // from is greater than i here, so i is both the row to go in front of and the final row,
        // and rows.move can take the same numbers. Rows a, b, c become c, a, b in a single move.
        moveAnnounced(target.at(i), qint32(from), qint32(i));
        rows.move(from, i);
    }
    return changed;
}

void VQWatchersWorker::noteChanged(const VQWatcherPtr& watcher)
{
    if (!watcher)
        return;
    // The time is stored by identifier, so a watcher without one must get it first. A later change
    // replaces the earlier time, and applyUpdate hands the times to the merge to settle fields
    // changed on both sides.
    if (watcher->identifier().isEmpty())
        watcher->setIdentifier(newIdentifier());
    m_changeTimes.insert(watcher->identifier(), QDateTime::currentDateTimeUtc());
}

QList<VQWatcher> VQWatchersWorker::snapshotLocked()
{
    QList<VQWatcher> snapshot;
    snapshot.reserve(m_watchersArray.size());
    for (const VQWatcherPtr& watcher : std::as_const(m_watchersArray)) {
        // The identifier goes to the live watcher before it is copied, so that a merge result made
        // from the copy can be matched to the object in the list.
        if (watcher->identifier().isEmpty())
            watcher->setIdentifier(newIdentifier());
        snapshot.append(*watcher);
    }
    return snapshot;
}

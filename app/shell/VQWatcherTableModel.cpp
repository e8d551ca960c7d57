// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherTableModel.h"

#include "engine/VQWatcher.h"
#include "engine/VQWatchersWorker.h"
#include "shell/VQDisplayText.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <utility>

namespace {

// The representations handed out by the last drag of rows (see isOwnRowDrag()).
QPointer<QMimeData> lastRowDrag;

// The watcher at row of the list, read under its lock: what read() answers of it, or
// fallback when there is no list or no such row.
template <typename Value, typename Read>
Value readWatcher(const VQWatchersWorker* list, int row, Value fallback, Read read)
{
    if (!list)
        return fallback;
    // Held until read() has answered, so read() must not take the list's lock again, and what it
    // answers must be a value that stays good after the lock is gone.
    const std::lock_guard guard(list->lock());
    const VQWatcherPtr watcher = list->watcherAtIndex(row);
    return watcher ? read(*watcher) : fallback;
}

} // namespace

VQWatcherTableModel::VQWatcherTableModel(DataSource source, QObject* parent)
    : QAbstractTableModel(parent), m_source(std::move(source))
{}

// Each function calls list() anew instead of keeping its answer, so a list that has gone away
// yields the fallbacks. Cell values, the background and the last check are read live from the
// list, while icons and screen reader texts use the model's own rows.
VQWatcherTableModel::DataSource
VQWatcherTableModel::listSource(std::function<VQWatchersWorker*()> list, Drop acceptDrop)
{
    DataSource source;
    source.rowStates = [list] { return rowStatesOf(list()); };
    source.objectValue = [list](const QString& column, int row) -> QVariant {
        return readWatcher(list(), row, QVariant(QString()), [&](const VQWatcher& watcher) {
            if (column == QLatin1String("ID")) {
                // Rows count from 0 and are shown from 1: row 4 reads "5", or "•5•" while its
                // watcher has an unseen update status.
                if (watcher.status() == VQWatcher::StatusUpdated)
                    return QVariant(QStringLiteral("\u2022%1\u2022").arg(row + 1));
                return QVariant(QString::number(row + 1));
            }
            if (column == QLatin1String("Page"))
                return QVariant(watcher.title().isEmpty() ? watcher.url() : watcher.title());
            // A watcher without a date answers an invalid date, not an empty text: data() tells
            // dates by their type and shows this one as an empty cell.
            if (column == QLatin1String("LastUpdate"))
                return watcher.lastUpdate() ? QVariant(*watcher.lastUpdate())
                                            : QVariant(QDateTime());
            return QVariant(QString());
        });
    };
    source.cellBackground = [list](const QString& column, int row) -> std::optional<QColor> {
        if (column != QLatin1String("ID"))
            return std::nullopt;
        return readWatcher(list(), row, std::optional<QColor>(),
                           [](const VQWatcher& watcher) -> std::optional<QColor> {
                               if (watcher.status() == VQWatcher::StatusUpdated)
                                   return QColor::fromRgbF(0.9f, 0.1f, 0.1f, 1.0f);
                               return std::nullopt;
                           });
    };
    source.lastCheck = [list](int row) {
        return readWatcher(list(), row, VQCheckOutcome{},
                           [](const VQWatcher& watcher) { return watcher.lastCheck(); });
    };
    source.address = [list](int row) {
        return readWatcher(list(), row, QString(),
                           [](const VQWatcher& watcher) { return watcher.url(); });
    };
    source.writeRows = [list](const QList<int>& rows) { return writeRowsOf(list(), rows); };
    source.validateDrop = [list](const QMimeData* data, int row, DropOperation operation) {
        // Between rows only; the table takes text (its own rows carry their addresses as text).
        if (!data || !data->hasText() || operation != DropOperation::Above || row < 0)
            return false;
        // With no list, row 0 is the one place a drop can go.
        const VQWatchersWorker* worker = list();
        if (!worker)
            return row <= 0;
        const std::lock_guard guard(worker->lock());
        // The row equal to the count is allowed and means after the last: with three watchers,
        // rows 0 to 3 pass.
        return row <= worker->watchersCount();
    };
    source.acceptDrop = std::move(acceptDrop);
    return source;
}

// Copies the rows from first on, or to the end of the list when count is negative. The range is
// cut to what the list holds: of five watchers, first 3 and count 4 give rows 3 and 4, so the
// answer may be shorter than asked for.
QList<VQWatcherTableModel::RowState> VQWatcherTableModel::rowStatesOf(const VQWatchersWorker* list,
                                                                      int first, int count)
{
    QList<RowState> rows;
    if (!list)
        return rows;
    const std::lock_guard guard(list->lock());
    const qint32 end =
        count < 0 ? list->watchersCount() : std::min(list->watchersCount(), qint32(first + count));
    // When first lies past the end the difference is negative; nothing is reserved and the loop
    // does not run.
    rows.reserve(std::max(0, end - first));
    for (qint32 i = std::max(0, first); i < end; ++i) {
        const VQWatcherPtr watcher = list->watcherAtIndex(i);
        RowState row;
        // Kept to tell rows apart, not to reach the watcher: the row does not keep it alive.
        row.watcher = watcher.get();
        if (watcher) {
            row.status = watcher->status();
            row.page = watcher->title().isEmpty() ? watcher->url() : watcher->title();
            if (watcher->lastUpdate())
                row.lastUpdate = *watcher->lastUpdate();
            row.checkFailed = watcher->lastCheck().failed();
            row.paused = watcher->settings().paused;
            row.isNew = watcher->isNew();
        }
        rows.append(row);
    }
    return rows;
}

// Writes the dragged rows twice: their numbers, counted from 0 and joined as in "2-5", for a drop
// inside the table, and their addresses, one a line, as text for other programs.
QMimeData* VQWatcherTableModel::writeRowsOf(const VQWatchersWorker* list, const QList<int>& rows)
{
    auto* data = new QMimeData;
    QStringList numbers;
    QString addresses;
    addresses.reserve(30);
    {
        // Starts without a mutex, so that the loop below can run with or without a list.
        std::unique_lock<std::mutex> guard;
        if (list)
            guard = std::unique_lock(list->lock());
        for (int row : rows) {
            numbers.append(QString::number(row));
            const VQWatcherPtr watcher = list ? list->watcherAtIndex(row) : nullptr;
            // A row without a watcher still adds an empty line, which keeps the lines in step with
            // the row numbers.
            addresses += (watcher ? watcher->url() : QString()) + QLatin1Char('\n');
        }
    }
    data->setData(RowListType, numbers.join(QLatin1Char('-')).toUtf8());
    data->setText(addresses);
    // The pointer clears itself when the drag deletes its data, so a later drag is not mistaken
    // for this one.
    lastRowDrag = data;
    return data;
}

// Leaves the former list and follows this one's signals. The rows are not read here: the model
// keeps those it has until reloadData() or an announced change. Each change comes as a pair of
// signals, and m_announced remembers between the two which kind was begun, so Qt's begin and end
// calls stay matched.
void VQWatcherTableModel::followList(VQWatchersWorker* list)
{
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = list;
    m_announced = Announced::Nothing;
    if (!list)
        return;
    // Each "about to" announcement begins the change here, its pair ends it; a pair whose rows
    // this model does not hold (a change made without announcement came first) is left to the
    // next reload.
    connect(list, &VQWatchersWorker::watchersAboutToBeInserted, this, [this](int first, int count) {
        // Cleared before the tests, so that when an announcement is turned down, its second signal
        // finds nothing begun and does nothing.
        m_announced = Announced::Nothing;
        if (count <= 0)
            return;
        // A row past the end means the end: with three rows, an announced row 10 becomes 3. Qt
        // takes the last row as inclusive, so two rows from 3 on are announced as 3 to 4.
        m_announcedFirst = std::clamp(first, 0, int(m_rows.size()));
        m_announcedCount = count;
        m_announced = Announced::Insert;
        beginInsertRows({}, m_announcedFirst, m_announcedFirst + count - 1);
    });
    connect(list, &VQWatchersWorker::watchersInserted, this, [this] {
        // Reads and clears the announcement in one step; a signal whose own kind was not begun is
        // ignored.
        if (std::exchange(m_announced, Announced::Nothing) != Announced::Insert)
            return;
        // The states can be read only now that the list holds the new watchers; the first signal
        // comes before that.
        QList<RowState> added = rowStatesOf(m_followed, m_announcedFirst, m_announcedCount);
        // The model holds exactly the rows it announced.
        added.resize(m_announcedCount);
        for (qsizetype i = 0; i < added.size(); ++i)
            m_rows.insert(m_announcedFirst + i, added.at(i));
        endInsertRows();
    });
    connect(list, &VQWatchersWorker::watchersAboutToBeRemoved, this, [this](int first, int count) {
        m_announced = Announced::Nothing;
        // A range that does not fit the rows held here is refused whole, not cut to fit.
        if (count <= 0 || first < 0 || first + count > m_rows.size())
            return;
        m_announcedFirst = first;
        m_announcedCount = count;
        m_announced = Announced::Remove;
        beginRemoveRows({}, first, first + count - 1);
    });
    connect(list, &VQWatchersWorker::watchersRemoved, this, [this] {
        if (std::exchange(m_announced, Announced::Nothing) != Announced::Remove)
            return;
        // The rows leave between Qt's begin and end calls; the view expects the row count to
        // change just there.
        m_rows.remove(m_announcedFirst, m_announcedCount);
        endRemoveRows();
    });
    connect(list, &VQWatchersWorker::watcherAboutToBeMoved, this, [this](int from, int to) {
        m_announced = Announced::Nothing;
        const int count = int(m_rows.size());
        // `to` is the row to drop before, so both `from` and `from + 1` leave the watcher where it
        // is. beginMoveRows() refuses those as well.
        if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1)
            return;
        if (!beginMoveRows({}, from, from, {}, to))
            return;
        // For a move the two fields hold the source row and the row to drop before, not a first
        // row and a count.
        m_announcedFirst = from;
        m_announcedCount = to;
        m_announced = Announced::Move;
    });
    connect(list, &VQWatchersWorker::watcherMoved, this, [this] {
        if (std::exchange(m_announced, Announced::Nothing) != Announced::Move)
            return;
        const int from = m_announcedFirst;
        const int to = m_announcedCount;
        // QList::move() wants the final index. Going down, the row's own removal shifts its target
        // up by one: from 1 to before 4 is move(1, 3), while from 4 to before 1 is move(4, 1).
        m_rows.move(from, from < to ? to - 1 : to);
        endMoveRows();
    });
    connect(list, &VQWatchersWorker::watcherChanged, this, [this](int row) {
        if (row < 0 || row >= m_rows.size())
            return;
        // Reads the one row afresh; the answer is empty if the list is gone or has become shorter.
        const QList<RowState> now = rowStatesOf(m_followed, row, 1);
        if (now.isEmpty())
            return;
        m_rows[row] = now.first();
        // Every cell, tooltips and descriptions included, may show something else.
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

// Compares the object itself, so a drag from another running copy of the program, though it may
// carry the same format, is not taken for the table's own.
bool VQWatcherTableModel::isOwnRowDrag(const QMimeData* data)
{
    return data && data == lastRowDrag.data() && data->hasFormat(RowListType);
}

// The order here is the order of the columns. The header titles and the widths set by the table
// rely on it, so they must change together.
QStringList VQWatcherTableModel::columnIdentifiers()
{
    return {QStringLiteral("ID"), QStringLiteral("Page"), QStringLiteral("LastUpdate")};
}

// Brings the rows in line with the source by removing, inserting, moving and then updating, so
// that the view keeps its selection and scroll position where it can. A reset, which loses both,
// is the way out when rows cannot be told apart or the order has changed too much.
void VQWatcherTableModel::reloadData()
{
    const QList<RowState> now = m_source.rowStates ? m_source.rowStates() : QList<RowState>();
    QSet<const void*> before;
    QSet<const void*> after;
    QHash<const void*, int> rowBefore;
    before.reserve(m_rows.size());
    after.reserve(now.size());
    for (const RowState& row : m_rows) {
        // The set's size serves as the row number, which holds while no watcher comes twice. With
        // a repeated watcher the set ends up smaller than the list, and the numbers go unused
        // because the model is reset.
        rowBefore.insert(row.watcher, int(before.size()));
        before.insert(row.watcher);
    }
    for (const RowState& row : now)
        after.insert(row.watcher);
    // Rows are told apart by their watcher; a list holding one watcher twice is shown afresh.
    if (before.size() != m_rows.size() || after.size() != now.size()) {
        beginResetModel();
        m_rows = now;
        endResetModel();
        return;
    }

    // Rows whose watcher left the list, bottom up, a run at a time.
    for (qsizetype i = m_rows.size() - 1; i >= 0;) {
        if (after.contains(m_rows.at(i).watcher)) {
            --i;
            continue;
        }
        // Going from A B C D to A D, the walk stops on C as the last row, passes B, and removes
        // rows 1 to 2 in one step. Working from the bottom leaves the numbers of the rows still to
        // be looked at unchanged.
        const qsizetype last = i;
        while (i >= 0 && !after.contains(m_rows.at(i).watcher))
            --i;
        beginRemoveRows({}, int(i + 1), int(last));
        m_rows.remove(i + 1, last - i);
        endRemoveRows();
    }
    // Rows of new watchers, top down, a run at a time.
    for (qsizetype i = 0; i < now.size();) {
        if (before.contains(now.at(i).watcher)) {
            ++i;
            continue;
        }
        // The run goes in at its place in the new list, since the new rows above it are in
        // already. After this loop the model holds exactly the watchers of the new list, perhaps
        // in another order, which moveRowsInto() needs.
        const qsizetype first = i;
        while (i < now.size() && !before.contains(now.at(i).watcher))
            ++i;
        const qsizetype at = std::min(first, m_rows.size());
        beginInsertRows({}, int(at), int(at + (i - first) - 1));
        for (qsizetype k = first; k < i; ++k)
            m_rows.insert(at + (k - first), now.at(k));
        endInsertRows();
    }
    if (!moveRowsInto(now)) {
        // Some rows may have been moved before it gave up; replacing them all puts that right.
        beginResetModel();
        m_rows = now;
        endResetModel();
        return;
    }

    // Rows that show something else now: other values, or another row number.
    qsizetype first = -1;
    // Runs one step past the last row, where nothing counts as changed, so that a run reaching the
    // end is announced too.
    for (qsizetype i = 0; i <= now.size(); ++i) {
        bool changed = false;
        if (i < now.size()) {
            const auto was = rowBefore.constFind(now.at(i).watcher);
            // The number shown depends on the row, so a watcher that slid from row 3 to row 2 must
            // be painted again even if its own values are equal.
            changed = m_rows.at(i) != now.at(i) || (was != rowBefore.constEnd() && *was != i);
        }
        if (changed && first < 0)
            first = i;
        if (!changed && first >= 0) {
            // The new values go in before the signal, because the view may read them while it is
            // being told.
            for (qsizetype k = first; k < i; ++k)
                m_rows.replace(k, now.at(k));
            Q_EMIT dataChanged(index(int(first), 0), index(int(i - 1), columnCount() - 1));
            first = -1;
        }
    }
}

// Puts the rows into the order of `now`, comparing watchers alone; changed values are left to the
// caller. Both lists must hold the same watchers, each once. False means that the order is not
// reached and the caller has to reset the model.
bool VQWatcherTableModel::moveRowsInto(const QList<RowState>& now)
{
    // Only the middle between the rows that kept their place has to move.
    const qsizetype count = m_rows.size();
    // Going from A B C D E to A C D B E, first stops at 1 and end at 4, so the middle is B C D on
    // one side and C D B on the other.
    qsizetype first = 0;
    while (first < count && m_rows.at(first).watcher == now.at(first).watcher)
        ++first;
    if (first == count)
        return true;
    qsizetype end = count;
    while (end > first && m_rows.at(end - 1).watcher == now.at(end - 1).watcher)
        --end;
    // Tells whether the rows from `from` up to `to` stand `shift` places further on in the new
    // order. In the example, C and D at rows 2 and 3 match rows 1 and 2 with a shift of -1, so B
    // alone has moved.
    const auto sameFrom = [&](qsizetype from, qsizetype to, qsizetype shift) {
        for (qsizetype i = from; i < to; ++i)
            if (m_rows.at(i).watcher != now.at(i + shift).watcher)
                return false;
        return true;
    };
    // One row moved down: the first of the middle is its last now.
    if (m_rows.at(first).watcher == now.at(end - 1).watcher && sameFrom(first + 1, end, -1)) {
        // The two calls count differently: Qt takes the row to drop before, as numbered ahead of
        // the move, here 4, and QList::move() the final index, here 3.
        beginMoveRows({}, int(first), int(first), {}, int(end));
        m_rows.move(first, end - 1);
        endMoveRows();
        return true;
    }
    // One row moved up: the last of the middle is its first now.
    if (m_rows.at(end - 1).watcher == now.at(first).watcher && sameFrom(first, end - 1, 1)) {
        // Going up, nothing above the target shifts, so both calls take the same row.
        beginMoveRows({}, int(end - 1), int(end - 1), {}, int(first));
        m_rows.move(end - 1, first);
        endMoveRows();
        return true;
    }
    // Anything else, one row at a time while that stays short; a new order otherwise.
    constexpr int mostMoves = 64;
    int moves = 0;
    for (qsizetype i = first; i < end; ++i) {
        // Rows before i are in their final place by now, so the watcher wanted here must stand
        // further down.
        if (m_rows.at(i).watcher == now.at(i).watcher)
            continue;
        // Each move costs a search and a notice to the view; past 64 of them a reset is cheaper.
        if (++moves > mostMoves)
            return false;
        qsizetype from = i + 1;
        while (from < end && m_rows.at(from).watcher != now.at(i).watcher)
            ++from;
        if (from == end)
            return false;
        beginMoveRows({}, int(from), int(from), {}, int(i));
        m_rows.move(from, i);
        endMoveRows();
    }
    return true;
}

int VQWatcherTableModel::rowCount(const QModelIndex& parent) const
{
    // The cells of a table have no rows of their own, so a valid parent answers 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VQWatcherTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

// Answers each role in turn and returns as soon as one is settled; what is left at the end is the
// text of the cell and the tooltip of the page column. Icons and the pause come from the model's
// rows, texts and colours from the source.
QVariant VQWatcherTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnIdentifiers().size())
        return {};
    const QString column = columnIdentifiers().at(index.column());
    if (role == Qt::BackgroundRole) {
        if (!m_source.cellBackground)
            return {};
        const std::optional<QColor> colour = m_source.cellBackground(column, index.row());
        return colour ? QVariant(*colour) : QVariant();
    }
    if (role == Qt::AccessibleTextRole)
        return accessibleText(column, index.row());
    if (role == Qt::AccessibleDescriptionRole)
        return rowDescription(index.row());
    if (role == Qt::TextAlignmentRole && column == QLatin1String("ID"))
        return int(Qt::AlignCenter);
    // Null when the index lies past the rows held here; what depends on the row is then left out.
    const RowState* row = index.row() < m_rows.size() ? &m_rows.at(index.row()) : nullptr;
    const bool paused = row && row->paused;
    if (role == Qt::DecorationRole) {
        if (column != QLatin1String("Page") || !row)
            return {};
        // A failure needs the user more than a pause or newness does.
        if (row->checkFailed)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (paused)
            return QApplication::style()->standardIcon(QStyle::SP_MediaPause);
        if (row->isNew) {
            // Made once per model: cells ask for it at every paint.
            if (m_newIcon.isNull())
                m_newIcon = newIcon();
            return m_newIcon;
        }
        return {};
    }
    std::optional<VQCheckOutcome> lastCheck;
    QString checkLines;
    if (role == Qt::ToolTipRole) {
        // Asked for when a tooltip is wanted, not at each paint, as it takes the list's lock.
        if (m_source.lastCheck)
            lastCheck = m_source.lastCheck(index.row());
        QStringList lines;
        if (paused)
            lines << tr("Paused: not checked until resumed");
        if (row && row->isNew)
            lines << newText(row->lastUpdate);
        if (lastCheck)
            lines << lastCheckText(*lastCheck);
        checkLines = lines.join(QLatin1Char('\n'));
    }
    // The number and date columns show the state of the check alone. The page column goes on and
    // puts its title or address above it.
    if (role == Qt::ToolTipRole && column != QLatin1String("Page"))
        return checkLines.isEmpty() ? QVariant() : VQDisplayText::toolTip(checkLines);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (!m_source.objectValue)
        return QString();
    const QVariant value = m_source.objectValue(column, index.row());
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        // An empty cell stands for no date; accessibleText() turns that emptiness into "never".
        if (!date.isValid())
            return QString();
        return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    }
    // Titles and addresses come from pages and other programs: cut before the view measures
    // or paints them, and tooltips escaped (QToolTip would guess markup).
    if (role == Qt::ToolTipRole) {
        // The title or address on the first line (cut to a line of its own), the check below.
        QString tip = VQDisplayText::elided(value.toString(), VQDisplayText::ToolTipLength / 2);
        if (!checkLines.isEmpty())
            tip += QLatin1Char('\n') + checkLines;
        return VQDisplayText::toolTip(tip);
    }
    return VQDisplayText::elided(value.toString());
}

// Without a valid time the outcome's text stands alone, so the sentence does not have a gap where
// the time should be.
QString VQWatcherTableModel::lastCheckText(const VQCheckOutcome& outcome)
{
    if (outcome.result == VQCheckOutcome::Result::None)
        return tr("Not checked yet");
    QString when;
    if (outcome.checkedAt && outcome.checkedAt->isValid())
        when = QLocale().toString(outcome.checkedAt->toLocalTime(), QLocale::ShortFormat);
    if (when.isEmpty())
        return outcome.text();
    return tr("Last checked %1: %2").arg(when, outcome.text());
}

// Starts from the text the cell shows and puts into words what the eye gets from marks and icons.
// data() is asked for its display role here, so the two do not call each other in a circle.
QString VQWatcherTableModel::accessibleText(const QString& column, int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const RowState& state = m_rows.at(row);
    if (column == QLatin1String("ID")) {
        // The bullets are a mark for the eye; a reader hears the word.
        if (state.isNew)
            return tr("%1, new").arg(row + 1);
        if (state.status == VQWatcher::StatusUpdated)
            return tr("%1, updated").arg(row + 1);
        return QString::number(row + 1);
    }
    const QString shown = data(index(row, int(columnIdentifiers().indexOf(column)))).toString();
    // The warning and pause icons, in words.
    if (column == QLatin1String("Page") && state.checkFailed)
        return tr("%1, last check failed").arg(shown);
    if (column == QLatin1String("Page") && state.paused)
        return tr("%1, paused").arg(shown);
    if (column == QLatin1String("LastUpdate") && shown.isEmpty())
        return tr("never");
    return shown;
}

// Describes the whole row in one text, whichever cell asks: page, address, newness or update,
// pause and last check, with a full stop between them.
QString VQWatcherTableModel::rowDescription(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const RowState& state = m_rows.at(row);
    QStringList parts;
    parts.append(VQDisplayText::elided(state.page));
    const QString address = m_source.address ? m_source.address(row) : QString();
    // An untitled watcher already has its address as the page text, so it is not read out twice.
    if (!address.isEmpty() && address != state.page)
        parts.append(VQDisplayText::elided(address));
    if (state.isNew)
        parts.append(newText(state.lastUpdate));
    else if (state.status == VQWatcher::StatusUpdated)
        parts.append(tr("Updated"));
    if (state.paused)
        parts.append(tr("Paused: not checked until resumed"));
    if (m_source.lastCheck)
        parts.append(lastCheckText(m_source.lastCheck(row)));
    // Empty parts are dropped, or the joined text would hold full stops with nothing between them.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(". "));
}

QString VQWatcherTableModel::newText(const QDateTime& firstCheck)
{
    if (!firstCheck.isValid())
        return tr("New: first check at an unknown time");
    return tr("New: first check on %1")
        .arg(QLocale().toString(firstCheck.toLocalTime(), QLocale::ShortFormat));
}

QIcon VQWatcherTableModel::newIcon()
{
    // Drawn rather than taken from the icon theme, which may have no such icon: a gold star,
    // unlike the warning of a failed check and the red mark of a change.
    QIcon made;
    // Drawn at several sizes, so that the view can pick one near its own instead of stretching a
    // small one.
    for (const int size : {16, 22, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath star;
        const double centre = size / 2.0;
        for (int point = 0; point < 10; ++point) {
            // Ten corners, 36 degrees apart, alternate between the tips and the notches of a
            // five-pointed star; the first points straight up. At size 32 the centre is 16 and a
            // tip's radius 15.36, which puts the first corner at (16, 0.64).
            const double radius = (point % 2 == 0 ? 0.48 : 0.2) * size;
            const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
            const QPointF at(centre + radius * std::cos(angle), centre + radius * std::sin(angle));
            if (point == 0)
                star.moveTo(at);
            else
                star.lineTo(at);
        }
        star.closeSubpath();
        // The outline grows with the size, from 1 pixel at 16 to 3 at 48, and is not thinner than
        // 1.
        painter.setPen(QPen(QColor(150, 100, 0), std::max(1.0, size / 16.0)));
        painter.setBrush(QColor(255, 196, 0));
        painter.drawPath(star);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        made.addPixmap(pixmap);
    }
    return made;
}

QVariant VQWatcherTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row headers stay hidden, but screen readers still meet them.
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 &&
        section < rowCount())
        return tr("Row %1").arg(section + 1);
    if (orientation != Qt::Horizontal || section < 0 || section >= columnIdentifiers().size())
        return {};
    // The column's untranslated identifier, for code that must know the column whatever the
    // language.
    if (role == Qt::UserRole)
        return columnIdentifiers().at(section);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr("#");
    case 1:
        return tr("Page");
    // The section was checked against the number of columns above, so this can only be column 2.
    default:
        return tr("Last Update");
    }
}

Qt::ItemFlags VQWatcherTableModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the table itself, that is the gaps between the rows and the
    // empty space below them.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Rows take no drop onto themselves, so the view counts a drop on a row's upper half as
    // one before it and on its lower half as one after it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList VQWatcherTableModel::mimeTypes() const
{
    // Drops are accepted by their plain text; the row list rides along on internal drags.
    return {QStringLiteral("text/plain")};
}

QMimeData* VQWatcherTableModel::mimeData(const QModelIndexList& indexes) const
{
    // The view passes one index for each selected cell, so a row selected whole comes up once per
    // column; its number is taken once.
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    // With null the view starts no drag.
    if (rows.isEmpty() || !m_source.writeRows)
        return nullptr;
    return m_source.writeRows(rows);
}

Qt::DropActions VQWatcherTableModel::supportedDragActions() const
{
    // A copy wherever the rows go: the table moves its own rows itself on the drop.
    return Qt::CopyAction;
}

Qt::DropActions VQWatcherTableModel::supportedDropActions() const
{
    // Other programs may offer any of these; dropMimeData() treats them alike.
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// Turns Qt's way of naming a drop place into one row and a position. With three rows, a valid
// parent at row 1 means on row 1, row 2 without a parent means before row 2, and row -1 means the
// empty space, which becomes before row 3, the end.
std::pair<int, VQWatcherTableModel::DropOperation>
VQWatcherTableModel::dropTarget(int row, const QModelIndex& parent) const
{
    if (parent.isValid())
        return {parent.row(), DropOperation::On};
    if (row < 0)
        return {rowCount(), DropOperation::Above};
    return {row, DropOperation::Above};
}

// The drop action and the column do not matter here: what counts is that there is text and that
// the source accepts the row.
bool VQWatcherTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                          const QModelIndex& parent) const
{
    if (!data || !data->hasText() || !m_source.validateDrop)
        return false;
    const auto [target, operation] = dropTarget(row, parent);
    return m_source.validateDrop(data, target, operation);
}

bool VQWatcherTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                       int column, const QModelIndex& parent)
{
    // By Qt's convention an ignored action counts as handled, with nothing done.
    if (action == Qt::IgnoreAction)
        return true;
    // Tested again on the drop itself, because the list may have changed since the pointer last
    // moved.
    if (!canDropMimeData(data, action, row, column, parent) || !m_source.acceptDrop)
        return false;
    const auto [target, operation] = dropTarget(row, parent);
    return m_source.acceptDrop(data, target, operation);
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherTable.h"

#include "engine/VQWatchersWorker.h"
#include "shell/VQWatcherTableModel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Drags from other applications are taken as copies, so a text editor that offers to move its
// selection keeps it; a drag that offers no copy is refused. The table's own rows are left to
// the view (they move on the drop, as copies to the drag).
class ExternalDropsAsCopies : public QObject
{
public:
    // The table is kept to recognise drags that start in it; the parent owns the filter.
    ExternalDropsAsCopies(QAbstractItemView* table, QObject* parent)
        : QObject(parent), m_table(table)
    {}

protected:
    // Installed on the viewport, which is where a view gets its drag events. False lets an event
    // go on to the view, true ends it here.
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        // This also lets through the copy sent below: it comes back to this filter, proposes a
        // copy and passes. Without that test the filter would call itself without end.
        if (drop->source() == m_table || drop->proposedAction() == Qt::CopyAction)
            return false;
        if (!(drop->possibleActions() & Qt::CopyAction)) {
            drop->ignore();
            return true;
        }
        // The same event offering the copy alone, which the view then proposes and accepts.
        const QPoint point = drop->position().toPoint();
        // The view handles each kind of event as its own class, so the copy must be of the same
        // class as the original. Enter and move events take a whole-pixel point, a drop its exact
        // position.
        std::unique_ptr<QDropEvent> copy;
        if (type == QEvent::DragEnter)
            copy = std::make_unique<QDragEnterEvent>(point, Qt::CopyAction, drop->mimeData(),
                                                     drop->buttons(), drop->modifiers());
        else if (type == QEvent::DragMove)
            copy = std::make_unique<QDragMoveEvent>(point, Qt::CopyAction, drop->mimeData(),
                                                    drop->buttons(), drop->modifiers());
        else
            copy = std::make_unique<QDropEvent>(drop->position(), Qt::CopyAction, drop->mimeData(),
                                                drop->buttons(), drop->modifiers());
        QCoreApplication::sendEvent(target, copy.get());
        // The view has answered the copy by now, as sendEvent() returns after delivery. Its answer
        // goes back into the original event, which is the one the drag's source learns from.
        drop->setDropAction(Qt::CopyAction);
        drop->setAccepted(copy->isAccepted());
        return true;
    }

private:
    QAbstractItemView* m_table;
};

// Enter and Return on the table do what a double click does, for those who use the keyboard.
class TableEnterKey : public QObject
{
public:
    TableEnterKey(std::function<void()> enter, QObject* parent)
        : QObject(parent), m_enter(std::move(enter))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad's Enter carries the keypad modifier, so that one is disregarded; with
            // Ctrl, Shift or Alt held the key goes on to the table.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_enter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter;
};

} // namespace

// Without a view nothing is set up, and the selection methods then answer empty or do nothing.
VQWatcherTable::VQWatcherTable(QTableView* view, VQWatcherTableModel* model,
                               std::function<VQWatchersWorker*()> list, QObject* parent)
    : QObject(parent), m_view(view), m_list(std::move(list))
{
    QTableView* table = view;
    if (!table)
        return;
    // Must come before the selection model is used below: setModel() gives the view a new one, and
    // connections to an earlier one would report nothing more.
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setDragEnabled(true);
    table->setAcceptDrops(true);
    table->viewport()->setAcceptDrops(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDefaultDropAction(Qt::CopyAction);
    table->viewport()->installEventFilter(new ExternalDropsAsCopies(table, table->viewport()));
    // Drops go between rows instead of replacing the row under the pointer.
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    // The number and date columns start at set widths; the page column takes what is left.
    table->horizontalHeader()->resizeSection(0, 56);
    table->horizontalHeader()->resizeSection(2, 150);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &VQWatcherTable::rowMenuRequested);
    connect(table, &QAbstractItemView::doubleClicked, this, &VQWatcherTable::activated);
    table->installEventFilter(new TableEnterKey([this] { Q_EMIT activated(); }, table));
    // Arrows move inside the table; Tab goes on to the window's next control.
    table->setTabKeyNavigation(false);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VQWatcherTable::selectionChanged);
    // A reset clears the selection without a selectionChanged signal from the selection model, so
    // it is reported from here.
    connect(model, &QAbstractItemModel::modelReset, this, &VQWatcherTable::selectionChanged);
    // The row that has the keyboard's focus is selected from the start, so the commands on
    // the selected watcher work before any click.
    if (model->rowCount() > 0 && !table->selectionModel()->hasSelection())
        table->setCurrentIndex(model->index(0, 0));
}

qint32 VQWatcherTable::selectedRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

// The selection model lists rows in the order they were selected, hence the sort. Rows that a
// filter hides may still be selected in the view and are left out, so a command does not touch
// what the user cannot see.
QList<int> VQWatcherTable::selectedRows() const
{
    QList<int> rows;
    QTableView* table = m_view;
    if (!table || !table->selectionModel() || !table->selectionModel()->hasSelection())
        return rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        if (!table->isRowHidden(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows are read before the lock is taken, and the watchers under one lock, so they come from
// one state of the list. A row with no watcher is skipped, which can make the answer shorter than
// selectedRows().
QList<VQWatcherPtr> VQWatcherTable::selectedWatchers() const
{
    QList<VQWatcherPtr> watchers;
    VQWatchersWorker* worker = m_list ? m_list() : nullptr;
    if (!worker)
        return watchers;
    const QList<int> rows = selectedRows();
    const std::lock_guard guard(worker->lock());
    for (int row : rows)
        if (VQWatcherPtr watcher = worker->watcherAtIndex(row))
            watchers.append(watcher);
    return watchers;
}

void VQWatcherTable::selectRow(int row)
{
    QTableView* table = m_view;
    if (table && table->model() && row >= 0 && row < table->model()->rowCount())
        table->selectRow(row);
}

// Finds the rows by walking the list once. When none of the watchers is in it, the present
// selection stays.
void VQWatcherTable::selectWatchers(const QList<VQWatcherPtr>& watchers)
{
    QTableView* table = m_view;
    VQWatchersWorker* worker = m_list ? m_list() : nullptr;
    if (!table || !worker || !table->selectionModel() || watchers.isEmpty())
        return;
    QItemSelection selection;
    int first = -1;
    {
        // Held for the search alone. Selecting emits signals whose receivers may want the same
        // lock, so the block ends before the selection is changed.
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            if (!watchers.contains(worker->watcherAtIndex(i)))
                continue;
            const QModelIndex index = table->model()->index(i, 0);
            selection.select(index, index);
            if (first < 0)
                first = i;
        }
    }
    if (first < 0)
        return;
    // The selection holds just the first cell of each row; the Rows flag widens it to whole rows.
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    // NoUpdate moves the keyboard's focus to the topmost row found and keeps the others selected;
    // setting the current index through the view would select that row alone.
    table->selectionModel()->setCurrentIndex(table->model()->index(first, 0),
                                             QItemSelectionModel::NoUpdate);
    table->scrollTo(table->model()->index(first, 0));
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The watcher table's data source, delegate and double action: operations of VQAppController.

#include "shell/VQAppController.h"

#include "shell/VQMoveWatcherCommand.h"
#include "shell/VQWatcherTableModel.h"

#include "engine/VQPreferences.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <memory>

namespace {

// Drags from other applications are taken as copies, so a text editor that offers to move its
// selection keeps it; a drag that offers no copy is refused. The table's own rows are left to
// the view (they move on the drop, as copies to the drag).
class ExternalDropsAsCopies : public QObject
{
public:
    ExternalDropsAsCopies(QAbstractItemView* table, QObject* parent)
        : QObject(parent), m_table(table)
    {}

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == m_table || drop->proposedAction() == Qt::CopyAction)
            return false;
        if (!(drop->possibleActions() & Qt::CopyAction)) {
            drop->ignore();
            return true;
        }
        // The same event offering the copy alone, which the view then proposes and accepts.
        const QPoint point = drop->position().toPoint();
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

void VQAppController::setupTable()
{
    QTableView* table = watcherTableView();
    if (!table)
        return;
    QPointer<VQAppController> self(this);
    m_tableModel = new VQWatcherTableModel(
        VQWatcherTableModel::listSource(
            [self] { return self ? self->watchersWorker() : nullptr; },
            [this](const QMimeData* data, int row, VQWatcherTableModel::DropOperation operation) {
                return tableViewAcceptDrop(data, row, int(operation));
            }),
        this);
    table->setModel(m_tableModel);
    m_tableModel->reloadData();
    // From here on the table follows the list's announcements.
    m_tableModel->followList(watchersWorker());

    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setDragEnabled(true);
    table->setAcceptDrops(true);
    table->viewport()->setAcceptDrops(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDefaultDropAction(Qt::CopyAction);
    table->viewport()->installEventFilter(new ExternalDropsAsCopies(table, table->viewport()));
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    table->horizontalHeader()->resizeSection(0, 56);
    table->horizontalHeader()->resizeSection(2, 150);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &VQAppController::showRowMenu);
    connect(table, &QAbstractItemView::doubleClicked, this,
            [this, table] { doubleClickOnTable(table); });
    table->installEventFilter(
        new TableEnterKey([this, table] { doubleClickOnTable(table); }, table));
    // Arrows move inside the table; Tab goes on to the window's next control.
    table->setTabKeyNavigation(false);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VQAppController::validateUserInterfaceItems);
    connect(m_tableModel, &QAbstractItemModel::modelReset, this,
            &VQAppController::validateUserInterfaceItems);
    // The row that has the keyboard's focus is selected from the start, so the commands on
    // the selected watcher work before any click.
    if (m_tableModel->rowCount() > 0 && !table->selectionModel()->hasSelection())
        table->setCurrentIndex(m_tableModel->index(0, 0));
}

// The topmost selected row, as selectedRows is sorted, or -1 without a selection. Commands for a
// single watcher act on this row.
qint32 VQAppController::selectedRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> VQAppController::selectedRows() const
{
    QList<int> rows;
    QTableView* table = watcherTableView();
    if (!table || !table->selectionModel() || !table->selectionModel()->hasSelection())
        return rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        if (!table->isRowHidden(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Gives the watchers in list order. Pointers stay right when rows shift, which is why delete and
// check work on them and not on row numbers.
QList<VQWatcherPtr> VQAppController::selectedWatchers() const
{
    QList<VQWatcherPtr> watchers;
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return watchers;
    const QList<int> rows = selectedRows();
    const std::lock_guard guard(worker->lock());
    for (int row : rows)
        if (VQWatcherPtr watcher = worker->watcherAtIndex(row))
            watchers.append(watcher);
    return watchers;
}

// A row outside the model is ignored, so callers may pass one that no longer exists.
void VQAppController::selectRow(int row)
{
    QTableView* table = watcherTableView();
    if (table && table->model() && row >= 0 && row < table->model()->rowCount())
        table->selectRow(row);
}

// Finds the watchers by identity, wherever their rows are now. The model must already show the
// current list, because the indexes are made from list positions.
void VQAppController::selectWatchers(const QList<VQWatcherPtr>& watchers)
{
    QTableView* table = watcherTableView();
    VQWatchersWorker* worker = watchersWorker();
    if (!table || !worker || !table->selectionModel() || watchers.isEmpty())
        return;
    QItemSelection selection;
    int first = -1;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            if (!watchers.contains(worker->watcherAtIndex(i)))
                continue;
            const QModelIndex index = table->model()->index(i, 0);
            // One cell for each row is enough; the Rows flag below widens the selection to the
            // full row.
            selection.select(index, index);
            if (first < 0)
                first = i;
        }
    }
    // Leaves the present selection as it is when none of the watchers is in the list. From here on
    // the lock is released, since selecting sends signals that run validateUserInterfaceItems.
    if (first < 0)
        return;
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection, so several selected rows stay
    // selected.
    table->selectionModel()->setCurrentIndex(table->model()->index(first, 0),
                                             QItemSelectionModel::NoUpdate);
    table->scrollTo(table->model()->index(first, 0));
}

// Takes the worker's lock itself. Calling it from a block that holds the lock would hang, as
// std::mutex is not recursive.
int VQAppController::numberOfRowsInTableView() const
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return 0;
    const std::lock_guard guard(worker->lock());
    return worker->watchersCount();
}

// The commands act on the selection and not on the cell clicked, hence the test for a selected
// row. A preference other than 0 or 1 makes the double click do nothing.
void VQAppController::doubleClickOnTable(QObject* sender)
{
    if (selectedRow() < 0)
        return;
    switch (VQPreferences::getDoubleClickOnTablePref()) {
    case 0:
        launchURLAction(sender);
        break;
    case 1:
        editWatcherAction(sender);
        break;
    default:
        break;
    }
}

QMimeData* VQAppController::tableViewWriteRows(const QList<int>& rows) const
{
    return VQWatcherTableModel::writeRowsOf(watchersWorker(), rows);
}

bool VQAppController::tableViewAcceptDrop(const class QMimeData* data, int row, int)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker || !data)
        return true;
    if (VQWatcherTableModel::isOwnRowDrag(data)) {
        const QString rows = QString::fromUtf8(data->data(VQWatcherTableModel::RowListType));
        bool ok = false;
        const int from = rows.split(QLatin1Char('-')).value(0).toInt(&ok);
        VQWatcherPtr moved;
        if (ok) {
            const std::lock_guard guard(worker->lock());
            const int count = worker->watchersCount();
            // Dropped before itself or before the next row, it stays where it is.
            if (from >= 0 && from < count && row >= 0 && row <= count && from != row &&
                from + 1 != row)
                moved = worker->watcherAtIndex(from);
        }
        if (moved)
            undoStack()->push(new VQMoveWatcherCommand(listCommandContext(), moved, from, row,
                                                       tr("Move Watcher")));
        else
            reloadData();
        return true;
    }
    const VQAddResult result = worker->addWatchersFromText(data->text(), row);
    VQWatcherListCommand::Placed added;
    for (int i = 0; i < result.count(); ++i)
        added.append({result.first + i, result.added.at(i)});
    if (!result.refusal.isEmpty())
        showStatus(result.refusal);
    else
        showRefusedLines(result.refused);
    watchersWereAdded(added, tr("Add Dropped Watchers"));
    return true;
}

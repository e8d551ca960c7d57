// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The filter field above the watcher table and View > Select Failed Checks: operations of
// VQAppController. Rows the filter leaves out are hidden in the view, so row i stays watcher i
// for every other operation; hidden rows count as not selected.

#include "shell/VQAppController.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

void VQAppController::setupFilter()
{
    QTableView* table = watcherTableView();
    QMainWindow* main = window();
    if (!table || !main || !table->parentWidget())
        return;
    auto* field = new QLineEdit(table->parentWidget());
    field->setObjectName(QStringLiteral("filterField"));
    field->setPlaceholderText(tr("Filter by title or address"));
    field->setAccessibleName(tr("Filter by title or address"));
    field->setClearButtonEnabled(true);
    // The clear button is named after its action, which Qt leaves without a text.
    for (QAction* clearAction : field->findChildren<QAction*>())
        if (clearAction->objectName() == QLatin1String("_q_qlineeditclearaction"))
            clearAction->setText(tr("Clear Filter"));
    // Titles and addresses are short; a pasted page must not make every check slow.
    field->setMaxLength(1000);
    if (auto* layout = qobject_cast<QBoxLayout*>(table->parentWidget()->layout()))
        layout->insertWidget(std::max(layout->indexOf(table), 0), field);
    m_filterField = field;
    connect(field, &QLineEdit::textChanged, this, [this] {
        applyFilter();
        validateUserInterfaceItems();
    });
    // Escape in the field clears it and goes back to the table.
    auto* clear = new QAction(field);
    clear->setShortcut(QKeySequence(Qt::Key_Escape));
    clear->setShortcutContext(Qt::WidgetShortcut);
    field->addAction(clear);
    connect(clear, &QAction::triggered, this, [field, table] {
        field->clear();
        table->setFocus(Qt::ShortcutFocusReason);
    });

    // A reload can bring rows the filter has not seen, or change a title.
    if (QAbstractItemModel* model = table->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &VQAppController::applyFilter);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &VQAppController::applyFilter);
        connect(model, &QAbstractItemModel::rowsMoved, this, &VQAppController::applyFilter);
        connect(model, &QAbstractItemModel::modelReset, this, &VQAppController::applyFilter);
        connect(model, &QAbstractItemModel::layoutChanged, this, &VQAppController::applyFilter);
        connect(model, &QAbstractItemModel::dataChanged, this, &VQAppController::applyFilter);
    }

    auto* find = new QAction(tr("&Filter Rows"), main);
    find->setObjectName(QStringLiteral("filterAction"));
    find->setShortcut(QKeySequence::Find);
    find->setStatusTip(tr("Show only the watchers whose title or address holds a text"));
    connect(find, &QAction::triggered, this, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    auto* selectFailed = new QAction(tr("&Select Failed Checks"), main);
    selectFailed->setObjectName(QStringLiteral("selectFailedChecksAction"));
    selectFailed->setStatusTip(tr("Select the watchers whose last check failed"));
    connect(selectFailed, &QAction::triggered, this,
            [this, selectFailed] { selectFailedChecksAction(selectFailed); });
    main->addAction(find);
    main->addAction(selectFailed);
    if (QMenuBar* menus = main->menuBar()) {
        auto* view = menus->findChild<QMenu*>(QStringLiteral("viewMenu"));
        if (!view) {
            view = new QMenu(tr("&View"), menus);
            view->setObjectName(QStringLiteral("viewMenu"));
            menus->addMenu(view);
        }
        QAction* first = view->actions().value(0);
        view->insertAction(first, find);
        view->insertAction(first, selectFailed);
        if (first)
            view->insertSeparator(first);
    }
}

QString VQAppController::filterText() const
{
    return m_filterField ? m_filterField->text().trimmed() : QString();
}

void VQAppController::setFilterText(const QString& text)
{
    if (m_filterField)
        m_filterField->setText(text);
}

bool VQAppController::isFiltered() const
{
    return !filterText().isEmpty();
}

void VQAppController::applyFilter()
{
    QTableView* table = watcherTableView();
    VQWatchersWorker* worker = watchersWorker();
    if (!table || !table->model())
        return;
    const QString text = filterText();
    const int rows = table->model()->rowCount();
    // The rows as the view holds them, read under one lock.
    QList<bool> shown(rows, true);
    if (!text.isEmpty() && worker) {
        const std::lock_guard guard(worker->lock());
        for (int row = 0; row < rows; ++row) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(row);
            shown[row] = watcher && (watcher->title().contains(text, Qt::CaseInsensitive) ||
                                     watcher->url().contains(text, Qt::CaseInsensitive));
        }
    }
    for (int row = 0; row < rows; ++row)
        if (table->isRowHidden(row) == shown[row])
            table->setRowHidden(row, !shown[row]);
    // Rows out of sight are out of the selection: commands act on what the user sees.
    if (QItemSelectionModel* selection = table->selectionModel()) {
        QItemSelection hidden;
        for (const QModelIndex& index : selection->selectedRows())
            if (!shown.value(index.row(), true))
                hidden.select(index, index);
        if (!hidden.isEmpty())
            selection->select(hidden, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    // Dragging rows to reorder them means nothing while some are hidden; dragging them out to
    // other applications still works.
    const bool filtered = !text.isEmpty();
    table->setDragDropMode(filtered ? QAbstractItemView::DragOnly : QAbstractItemView::DragDrop);
    table->setAcceptDrops(!filtered);
    table->viewport()->setAcceptDrops(!filtered);
}

void VQAppController::selectFailedChecksAction(QObject*)
{
    VQWatchersWorker* worker = watchersWorker();
    if (!worker)
        return;
    QList<VQWatcherPtr> failed;
    bool hiddenByFilter = false;
    {
        const std::lock_guard guard(worker->lock());
        const qint32 count = worker->watchersCount();
        for (qint32 i = 0; i < count; ++i) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(i);
            if (!watcher || !watcher->lastCheck().failed())
                continue;
            failed.append(watcher);
            if (watcherTableView() && watcherTableView()->isRowHidden(i))
                hiddenByFilter = true;
        }
    }
    if (failed.isEmpty()) {
        showStatus(tr("No check failed"));
        return;
    }
    // Every failed row must be in sight to be selected.
    if (hiddenByFilter)
        setFilterText(QString());
    selectWatchers(failed);
    if (QTableView* table = watcherTableView())
        table->setFocus(Qt::OtherFocusReason);
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWatcherFilter.h"

#include "engine/VQWatchersWorker.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <algorithm>
#include <mutex>

namespace {

// The texts keep the context they were translated in.
QString translated(const char* text)
{
    return QCoreApplication::translate("VQAppController", text);
}

} // namespace

VQWatcherFilter::VQWatcherFilter(QMainWindow* window, QTableView* table,
                                 std::function<VQWatchersWorker*()> list, QAction* selectFailed,
                                 QObject* parent)
    : QObject(parent), m_table(table), m_list(std::move(list))
{
    QMainWindow* main = window;
    if (!table || !main || !table->parentWidget())
        return;
    auto* field = new QLineEdit(table->parentWidget());
    field->setObjectName(QStringLiteral("filterField"));
    field->setPlaceholderText(
        QCoreApplication::translate("VQAppController", "Filter by title or address"));
    field->setAccessibleName(
        QCoreApplication::translate("VQAppController", "Filter by title or address"));
    field->setClearButtonEnabled(true);
    // The clear button is named after its action, which Qt leaves without a text.
    for (QAction* clearAction : field->findChildren<QAction*>())
        if (clearAction->objectName() == QLatin1String("_q_qlineeditclearaction"))
            clearAction->setText(QCoreApplication::translate("VQAppController", "Clear Filter"));
    // Titles and addresses are short; a pasted page must not make every check slow.
    field->setMaxLength(1000);
    if (auto* layout = qobject_cast<QBoxLayout*>(table->parentWidget()->layout()))
        layout->insertWidget(std::max(layout->indexOf(table), 0), field);
    m_field = field;
    connect(field, &QLineEdit::textChanged, this, [this] {
        apply();
        Q_EMIT changed();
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
        connect(model, &QAbstractItemModel::rowsInserted, this, &VQWatcherFilter::apply);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &VQWatcherFilter::apply);
        connect(model, &QAbstractItemModel::rowsMoved, this, &VQWatcherFilter::apply);
        connect(model, &QAbstractItemModel::modelReset, this, &VQWatcherFilter::apply);
        connect(model, &QAbstractItemModel::layoutChanged, this, &VQWatcherFilter::apply);
        connect(model, &QAbstractItemModel::dataChanged, this, &VQWatcherFilter::apply);
    }

    auto* find = new QAction(QCoreApplication::translate("VQAppController", "&Filter Rows"), main);
    find->setObjectName(QStringLiteral("filterAction"));
    find->setShortcut(QKeySequence::Find);
    find->setStatusTip(QCoreApplication::translate(
        "VQAppController", "Show only the watchers whose title or address holds a text"));
    connect(find, &QAction::triggered, this, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    main->addAction(find);
    if (selectFailed)
        main->addAction(selectFailed);
    if (QMenuBar* menus = main->menuBar()) {
        auto* view = menus->findChild<QMenu*>(QStringLiteral("viewMenu"));
        if (!view) {
            view = new QMenu(translated("&View"), menus);
            view->setObjectName(QStringLiteral("viewMenu"));
            menus->addMenu(view);
        }
        QAction* first = view->actions().value(0);
        view->insertAction(first, find);
        if (selectFailed)
            view->insertAction(first, selectFailed);
        if (first)
            view->insertSeparator(first);
    }
}

QString VQWatcherFilter::text() const
{
    return m_field ? m_field->text().trimmed() : QString();
}

void VQWatcherFilter::setText(const QString& text)
{
    if (m_field)
        m_field->setText(text);
}

void VQWatcherFilter::apply()
{
    QTableView* table = m_table;
    VQWatchersWorker* worker = m_list ? m_list() : nullptr;
    if (!table || !table->model())
        return;
    const QString filter = text();
    const int rows = table->model()->rowCount();
    // The rows as the view holds them, read under one lock.
    QList<bool> shown(rows, true);
    if (!filter.isEmpty() && worker) {
        const std::lock_guard guard(worker->lock());
        for (int row = 0; row < rows; ++row) {
            const VQWatcherPtr watcher = worker->watcherAtIndex(row);
            shown[row] = watcher && (watcher->title().contains(filter, Qt::CaseInsensitive) ||
                                     watcher->url().contains(filter, Qt::CaseInsensitive));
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
    const bool filtered = !filter.isEmpty();
    table->setDragDropMode(filtered ? QAbstractItemView::DragOnly : QAbstractItemView::DragDrop);
    table->setAcceptDrops(!filtered);
    table->viewport()->setAcceptDrops(!filtered);
}

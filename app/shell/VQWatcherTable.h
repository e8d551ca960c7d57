// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQWatcher.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTableView>

#include <functional>

class QPoint;
class VQWatchersWorker;
class VQWatcherTableModel;

// The main window's table of watchers: the view set up over its model (rows selected whole,
// drags and drops, Enter as a double click, the row menu asked for), and the selection read
// and set by rows or by watchers. Row i is watcher i; rows the filter hides count as not
// selected. UI thread.
class VQWatcherTable : public QObject
{
    Q_OBJECT

public:
    // Sets the model on the view and the view up; list() answers the list (null once gone).
    VQWatcherTable(QTableView* view, VQWatcherTableModel* model,
                   std::function<VQWatchersWorker*()> list, QObject* parent = nullptr);

    // The selected row (the first, when several are), or -1.
    qint32 selectedRow() const;
    // Every selected row, top down, and their watchers.
    QList<int> selectedRows() const;
    QList<VQWatcherPtr> selectedWatchers() const;
    // Selects the row (when there is one) / the rows of these watchers, and shows them.
    void selectRow(int row);
    void selectWatchers(const QList<VQWatcherPtr>& watchers);

Q_SIGNALS:
    // A double click on a row, or Enter.
    void activated();
    // A right click at position in the viewport.
    void rowMenuRequested(const QPoint& position);
    // The selection changed, or the model was reset.
    void selectionChanged();

private:
    QPointer<QTableView> m_view;
    std::function<VQWatchersWorker*()> m_list;
};

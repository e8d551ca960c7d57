// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QMainWindow;
class QTableView;
class VQWatchersWorker;

// The filter field above the watcher table ("filterField", View > Filter Rows, Ctrl+F): it
// shows only the rows whose title or address holds its text, ignoring case. Rows it leaves
// out are hidden in the view, so row i stays watcher i for every other operation; hidden rows
// count as not selected, and dragging rows to reorder them is off while it holds text. It
// follows the table's model, so new or changed rows are filtered as they come. UI thread.
class VQWatcherFilter : public QObject
{
    Q_OBJECT

public:
    // Puts the field above the table (in its parent's layout) and Filter Rows into the window
    // and its View menu, followed by selectFailed when given. list() answers the list (null
    // once it is gone). Without a table in a window there is no field.
    VQWatcherFilter(QMainWindow* window, QTableView* table, std::function<VQWatchersWorker*()> list,
                    QAction* selectFailed, QObject* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isFiltered() const { return !text().isEmpty(); }
    // Hides the rows the filter leaves out (and drops them from the selection).
    void apply();

Q_SIGNALS:
    // The text changed, and the rows with it.
    void changed();

private:
    QPointer<QTableView> m_table;
    std::function<VQWatchersWorker*()> m_list;
    QPointer<QLineEdit> m_field;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQCheckOutcome.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class VQWatchersWorker;

// The watcher table's model. Every cell, drag and drop goes to the data source's operations
// (listSource(): the watcher list's), so row i is always watcher i. Columns are known by their
// identifiers ("ID", "Page", "LastUpdate"); dates are shown in the user's short date-and-time
// format. A watcher whose last check failed shows the style's warning icon in its "Page" cell,
// a new watcher (updated by its first content, not by a change) a star of its own there, and
// every cell's tooltip tells when the watcher was last checked and how that ended.
// For screen readers every cell also has a name (what it shows, said in words) and the
// row's description: the title, the address, whether it is updated or new and its last check.
//
// A reload compares the list with the one of the last reload (which watcher is in which row,
// and what its row shows) and reports only the difference: rows inserted, removed or moved,
// and rows whose cells changed. The views keep their selection and scroll position.
class VQWatcherTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Where a drop lands: onto a row, or between rows (before the row given).
    enum class DropOperation
    {
        On,
        Above,
    };

    // What a row shows, for telling which rows a reload changes: the watcher it belongs to
    // (its identity, never dereferenced) and the values its cells are made from.
    struct RowState
    {
        const void* watcher = nullptr;
        int status = 0;
        QString page;
        QDateTime lastUpdate;
        // Whether the last check failed: the row then shows a warning icon.
        bool checkFailed = false;
        // Whether cycles pass the watcher over: the row then shows a pause icon and says so
        // in its tooltips.
        bool paused = false;
        // Whether it is updated by its first content: the row then shows as new.
        bool isNew = false;
        bool operator==(const RowState&) const = default;
    };

    struct DataSource
    {
        // Every row's state, in row order, read in one go.
        std::function<QList<RowState>()> rowStates;
        // The cell's value: a string, or a QDateTime for a date (an invalid one shows empty).
        std::function<QVariant(const QString& column, int row)> objectValue;
        // The cell's background, or absent for the table's own.
        std::function<std::optional<QColor>(const QString& column, int row)> cellBackground;
        // When the row's watcher was last checked and how that ended, for its tooltips (read
        // when a tooltip is asked for, so they are never stale).
        std::function<VQCheckOutcome(int row)> lastCheck;
        // The row's page address, for its description (absent: the description leaves it out).
        std::function<QString(int row)> address;
        // The dragged rows' representations.
        std::function<QMimeData*(const QList<int>& rows)> writeRows;
        std::function<bool(const QMimeData* data, int row, DropOperation operation)> validateDrop;
        std::function<bool(const QMimeData* data, int row, DropOperation operation)> acceptDrop;
    };

    static inline const QString RowListType = QStringLiteral("MainTableRowPBoardType");

    using Drop = std::function<bool(const QMimeData* data, int row, DropOperation operation)>;

    VQWatcherTableModel(DataSource source, QObject* parent = nullptr);

    // The data source of the watcher list that list() answers (null once it is gone: the table
    // is empty then), read under its lock: row i is watcher i. It takes text dropped between
    // rows (the table's own rows carry their addresses as text), handing it to acceptDrop.
    static DataSource listSource(std::function<VQWatchersWorker*()> list, Drop acceptDrop);
    // What every row of the list shows (count rows from first; -1: to the end); the caller
    // does not hold its lock.
    static QList<RowState> rowStatesOf(const VQWatchersWorker* list, int first = 0, int count = -1);
    // The rows' representations: the row list (RowListType, e.g. "1-4-7") and the addresses
    // as plain text, each followed by "\n".
    static QMimeData* writeRowsOf(const VQWatchersWorker* list, const QList<int>& rows);
    // Whether data is the last drag of rows made by writeRowsOf(): the row list is trusted only
    // on it, since another process (another instance, say) can offer the same type with rows
    // of its own list.
    static bool isOwnRowDrag(const QMimeData* data);

    static QStringList columnIdentifiers();
    // "Last checked <time>: <outcome>", or that the watcher was not checked yet.
    static QString lastCheckText(const VQCheckOutcome& outcome);
    // What a screen reader says of the row: title, address, state and last check.
    QString rowDescription(int row) const;
    // "New: first check on <time>".
    static QString newText(const QDateTime& firstCheck);
    // The icon of a new watcher's "Page" cell.
    static QIcon newIcon();
    // Reads the rows afresh and reports what changed since the last reload.
    void reloadData();
    // Follows the list's announcements from here on (VQWatchersWorker's signals): each row
    // inserted, removed, moved or changed is taken in as it happens, so that rowCount() and
    // data() agree with the list after every change that announces itself. reloadData()
    // takes in the changes made without announcement. The list must live on this thread.
    void followList(VQWatchersWorker* list);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The drop row and position the table means by a Qt drop target: onto the row of parent,
    // or before row (below the last row, when the view gives no row, is before row count).
    std::pair<int, DropOperation> dropTarget(int row, const QModelIndex& parent) const;

private:
    // The cell's name for a screen reader: what it shows, in words.
    QString accessibleText(const QString& column, int row) const;
    // Brings m_rows to the order of the rows in now (same watchers), with one move each.
    bool moveRowsInto(const QList<RowState>& now);

    // What the announcement in progress began (see followList()).
    enum class Announced
    {
        Nothing,
        Insert,
        Remove,
        Move,
    };

    DataSource m_source;
    QPointer<VQWatchersWorker> m_followed;
    Announced m_announced = Announced::Nothing;
    int m_announcedFirst = 0;
    int m_announcedCount = 0;
    // The rows as of the last reload; rowCount() answers their number until the next one.
    QList<RowState> m_rows;
    mutable QIcon m_newIcon;
};

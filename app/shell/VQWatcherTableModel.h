#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;

// The watcher table's model. It keeps no data: every cell, drag and drop goes to the data
// source's operations (the application controller's), so row i is always watcher i.
// Columns are known by their identifiers ("ID", "Page", "LastUpdate"); dates are shown in
// the user's short date-and-time format.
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

    struct DataSource
    {
        std::function<int()> numberOfRows;
        // The cell's value: a string, or a QDateTime for a date (an invalid one shows empty).
        std::function<QVariant(const QString& column, int row)> objectValue;
        // The cell's background, or absent for the table's own.
        std::function<std::optional<QColor>(const QString& column, int row)> cellBackground;
        // The dragged rows' representations.
        std::function<QMimeData*(const QList<int>& rows)> writeRows;
        std::function<bool(const QMimeData* data, int row, DropOperation operation)> validateDrop;
        std::function<bool(const QMimeData* data, int row, DropOperation operation)> acceptDrop;
    };

    static inline const QString RowListType = QStringLiteral("MainTableRowPBoardType");

    VQWatcherTableModel(DataSource source, QObject* parent = nullptr);

    static QStringList columnIdentifiers();
    // Everything is read afresh.
    void reloadData();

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
    DataSource m_source;
};

#include "shell/VQWatcherTableModel.h"

#include "shell/VQDisplayText.h"

#include <QDateTime>
#include <QLocale>
#include <QMimeData>

#include <algorithm>

VQWatcherTableModel::VQWatcherTableModel(DataSource source, QObject* parent)
    : QAbstractTableModel(parent), m_source(std::move(source))
{}

QStringList VQWatcherTableModel::columnIdentifiers()
{
    return {QStringLiteral("ID"), QStringLiteral("Page"), QStringLiteral("LastUpdate")};
}

void VQWatcherTableModel::reloadData()
{
    beginResetModel();
    endResetModel();
}

int VQWatcherTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source.numberOfRows)
        return 0;
    return std::max(0, m_source.numberOfRows());
}

int VQWatcherTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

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
    if (role == Qt::TextAlignmentRole && column == QLatin1String("ID"))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (!m_source.objectValue)
        return QString();
    const QVariant value = m_source.objectValue(column, index.row());
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return QString();
        return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    }
    // Titles and addresses come from pages and other programs: cut before the view measures
    // or paints them, and tooltips escaped (QToolTip would guess markup).
    if (role == Qt::ToolTipRole)
        return VQDisplayText::toolTip(value.toString());
    return VQDisplayText::elided(value.toString());
}

QVariant VQWatcherTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnIdentifiers().size())
        return {};
    if (role == Qt::UserRole)
        return columnIdentifiers().at(section);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr("#");
    case 1:
        return tr("Page");
    default:
        return tr("Last Update");
    }
}

Qt::ItemFlags VQWatcherTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList VQWatcherTableModel::mimeTypes() const
{
    // Drops are accepted by their plain text; the row list rides along on internal drags.
    return {QStringLiteral("text/plain")};
}

QMimeData* VQWatcherTableModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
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
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

std::pair<int, VQWatcherTableModel::DropOperation>
VQWatcherTableModel::dropTarget(int row, const QModelIndex& parent) const
{
    if (parent.isValid())
        return {parent.row(), DropOperation::On};
    if (row < 0)
        return {rowCount(), DropOperation::Above};
    return {row, DropOperation::Above};
}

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
    if (action == Qt::IgnoreAction)
        return true;
    if (!canDropMimeData(data, action, row, column, parent) || !m_source.acceptDrop)
        return false;
    const auto [target, operation] = dropTarget(row, parent);
    return m_source.acceptDrop(data, target, operation);
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QTableView;

/// \file
/// Chores of table-based windows on QTableView. Rows are the model's rows under the view's
/// root index; geometry is in the table's content coordinates (y grows downward, 0 at the top
/// of row 0). A column's identifier is its horizontal header data under columnIdentifierRole.
namespace KXExtensions {

/// The header-data role that holds a column's identifier.
inline constexpr int columnIdentifierRole = Qt::UserRole;
/// The header-data role that holds a column's minimum width (an integer); a column without one
/// has the header's minimum section size as its minimum.
inline constexpr int columnMinimumWidthRole = Qt::UserRole + 1;

/// The column's minimum width, as described for columnMinimumWidthRole.
KX_EXPORT int columnMinimumWidth(const QTableView* table, int column);

/// The selected row numbers, ascending; empty when nothing is selected.
KX_EXPORT QList<int> selectedRows(const QTableView* table);

/// The image of the ascending or descending column-header sort arrow: the image registered as
/// "NSAscendingSortIndicator" / "NSDescendingSortIndicator" in the named-image table, else the
/// arrow the application's style draws in headers sorted that way. Absent without a
/// QApplication or when the style draws no arrow.
KX_EXPORT std::optional<QImage> ascendingSortIndicator();
KX_EXPORT std::optional<QImage> descendingSortIndicator();

/// The font of the table's cells, or absent when the table has no column.
KX_EXPORT std::optional<QFont> font(const QTableView* table);
/// Gives every cell the font (the header keeps its own), sets the row height to the font's
/// line spacing + 1 and redraws. A table without columns still gets the new row height.
KX_EXPORT void setFont(QTableView* table, const QFont& font);

/// Scrolls as little as needed to show all selected rows; nothing when none is selected.
KX_EXPORT void scrollToSelectedRows(QTableView* table);
/// Brings the row near the top of the visible area: nothing when it already lies in the upper
/// 30 per cent; otherwise its top goes to the top, with two rows of context above it when more
/// than 12 rows are visible, one when more than 5, kept within the scrollable range.
KX_EXPORT void scrollRowToTop(QTableView* table, int row);

/// Appends a column to the model (which must allow insertColumns and setHeaderData, as
/// QStandardItemModel does) with the header title and identifier, width points wide (no
/// narrower than the header's minimum section size). The previous last column gives up that
/// width when it stays at least its minimum width wide; otherwise the table grows to its
/// columns. Answers the new column, or -1 when the table has no model or the model refuses it.
KX_EXPORT int addTableColumnWithTitle(QTableView* table, const QString& title,
                                      const QVariant& identifier, int width);
/// The first column with the identifier, or -1.
KX_EXPORT int tableColumnWithIdentifier(const QTableView* table, const QVariant& identifier);
/// Removes the column with the identifier; nothing when there is none.
KX_EXPORT void removeTableColumnWithIdentifier(QTableView* table, const QVariant& identifier);

} // namespace KXExtensions

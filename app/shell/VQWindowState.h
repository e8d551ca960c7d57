// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QString>

class QMainWindow;
class QTableView;

// The main window's size and position and the watcher table's column widths, kept in the
// settings under keys of their own, so that the window comes back as the user left it. A
// first start (or a saved state that does not fit) gets a size that shows the whole toolbar
// and gives the table's "Page" column room to read.
class VQWindowState
{
public:
    static inline const QString geometryKey = QStringLiteral("MainWindowGeometry");
    static inline const QString columnWidthsKey = QStringLiteral("MainWindowColumnWidths");

    // Call once the toolbar and the table are set up, before the window is shown.
    static void restore(QMainWindow& window, QTableView* table);
    static void save(const QMainWindow& window, const QTableView* table);

    // The first-start size: wide enough for every toolbar item and a readable table.
    static QSize defaultSize(const QMainWindow& window);
};

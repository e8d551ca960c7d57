// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class VQToolbar;

// Rearranging a VQToolbar: a palette of the allowed items, the arrangement (ordered by
// dragging or by Move Up and Move Down; palette items are dragged in or added), and a way back
// to the default set.
class VQToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT
public:
    VQToolbarCustomizeDialog(const VQToolbar& toolbar, QWidget* parent = nullptr);

    // The arrangement as the dialog shows it.
    QStringList itemIdentifiers() const;
    void setItemIdentifiers(const QStringList& identifiers);

    // Appends the palette's current item (or inserts it before the arrangement's current one).
    void addSelectedPaletteItem();
    void removeSelectedItem();
    // Moves the arrangement's current item by one place up (-1) or down (+1), keeping it current.
    void moveSelectedItem(int step);
    void useDefaultSet();

    QListWidget* palette() const { return m_palette; }
    QListWidget* arrangement() const { return m_arrangement; }

private:
    QListWidgetItem* makeItem(const QString& identifier) const;

    const VQToolbar& m_toolbar;
    QListWidget* m_palette = nullptr;
    QListWidget* m_arrangement = nullptr;
};

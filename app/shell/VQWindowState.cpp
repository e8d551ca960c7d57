// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQWindowState.h"

#include "platform/PreferencesStore.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int readableWidth = 720;
constexpr int readableHeight = 480;

} // namespace

QSize VQWindowState::defaultSize(const QMainWindow& window)
{
    // The toolbar's hint is the width of all its items side by side: below it, the last ones
    // go into the overflow menu.
    int toolbarWidth = 0;
    for (const QToolBar* bar : window.findChildren<QToolBar*>())
        if (bar->parentWidget() == &window)
            toolbarWidth = std::max(toolbarWidth, bar->sizeHint().width());
    QSize size(std::max(readableWidth, toolbarWidth + 24), readableHeight);
    size = size.expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize());
    // Never larger than the screen it opens on.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    return size;
}

void VQWindowState::restore(QMainWindow& window, QTableView* table)
{
    const QVariant geometry = platform::PreferencesStore::valueForKey(geometryKey);
    if (!geometry.isValid() || !window.restoreGeometry(geometry.toByteArray()))
        window.resize(defaultSize(window));

    if (!table)
        return;
    QHeaderView* header = table->horizontalHeader();
    const QVariantList widths = platform::PreferencesStore::valueForKey(columnWidthsKey).toList();
    // Stretched columns take what is left; a width from another layout is left alone.
    for (int column = 0; column < std::min<int>(int(widths.size()), header->count()); ++column) {
        bool ok = false;
        const int width = widths.at(column).toInt(&ok);
        if (ok && width >= header->minimumSectionSize() && width <= 10000 &&
            header->sectionResizeMode(column) == QHeaderView::Interactive)
            header->resizeSection(column, width);
    }
}

void VQWindowState::save(const QMainWindow& window, const QTableView* table)
{
    platform::PreferencesStore::setValue(window.saveGeometry(), geometryKey);
    if (table) {
        const QHeaderView* header = table->horizontalHeader();
        QVariantList widths;
        for (int column = 0; column < header->count(); ++column)
            widths.append(header->sectionSize(column));
        platform::PreferencesStore::setValue(widths, columnWidthsKey);
    }
    platform::PreferencesStore::synchronize();
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QTabWidget-KXExtensions.h"

#include <QTabWidget>

namespace KXExtensions {

// Scans the pages in tab order and compares identifiers as QVariants, so the lowest index wins
// among duplicates and an invalid identifier matches no page.
QWidget* tabViewItemWithIdentifier(const QTabWidget* tabs, const QVariant& identifier)
{
    if (!tabs || !identifier.isValid())
        return nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        const QVariant own = page->property("identifier");
        // A page whose property is set can't be found by its objectName.
        const QVariant id = own.isValid() ? own : QVariant(page->objectName());
        if (id == identifier)
            return page;
    }
    return nullptr;
}

} // namespace KXExtensions

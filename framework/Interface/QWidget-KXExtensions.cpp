// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QWidget-KXExtensions.h"

#include <QWidget>

namespace KXExtensions {

namespace {

// Treats a widget as a holder whose first direct child widget is the exchangeable view. setSubview
// finds that child through subview, passes its ownership to the caller and makes the holder the
// parent, and so the owner, of newView.
QList<QWidget*> childWidgets(const QWidget* view)
{
    return view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

} // namespace

QWidget* subview(const QWidget* view)
{
    if (!view)
        return nullptr;
    const QList<QWidget*> children = childWidgets(view);
    return children.isEmpty() ? nullptr : children.first();
}

std::unique_ptr<QWidget> setSubview(QWidget* view, QWidget* newView)
{
    if (!view || !newView)
        return nullptr;
    QWidget* first = subview(view);
    if (first == newView)
        return nullptr;
    std::unique_ptr<QWidget> removed;
    if (first) {
        const QRect frame = first->geometry();
        first->hide();
        // Detaching comes first so that holder and caller never both own the child.
        first->setParent(nullptr);
        removed.reset(first);
        newView->setGeometry(frame);
    }
    // Re-parenting appends the view after the remaining children.
    newView->setParent(view);
    // Changing the parent hides a widget, so it must be shown again.
    newView->show();
    return removed;
}

} // namespace KXExtensions

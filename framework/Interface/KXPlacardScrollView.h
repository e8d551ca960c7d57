// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QScrollArea>

#include <memory>

/// A scroll area that shows a small extra view, the placard, in the row of its horizontal
/// scroll bar: the scroll bar is shortened by the placard's width and the placard sits at the
/// left end (side 0) or the right end (any other side) of that row. The placard's width is the
/// client's (its current geometry); tiling sets its position and height.
class KX_EXPORT KXPlacardScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit KXPlacardScrollView(QWidget* parent = nullptr);
    ~KXPlacardScrollView() override;

    /// The placard, or nullptr.
    QWidget* placard() const;
    /// Makes view the placard (the scroll view takes ownership); the previous placard is
    /// removed and deleted. It is placed at the next tile().
    void setPlacard(QWidget* view);
    /// 0 puts the placard at the left end, any other value at the right end, from the next
    /// tile() on.
    void setSide(int side);

    /// Lays out the scroll area and then fits the placard into the horizontal scroll bar's row.
    /// Without a placard or a horizontal scroll bar the placard's frame is left alone.
    void tile();

protected:
    bool event(QEvent* event) override;

private:
    void placePlacard();

    class Private;
    std::unique_ptr<Private> d;
};

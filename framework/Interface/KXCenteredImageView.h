// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>

/// An image view that shows its image centred at its natural size, never scaled, and keeps the
/// image's and its own width and height even, so that the centred image sits on whole points.
/// It follows its parent: whenever the parent is resized it takes the parent's frame, made even.
class KX_EXPORT KXCenteredImageView : public QWidget
{
    Q_OBJECT

public:
    explicit KXCenteredImageView(QWidget* parent = nullptr);
    ~KXCenteredImageView() override;

    /// Shows the image with each odd dimension (by its whole part) grown by one point, without
    /// scaling the pixels. A null image clears the view.
    void setImage(const QImage& image);
    QImage image() const;
    /// The image's size as shown, in points (after the even adjustment).
    QSizeF imageSize() const;

    /// Takes the parent's frame (in the grandparent's coordinates), made even, as its own
    /// frame. The old size is not consulted. Called by itself when the parent is resized.
    void resizeWithOldSuperviewSize(const QSize& oldSize);

    /// The size with every dimension whose whole part is odd grown by 1.0 (15.5 -> 16.5).
    static QSizeF evenImageSize(const QSizeF& size);
    /// The rectangle with every dimension whose whole part is odd shrunk by 1.0 (51.5 -> 50.5);
    /// the origin is kept.
    static QRectF evenFrame(const QRectF& frame);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void followParent();

    class Private;
    std::unique_ptr<Private> d;
};

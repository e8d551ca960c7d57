// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QGroupBox>

#include <memory>

/// A group box drawn on a white background: the box's frame and title are painted over a
/// white fill of the area being redrawn.
class KX_EXPORT KXWhiteBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit KXWhiteBox(QWidget* parent = nullptr);
    explicit KXWhiteBox(const QString& title, QWidget* parent = nullptr);
    ~KXWhiteBox() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Empty today; it lets later versions add state without changing the class's layout.
    class Private;
    std::unique_ptr<Private> d;
};

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "KXWhiteBox.h"

#include <QPaintEvent>
#include <QPainter>

// Fills the exposed area with white before the group box paints itself.
class KXWhiteBox::Private
{};

KXWhiteBox::KXWhiteBox(QWidget* parent) : QGroupBox(parent), d(std::make_unique<Private>()) {}

KXWhiteBox::KXWhiteBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), d(std::make_unique<Private>())
{}

KXWhiteBox::~KXWhiteBox() = default;

void KXWhiteBox::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own, since a widget
        // allows one active painter at a time.
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
    QGroupBox::paintEvent(event);
}

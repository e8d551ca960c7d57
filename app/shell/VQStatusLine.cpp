// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQStatusLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <mutex>

namespace {

// Makes the label's shown text its accessible name and tells assistive technology when that text
// changes. The first status line built installs the factory, once for the process. showText() sets
// the text before it sends the event, so a reader that asks for the name in answer gets the new
// one.
class StatusLineAccessible : public QAccessibleWidget
{
public:
    explicit StatusLineAccessible(QWidget* line) : QAccessibleWidget(line, QAccessible::StatusBar)
    {}

    QString text(QAccessible::Text kind) const override
    {
        // A name given with setAccessibleName() wins over the shown text.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* statusLineFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("VQStatusLine") && object && object->isWidgetType())
        return new StatusLineAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

VQStatusLine::VQStatusLine(QWidget* parent) : QLabel(parent)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(statusLineFactory); });
}

void VQStatusLine::showText(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    Q_EMIT announced(text);
}

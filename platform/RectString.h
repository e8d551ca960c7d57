// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QRectF>
#include <QString>

namespace platform {

// The rectangle-string form "{{x, y}, {w, h}}": origin and size as two braced pairs, numbers
// in their shortest exact decimal form ("{{0, 0}, {180, 400}}", "{{0.5, -2}, {10, 20}}").
VQ_PLATFORM_EXPORT QString stringFromRect(const QRectF& rect);

// Reads a rectangle string leniently, as text edited by hand may be: the first four numbers
// in the text are x, y, width and height in that order, whatever stands between them; missing
// numbers read 0, and so does a number that is not finite. Text without numbers gives the
// zero rectangle.
VQ_PLATFORM_EXPORT QRectF rectFromString(const QString& text);

} // namespace platform

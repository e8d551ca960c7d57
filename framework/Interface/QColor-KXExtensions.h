// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QColor>
#include <QString>

namespace KXExtensions {

/// An opaque RGB colour from hexadecimal text such as "3366CC" or "0x3366CC": leading white
/// space and a 0x prefix are skipped, digits are read up to the first non-hexadecimal
/// character, and bits 16-23, 8-15 and 0-7 are red, green and blue (the top byte is ignored;
/// more than eight digits read as FFFFFFFF). Text without leading digits gives opaque black.
KX_EXPORT QColor colorFromHexRGB(const QString& text);

} // namespace KXExtensions

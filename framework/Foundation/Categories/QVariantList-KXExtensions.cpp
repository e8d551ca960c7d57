// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QVariantList-KXExtensions.h"

#include "QVariant-KXExtensions.h"

namespace KXExtensions {

// Writes ", " behind each element and finally chops the last two characters, so the values 1 and
// true give "1, 1"; an empty list skips the chop.
QString toCommaString(const QVariantList& list)
{
    QString text = QStringLiteral("");
    for (const QVariant& element : list) {
        text += description(element);
        text += QLatin1String(", ");
    }
    if (!text.isEmpty())
        text.chop(2);
    return text;
}

} // namespace KXExtensions

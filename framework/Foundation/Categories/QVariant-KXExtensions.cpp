// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QVariant-KXExtensions.h"

namespace KXExtensions {

// Switches on the stored type so that a boolean becomes "1" or "0" instead of QVariant's "true" or
// "false"; an invalid value gives a non-null empty string.
QString description(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

} // namespace KXExtensions

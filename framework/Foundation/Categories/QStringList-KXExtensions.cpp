// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QStringList-KXExtensions.h"

namespace KXExtensions {

QString toCommaString(const QStringList& list)
{
    return list.isEmpty() ? QStringLiteral("") : list.join(QLatin1String(", "));
}

} // namespace KXExtensions

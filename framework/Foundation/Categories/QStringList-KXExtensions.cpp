/*
 * Joins strings with commas; an empty list gives an empty, non-null string.
 */
#include "QStringList-KXExtensions.h"

namespace KXExtensions {

QString toCommaString(const QStringList& list)
{
    return list.isEmpty() ? QStringLiteral("") : list.join(QLatin1String(", "));
}

} // namespace KXExtensions

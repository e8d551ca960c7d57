// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PropertyListCommon.h"

#include <QStringList>

#include <cmath>

namespace platform::plist {

// Gives the property-list codecs one shared way to sort a QVariant by its stored type and to
// convert dates. The binary writer tries asMap() and asList() first and then asks scalarKind(); a
// value that fits none of them is reported through unsupportedType(). The UID type id is looked up
// once and kept, as it is known only at run time.
int uidTypeId()
{
    static const int id = qMetaTypeId<PropertyListUid>();
    return id;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    // NaN has to be caught by itself, because comparing it with the limit is false. Within the
    // limit the millisecond count stays near 1e17, well inside qint64, so the rounding cannot
    // overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxDateSeconds)
        return std::nullopt;
    const double msecs = (seconds + double(propertyListReferenceDateOffset)) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), Qt::UTC);
}

double referenceSecondsFromDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(propertyListReferenceDateOffset);
}

bool isUid(const QVariant& v)
{
    return v.typeId() == uidTypeId();
}

QString unsupportedType(const QVariant& v)
{
    // An invalid QVariant has no type name, hence the fallback.
    return QStringLiteral("Property list invalid for format (unsupported type %1)")
        .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid"));
}

bool asMap(const QVariant& v, QVariantMap* out)
{
    if (v.typeId() == QMetaType::QVariantMap) {
        *out = *static_cast<const QVariantMap*>(v.constData());
        return true;
    }
    if (v.typeId() == QMetaType::QVariantHash) {
        const QVariantHash& hash = *static_cast<const QVariantHash*>(v.constData());
        out->clear();
        // QHash has no fixed order, while the map sorts by key, so equal content is walked in the
        // same order each time.
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            out->insert(it.key(), it.value());
        return true;
    }
    return false;
}

bool asList(const QVariant& v, QVariantList* out)
{
    if (v.typeId() == QMetaType::QVariantList) {
        *out = *static_cast<const QVariantList*>(v.constData());
        return true;
    }
    if (v.typeId() == QMetaType::QStringList) {
        const QStringList& strings = *static_cast<const QStringList*>(v.constData());
        out->clear();
        out->reserve(strings.size());
        for (const QString& s : strings)
            out->append(s);
        return true;
    }
    return false;
}

Scalar scalarKind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Scalar::Bool;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Scalar::Signed;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return Scalar::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return Scalar::Real;
    case QMetaType::QString:
        return Scalar::String;
    case QMetaType::QDateTime:
        // An invalid date has no point in time to write, so it counts as unsupported.
        return v.toDateTime().isValid() ? Scalar::Date : Scalar::None;
    case QMetaType::QByteArray:
        return Scalar::Data;
    default:
        // The UID type id is not a compile-time constant, so it cannot be a case label.
        return isUid(v) ? Scalar::Uid : Scalar::None;
    }
}

} // namespace platform::plist

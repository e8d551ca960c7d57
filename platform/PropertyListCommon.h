// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// What the property-list codecs share: the binary form's fixed parts, dates against the
// reference date, and the writers' view of a value. Internal to the platform library.

#include "platform/PropertyList.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::plist {

inline constexpr char binaryMagic[] = "bplist00";
inline constexpr int binaryMagicSize = 8;
inline constexpr int binaryTrailerSize = 32;

// Seconds from the reference date that a QDateTime can stand for without overflowing its
// millisecond count; far beyond any real date.
inline constexpr double maxDateSeconds = 1e14;

int uidTypeId();
void setError(QString* error, const QString& text);
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);
double referenceSecondsFromDate(const QDateTime& date);

bool isUid(const QVariant& v);
QString unsupportedType(const QVariant& v);

// Containers in a uniform form the writers can walk: maps stay maps, hashes become maps,
// string lists become lists.
bool asMap(const QVariant& v, QVariantMap* out);
bool asList(const QVariant& v, QVariantList* out);

enum class Scalar
{
    None,
    Bool,
    Signed,
    Unsigned,
    Real,
    String,
    Date,
    Data,
    Uid
};

Scalar scalarKind(const QVariant& v);

} // namespace platform::plist

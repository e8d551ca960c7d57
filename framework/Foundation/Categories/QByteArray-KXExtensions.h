// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QByteArray>
#include <QVariant>

/// \file
/// Property lists from data that clients hand in: the XML or binary form, parsed by the
/// platform codec into a QVariant tree of QVariantMap, QVariantList,
/// QString, qlonglong, double, bool, QDateTime (UTC) and QByteArray. Any bytes are safe:
/// malformed, truncated, oversized or too deeply nested data answers an invalid QVariant and
/// writes one line "Error loading from Property List:<what went wrong>" to the system log.
namespace KXExtensions {

/// The mutability options of the platform parser. Qt's containers are values that their
/// holder may change without touching anybody else's copy, so every option gives the same
/// tree; the options are kept for clients written against them.
enum PropertyListMutability : int
{
    PropertyListImmutable = 0,
    PropertyListMutableContainers = 1,
    PropertyListMutableContainersAndLeaves = 2,
};

/// The property list in data, or an invalid QVariant (logged) when data holds none.
KX_EXPORT QVariant propertyListFromXML(const QByteArray& data, int options);
/// propertyListFromXML() with PropertyListImmutable.
KX_EXPORT QVariant propertyListFromXML(const QByteArray& data);
/// propertyListFromXML() with PropertyListMutableContainersAndLeaves.
KX_EXPORT QVariant mutablePropertyListFromXML(const QByteArray& data);

} // namespace KXExtensions

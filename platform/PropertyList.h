// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

class QIODevice;

namespace platform {

// Property lists (the XML form and the binary "bplist00" form) as QVariant trees.
//
// Representation, both directions:
//   dictionary -> QVariantMap (string keys)      array   -> QVariantList
//   string     -> QString                        integer -> qlonglong (qulonglong above
//                                                           the signed range)
//   real       -> double                         boolean -> bool
//   date       -> QDateTime in UTC               data    -> QByteArray
//   archive UID (CF$UID) -> PropertyListUid
// The writers also take QVariantHash, QStringList, the other integer types, float and local
// QDateTimes (written as the same moment in UTC).
//
// Reading is bounded by PropertyListLimits and never recurses on the input's nesting, so any
// bytes are safe to hand in. Failures answer an invalid QVariant (or false) and put one
// description, fit for a log line, into *errorDescription when it is given.

// A reference into a keyed archive's object table (the plist UID type; "CF$UID" in XML).
struct PropertyListUid
{
    quint64 value = 0;
    friend bool operator==(PropertyListUid a, PropertyListUid b) { return a.value == b.value; }
    friend bool operator!=(PropertyListUid a, PropertyListUid b) { return a.value != b.value; }
};

enum class PropertyListFormat
{
    Xml,    // XML property list, version 1.0
    Binary, // "bplist00"
};

struct PropertyListLimits
{
    // Larger input is refused before parsing.
    qint64 maxInputBytes = qint64(1) << 30;
    // Containers nested deeper than this are refused.
    int maxDepth = 512;
    // Values in the tree, counted as if shared binary objects were copies; more is refused,
    // so a small file cannot stand for an enormous tree. About 8 million: a list of 100,000
    // watchers needs about 2 million.
    qint64 maxExpandedNodes = qint64(1) << 23;
};

// Parses XML or binary data (told apart by the "bplist00" header). *format, when given,
// receives the form that was read.
VQ_PLATFORM_EXPORT QVariant parsePropertyList(const QByteArray& data,
                                              QString* errorDescription = nullptr,
                                              PropertyListFormat* format = nullptr,
                                              const PropertyListLimits& limits = {});

// The same from a device (read from its current position to the end). XML is parsed as it
// streams in, so a large file needs no copy of its bytes in memory.
VQ_PLATFORM_EXPORT QVariant parsePropertyList(QIODevice* device,
                                              QString* errorDescription = nullptr,
                                              PropertyListFormat* format = nullptr,
                                              const PropertyListLimits& limits = {});

// Serialises a tree; answers an empty QByteArray on failure (a value of a type the list
// cannot hold, or nesting deeper than limits.maxDepth).
VQ_PLATFORM_EXPORT QByteArray serializePropertyList(const QVariant& value,
                                                    PropertyListFormat format,
                                                    QString* errorDescription = nullptr,
                                                    const PropertyListLimits& limits = {});

// Serialises straight into a device (for example a QSaveFile). Answers false on failure;
// the device may then hold a partial list, so write to a QSaveFile and do not commit it.
VQ_PLATFORM_EXPORT bool writePropertyList(const QVariant& value, QIODevice* device,
                                          PropertyListFormat format,
                                          QString* errorDescription = nullptr,
                                          const PropertyListLimits& limits = {});

// Seconds between the Unix epoch and the property-list reference date 2001-01-01 00:00 UTC.
inline constexpr qint64 propertyListReferenceDateOffset = 978307200;

} // namespace platform

Q_DECLARE_METATYPE(platform::PropertyListUid)

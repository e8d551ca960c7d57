// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Reading the XML form: a direct scanner for the common form and QXmlStreamReader for the
// rest, feeding one tree builder. Internal to the platform library.

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

class QIODevice;
class QXmlStreamReader;

namespace platform::plist {

// Reads the common form straight from bytes or a device; nothing when the input is anything
// else or wrong (read it again with readXmlWithStreamReader, which also words the error).
std::optional<QVariant> readCommonXml(const QByteArray& data, const PropertyListLimits& limits);
std::optional<QVariant> readCommonXml(QIODevice* device, const PropertyListLimits& limits);

// Reads any XML property list that QXmlStreamReader takes.
QVariant readXmlWithStreamReader(QXmlStreamReader& xml, QString* error,
                                 const PropertyListLimits& limits);

} // namespace platform::plist

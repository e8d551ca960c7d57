// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Writing the XML form. Internal to the platform library.

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

class QIODevice;
class QXmlStreamReader;

namespace platform::plist {

bool writeXml(const QVariant& value, QIODevice* device, QString* error,
              const PropertyListLimits& limits);

} // namespace platform::plist

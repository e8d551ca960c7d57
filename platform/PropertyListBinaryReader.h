// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Reading the binary "bplist00" form. Internal to the platform library.

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

class QIODevice;
class QXmlStreamReader;

namespace platform::plist {

QVariant readBinary(const QByteArray& data, QString* error, const PropertyListLimits& limits);

} // namespace platform::plist

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// The process-wide table of named images. An image registered under a name stays there for
// the rest of the process (or until replaced). Safe from any thread; QImage copies are
// shallow, so a lookup answers the registered image without copying its pixels.

// The image registered under the name; absent when there is none.
VQ_PLATFORM_EXPORT std::optional<QImage> namedImage(const QString& name);

// Registers the image under the name, replacing what was there.
VQ_PLATFORM_EXPORT void setNamedImage(const QString& name, const QImage& image);

// Takes the name out of the table (tests use it to start again).
VQ_PLATFORM_EXPORT void removeNamedImage(const QString& name);

} // namespace platform

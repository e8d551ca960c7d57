// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The URL that text spells, parsed by QUrl in strict mode; absent where strict parsing
// rejects it (a space, a "%" without two hexadecimal digits, a bad host ...) and for empty
// text. Relative references ("page.html") are URLs too.
VQ_PLATFORM_EXPORT std::optional<QUrl> urlWithString(const QString& text);

} // namespace platform

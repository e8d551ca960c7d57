// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/URLWithString.h"

namespace platform {

// Parses strictly, so malformed text ends as nullopt, where QUrl's default tolerant mode would
// repair some of it.
std::optional<QUrl> urlWithString(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace platform

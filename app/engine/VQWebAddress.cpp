// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQWebAddress.h"

#include "platform/URLWithString.h"

namespace VQWebAddress {

std::optional<QUrl> webURL(const QString& text)
{
    const std::optional<QUrl> url = platform::urlWithString(text.trimmed());
    if (!url || url->isRelative() || url->host().isEmpty())
        return std::nullopt;
    // QUrl keeps schemes in lower case.
    const QString scheme = url->scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace VQWebAddress

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Addresses that text from outside (the service, --add-urls, drops) may turn into watchers,
// and that the browser may be handed: http and https URLs with a host, parsed strictly.
// Anything else (file:, data:, javascript:, words before an address, a relative path) is not
// a web address, so a line can never name a local file to read.
namespace VQWebAddress {

// The URL that text spells when it is a web address, blanks around it ignored; else absent.
std::optional<QUrl> webURL(const QString& text);

inline bool isWebAddress(const QString& text)
{
    return webURL(text).has_value();
}

} // namespace VQWebAddress

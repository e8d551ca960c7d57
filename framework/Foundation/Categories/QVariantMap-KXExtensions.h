// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

/// \file
/// HTTP form helpers for QVariantMap (string keys; values by their description()).
namespace KXExtensions {

/// The map as an HTTP form body "key=value&key=value": keys and values (their description())
/// percent-escaped by platform::addPercentEscapes in nsEncoding (a platform::NSEncoding
/// number), with "&", "=" and "+" escaped too so that they cannot split or change a pair. A
/// character that the encoding cannot hold is sent as a character reference "&#N;" (as web
/// browsers do); an encoding without a converter falls back to UTF-8. The keys come from
/// ordering, in its order (a key named twice is written twice, keys it does not name and
/// keys the map lacks are left out), or without one all keys in the map's order. Empty for
/// an empty map or ordering.
KX_EXPORT QString formatForHTTPUsingEncoding(const QVariantMap& form, quint32 nsEncoding,
                                             const std::optional<QStringList>& ordering);
/// The same in the map's key order.
KX_EXPORT QString formatForHTTPUsingEncoding(const QVariantMap& form, quint32 nsEncoding);
/// The same in ASCII (NSEncoding::ASCII).
KX_EXPORT QString formatForHTTP(const QVariantMap& form);

} // namespace KXExtensions

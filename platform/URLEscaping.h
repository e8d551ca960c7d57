// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QString>

namespace platform {

// True for the characters that RFC 2396 allows in a URL as they are: ASCII letters and
// digits, the marks - _ . ! ~ * ' ( ) and the reserved ; / ? : @ & = + $ ,
VQ_PLATFORM_EXPORT bool isLegalURLCharacter(char16_t unit);

// URL percent escaping: every character that is not a legal URL character, or that
// extraToEscape names, becomes "%" and two upper-case hexadecimal digits for each of its
// bytes in cfEncoding (a platform::CFEncoding number), unless leaveUnescaped names it. Both
// sets name BMP characters; surrogate pairs are always escaped. Answers a null string for a
// null text, an encoding without a converter, or a character that the encoding cannot hold.
VQ_PLATFORM_EXPORT QString addPercentEscapes(QStringView text, QStringView leaveUnescaped,
                                             QStringView extraToEscape, quint32 cfEncoding);

} // namespace platform

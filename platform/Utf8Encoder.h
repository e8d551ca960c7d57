// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QStringView>

namespace platform {

// UTF-16 to UTF-8 into room the caller owns, as QString::toUtf8 encodes a text that holds no
// lone surrogate: a writer of large texts reuses one buffer for all its pieces.
class VQ_PLATFORM_EXPORT Utf8Encoder
{
public:
    // No unit takes more than three bytes (a surrogate pair takes four for its two units).
    static constexpr qsizetype MaxBytesPerUnit = 3;

    // Writes the UTF-8 form of text to out, which has room for MaxBytesPerUnit bytes per unit
    // of text, and answers the bytes written; -1 (with out left undefined) when text holds a
    // surrogate that is not half of a pair, which only toUtf8 encodes as it does.
    static qsizetype encode(QStringView text, char* out);
};

} // namespace platform

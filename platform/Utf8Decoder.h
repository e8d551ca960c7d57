// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QByteArrayView>

namespace platform {

// UTF-8 to UTF-16 into room the caller owns, as a stateless QStringDecoder for UTF-8 decodes
// (a leading byte order mark dropped, each invalid byte one U+FFFD): a fetch decodes a page
// straight into the string it answers. Well-formed text goes the fast way; the bytes around an
// invalid one go through Qt's decoder.
class VQ_PLATFORM_EXPORT Utf8Decoder
{
public:
    // No byte gives more than one unit (a four-byte sequence gives two).
    static constexpr qsizetype MaxUnitsPerByte = 1;

    // Writes the UTF-16 form of bytes to out, which has room for MaxUnitsPerByte units per
    // byte, and answers the units written; invalid (when given) tells whether any byte was not
    // part of a well-formed sequence, as the decoder's hasError() would.
    static qsizetype decode(QByteArrayView bytes, char16_t* out, bool* invalid = nullptr);
};

namespace internal {

// For the tests, which link the library's objects: -1 picks the vector code the processor
// allows (the default), 0 the 16-byte code, 1 the 32-byte code where the processor has it.
void forceUtf8DecoderWidthForTesting(int width);

} // namespace internal

} // namespace platform

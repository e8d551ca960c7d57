// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"
#include "platform/StyledString.h"

#include <QByteArrayView>

#include <optional>

namespace platform {

// Reads RTF into styled text: paragraphs, bold, italic, underline, fonts and sizes, colours,
// Unicode (\uN with \ucN fallbacks, \'hh in the document's or the font's code page),
// HYPERLINK fields as links and PNG/JPEG pictures as attachments. Unknown destinations are
// skipped. The reader works in one pass without recursion and never reads past its input;
// damaged data gives what could be read.
class VQ_PLATFORM_EXPORT RtfReader
{
public:
    struct Options
    {
        // Read \pict PNG and JPEG pictures as attachments (RTFD); otherwise they are left out.
        bool readPictures = true;
        // Groups nested deeper than this are skipped with everything in them.
        int maxGroupDepth = 200;
        // Pictures with more data than this, or more pixels, are left out.
        qsizetype maxPictureBytes = 16 * 1024 * 1024;
        qint64 maxPicturePixels = 40'000'000;
        // Pixels of all pictures of one document together.
        qint64 maxTotalPicturePixels = 120'000'000;
    };

    // The styled text of the RTF data; absent when the data does not begin with "{\rtf".
    static std::optional<StyledString> read(QByteArrayView data, const Options& options);
    static std::optional<StyledString> read(QByteArrayView data);
};

} // namespace platform

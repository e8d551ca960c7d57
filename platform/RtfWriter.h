// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"
#include "platform/StyledString.h"

#include <QByteArray>

namespace platform {

// Writes styled text as RTF that RtfReader reads back to the same text and styles: fonts
// (family, size in half points, bold, italic), 8-bit RGB colours, underline styles, links
// as HYPERLINK fields, and "\n" as paragraph ends. Text outside ASCII is written as \uN.
class VQ_PLATFORM_EXPORT RtfWriter
{
public:
    struct Options
    {
        // Write attachments as PNG pictures (RTFD); otherwise they are left out.
        bool embedPictures = false;
    };

    static QByteArray write(const StyledString& text, const Options& options);
    static QByteArray write(const StyledString& text);
};

} // namespace platform

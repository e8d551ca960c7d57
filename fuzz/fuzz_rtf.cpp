// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the RTF reader, then writes what it read and reads that again:
// the second reading must give the text the first one gave.
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray prefixed =
        QByteArray("{\\rtf1 ") +
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& input :
         {QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
          prefixed}) {
        platform::RtfReader::Options options;
        options.maxPictureBytes = 1 << 20;
        options.maxPicturePixels = 1 << 20;
        const std::optional<platform::StyledString> text =
            platform::RtfReader::read(input, options);
        if (!text)
            continue;
        platform::RtfWriter::Options writeOptions;
        writeOptions.embedPictures = true;
        const QByteArray written = platform::RtfWriter::write(*text, writeOptions);
        const std::optional<platform::StyledString> again =
            platform::RtfReader::read(written, options);
        if (!again || again->text() != text->text())
            std::abort();
    }
    return 0;
}

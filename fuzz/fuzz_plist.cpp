// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the property-list reader, as they are and behind the binary
// header. Whatever it reads must write in the binary form and read back equal, and its XML
// form must read the same through both XML readers.
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::PropertyListLimits limits;
    limits.maxExpandedNodes = 1 << 16;
    for (const QByteArray& input : {raw, QByteArray("bplist00") + raw}) {
        QString error;
        const QVariant tree = platform::parsePropertyList(input, &error, nullptr, limits);
        if (!tree.isValid()) {
            if (error.isEmpty())
                std::abort();
            continue;
        }
        const QByteArray binary =
            platform::serializePropertyList(tree, platform::PropertyListFormat::Binary);
        if (binary.isEmpty())
            std::abort();
        const QVariant again = platform::parsePropertyList(binary);
        // NaN never equals itself, so compare the bytes written from both readings.
        if (!again.isValid() ||
            platform::serializePropertyList(again, platform::PropertyListFormat::Binary) != binary)
            std::abort();
        // XML may refuse strings it cannot carry, but must not fail otherwise silently.
        QString xmlError;
        const QByteArray xml =
            platform::serializePropertyList(tree, platform::PropertyListFormat::Xml, &xmlError);
        if (xml.isEmpty() && xmlError.isEmpty())
            std::abort();
        if (xml.isEmpty())
            continue;
        // The direct scanner reads what the writer wrote; with a comment in front the full XML
        // reader reads it instead. Both feed one tree builder and must give the same tree.
        const QVariant direct = platform::parsePropertyList(xml);
        QByteArray commented = xml;
        commented.insert(commented.indexOf("<plist"), "<!-- full reader -->");
        const QVariant full = platform::parsePropertyList(commented);
        if (!direct.isValid() || !full.isValid() ||
            platform::serializePropertyList(direct, platform::PropertyListFormat::Binary) !=
                platform::serializePropertyList(full, platform::PropertyListFormat::Binary))
            std::abort();
    }
    return 0;
}

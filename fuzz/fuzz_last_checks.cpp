// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the reader of the last checks kept beside the list. Whatever it
// reads must archive and read back as the same entries.
#include "engine/VQLastChecks.h"

#include "platform/PropertyList.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::PropertyListLimits limits;
    limits.maxExpandedNodes = 1 << 16;
    QBuffer device(&input);
    device.open(QIODevice::ReadOnly);
    VQLastChecks::Entries entries;
    QString error;
    if (!VQLastChecks::read(&device, limits, &entries, &error)) {
        if (error.isEmpty() || !entries.isEmpty())
            std::abort();
        return 0;
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (it.key().isEmpty() || !it.value().checkedAt)
            std::abort();
    QByteArray written = platform::serializePropertyList(VQLastChecks::archiveTree(entries),
                                                         platform::PropertyListFormat::Binary);
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    VQLastChecks::Entries reread;
    if (!VQLastChecks::read(&again, {}, &reread, &error) || reread != entries)
        std::abort();
    return 0;
}

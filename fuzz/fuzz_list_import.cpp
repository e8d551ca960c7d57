// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the import of other tools' lists, in each of their forms (OPML
// outlines, urlwatch job lists, addresses one a line). Every entry read must be a bounded web
// address with a bounded one-line title, and the entries must export and import again as they
// were, in every form.
#include "engine/VQListExport.h"
#include "engine/VQListImport.h"
#include "engine/VQPageTitle.h"

#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

bool isCleanTitle(const QString& title)
{
    if (title.size() > VQListImport::MaxTitleLength || title != title.simplified())
        return false;
    for (const QChar c : title)
        if (c.category() == QChar::Other_Control || VQPageTitle::isDroppedCharacter(c.unicode()))
            return false;
    return true;
}

void check(const QByteArray& input, VQListFormat format)
{
    const VQListImport::Parsed parsed = VQListImport::parse(input, format);
    if (!parsed.ok()) {
        if (!parsed.entries.isEmpty())
            std::abort();
        return;
    }
    for (const VQListEntry& entry : parsed.entries) {
        const QUrl url(entry.url, QUrl::StrictMode);
        if (entry.url.size() > VQListImport::MaxAddressLength || !url.isValid() ||
            (url.scheme() != u"http" && url.scheme() != u"https") || !isCleanTitle(entry.title))
            std::abort();
    }
    for (const VQListFormat written :
         {VQListFormat::Opml, VQListFormat::Urlwatch, VQListFormat::Text}) {
        const VQListImport::Parsed again =
            VQListImport::parse(VQListExport::write(parsed.entries, written), written);
        if (!again.ok() || again.entries.size() != parsed.entries.size())
            std::abort();
        // Addresses come back; titles too, except where the form has none (text) or shows the
        // address in place of a missing one (OPML).
        for (qsizetype i = 0; i < again.entries.size(); ++i) {
            const QString& title = parsed.entries[i].title;
            const bool titleKept = written == VQListFormat::Urlwatch ||
                                   (written == VQListFormat::Opml && !title.isEmpty());
            if (again.entries[i].url != parsed.entries[i].url ||
                (titleKept && again.entries[i].title != title))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    check(input, VQListImport::guessFormat(QString(), input));
    for (const VQListFormat format :
         {VQListFormat::Opml, VQListFormat::Urlwatch, VQListFormat::Text})
        check(input, format);
    return 0;
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the watcher list reader (property list, keyed archive, watcher
// records), as they are and wrapped as the object table of an otherwise valid archive.
// Whatever list it reads must archive and read back with the same watchers.
#include "engine/VQWatchersWorker.h"

#include "platform/KeyedArchive.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QByteArray& input)
{
    QList<VQWatcherPtr> watchers;
    QString error;
    int skipped = 0;
    if (!VQWatchersWorker::unarchiveWatchers(input, &watchers, &error, &skipped)) {
        if (error.isEmpty() || !watchers.isEmpty())
            std::abort();
        return;
    }
    QList<VQWatcher> copies;
    for (const VQWatcherPtr& watcher : watchers)
        copies.append(*watcher);
    QList<VQWatcherPtr> again;
    int skippedAgain = 0;
    if (!VQWatchersWorker::unarchiveWatchers(VQWatchersWorker::archiveWatchers(copies), &again,
                                             &error, &skippedAgain) ||
        skippedAgain != 0 || again.size() != watchers.size())
        std::abort();
    for (qsizetype i = 0; i < again.size(); ++i) {
        const VQWatcher& a = *watchers[i];
        const VQWatcher& b = *again[i];
        if (a.url() != b.url() || a.url().isNull() != b.url().isNull() || a.title() != b.title() ||
            a.lastContent() != b.lastContent() || a.lastUpdate() != b.lastUpdate() ||
            a.status() != b.status())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    check(raw);
    // The same bytes as a binary list whose object table and top level they make up, so the
    // fuzzer spends its time in the archive layer.
    const QVariant tree = platform::parsePropertyList(QByteArray("bplist00") + raw);
    if (tree.typeId() == QMetaType::QVariantList) {
        const QVariantList objects = tree.toList();
        QVariantMap top{{QStringLiteral("MR_watchersArray"),
                         QVariant::fromValue(platform::PropertyListUid{1})}};
        const QVariantMap archive{{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                                  {QStringLiteral("$version"), qlonglong(100000)},
                                  {QStringLiteral("$top"), top},
                                  {QStringLiteral("$objects"), objects}};
        check(platform::serializePropertyList(archive, platform::PropertyListFormat::Binary));
    }
    return 0;
}

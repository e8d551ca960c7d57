// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/NamedImages.h"

#include <QHash>

#include <mutex>

namespace platform {

namespace {

// Keeps images by name in one hash, which lookup, insertion and removal each reach through table()
// while holding its mutex.
struct NamedImageTable
{
    std::mutex mutex;
    QHash<QString, QImage> images;
};

NamedImageTable& table()
{
    // Built on the first call; other threads arriving meanwhile wait until it is ready.
    static NamedImageTable instance;
    return instance;
}

} // namespace

std::optional<QImage> namedImage(const QString& name)
{
    NamedImageTable& t = table();
    const std::lock_guard lock(t.mutex);
    const auto it = t.images.constFind(name);
    if (it == t.images.constEnd())
        return std::nullopt;
    // The result is copied before the lock goes, so replacing or removing the entry later leaves
    // the caller's image intact.
    return *it;
}

void setNamedImage(const QString& name, const QImage& image)
{
    NamedImageTable& t = table();
    const std::lock_guard lock(t.mutex);
    t.images.insert(name, image);
}

void removeNamedImage(const QString& name)
{
    NamedImageTable& t = table();
    const std::lock_guard lock(t.mutex);
    t.images.remove(name);
}

} // namespace platform

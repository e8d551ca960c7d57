// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/Bundle.h"

#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace platform {

namespace {

// Finds image files under a resource root and keeps a process-wide table from class key to root.
// The table is reached through registry(), and both the registering and the look-up hold its
// mutex. Only the root string is stored, so a look-up builds a new Bundle.
struct BundleRegistry
{
    std::mutex mutex;
    QHash<QString, QString> roots; // class key -> bundle root
};

// Built on first use, so static initialisers elsewhere can register whatever order they run in.
BundleRegistry& registry()
{
    static BundleRegistry instance;
    return instance;
}

} // namespace

Bundle::Bundle(const QString& root) : m_root(root)
{
    // The size limit keeps the slash of ":/", while ":/images/" becomes ":/images".
    while (m_root.size() > 2 && m_root.endsWith(QLatin1Char('/')))
        m_root.chop(1);
}

std::optional<QString> Bundle::pathForImageResource(const QString& name) const
{
    // Two dots are refused anywhere, even in "a..b"; single slashes may lead into subdirectories.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return std::nullopt;
    const QString base = m_root + QLatin1Char('/') + name;
    // A dot need not start an extension: if "icon.v2" is no file, "icon.v2.png" is tried next.
    if (!QFileInfo(name).suffix().isEmpty() && QFileInfo(base).isFile())
        return base;
    static const char* const extensions[] = {".png", ".svg", ".jpg", ".jpeg",
                                             ".xpm", ".bmp", ".gif"};
    for (const char* extension : extensions) {
        const QString candidate = base + QLatin1String(extension);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

void Bundle::registerBundleForClass(const std::string& classKey, const Bundle& bundle)
{
    BundleRegistry& r = registry();
    const std::lock_guard lock(r.mutex);
    // Registering a key again replaces its root.
    r.roots.insert(QString::fromStdString(classKey), bundle.root());
}

std::optional<Bundle> Bundle::bundleForClass(const std::string& classKey)
{
    BundleRegistry& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.roots.constFind(QString::fromStdString(classKey));
    if (it == r.roots.constEnd())
        return std::nullopt;
    return Bundle(*it);
}

} // namespace platform

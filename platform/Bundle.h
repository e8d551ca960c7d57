// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <optional>
#include <string>
#include <typeinfo>

namespace platform {

/// A resource root: a Qt resource prefix (":/vantquill/images") or a directory on disk. Code
/// that ships resources registers its bundle under the classes it defines, so a caller can find
/// a class's resources without knowing where they lie.
class VQ_PLATFORM_EXPORT Bundle
{
public:
    explicit Bundle(const QString& root);

    const QString& root() const { return m_root; }

    /// The path of the image resource of that name: the name itself when it carries an
    /// extension and exists, else the first of name.png, .svg, .jpg, .jpeg, .xpm, .bmp, .gif
    /// that exists. Absent when there is none.
    std::optional<QString> pathForImageResource(const QString& name) const;

    /// Registers the bundle that holds the resources of the class with this key (see
    /// classKey) and answers the bundle registered for a key, if any. Safe from any thread.
    static void registerBundleForClass(const std::string& classKey, const Bundle& bundle);
    static std::optional<Bundle> bundleForClass(const std::string& classKey);

    /// The key of a class: its mangled type name, the same in every library of the process.
    template <typename T> static std::string classKey() { return typeid(T).name(); }
    template <typename T> static void registerBundleForClass(const Bundle& bundle)
    {
        registerBundleForClass(classKey<T>(), bundle);
    }
    template <typename T> static std::optional<Bundle> bundleForClass()
    {
        return bundleForClass(classKey<T>());
    }

private:
    QString m_root;
};

} // namespace platform

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQInterfaceFile.h"

#include <QFile>
#include <QUiLoader>
#include <QWidget>

#include <mutex>

namespace {

std::mutex bundleLock;

platform::Bundle& currentBundle()
{
    // Made on first use; bundle() and setBundle() both hold bundleLock when they call this.
    static platform::Bundle bundle = VQInterfaceFile::defaultBundle();
    return bundle;
}

} // namespace

platform::Bundle VQInterfaceFile::defaultBundle()
{
    return platform::Bundle(QStringLiteral(":/vantquill/interface"));
}

platform::Bundle VQInterfaceFile::bundle()
{
    std::lock_guard guard(bundleLock);
    // Returns a copy, so the caller can go on using it after the lock is released.
    return currentBundle();
}

void VQInterfaceFile::setBundle(const platform::Bundle& bundle)
{
    std::lock_guard guard(bundleLock);
    currentBundle() = bundle;
}

QWidget* VQInterfaceFile::load(const QString& name, QWidget* parent)
{
    // "EditWatcher" becomes "EditWatcher.ui" directly below the bundle's root.
    QFile file(bundle().root() + QLatin1Char('/') + name + QStringLiteral(".ui"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    // Null again if the content cannot be built; otherwise a given parent owns the widget.
    return loader.load(&file, parent);
}

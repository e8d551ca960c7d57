// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSettings;

namespace platform {

// The per-user key-value store: the running program's own QSettings(), that is the file of the
// organisation and application names it gave QCoreApplication (Vantquill's are "Quillmark" and
// "Vantquill"), unless the program handed in settings of its own. Every call is one access of
// one entry and may come from any thread.
class VQ_PLATFORM_EXPORT PreferencesStore
{
public:
    // Makes the settings for one access. It is called with the store's lock held, on whichever
    // thread uses the store, and must not use the store itself.
    using SettingsProvider = std::function<std::unique_ptr<QSettings>()>;

    // Every later access goes to settings the provider makes; an empty provider (or one that
    // answers null) goes back to QSettings().
    static void setSettingsProvider(SettingsProvider provider);
    // Every later access goes to this one settings object, under the store's lock; null goes
    // back to QSettings(). The caller must not use the object on another thread meanwhile.
    static void setSettings(std::shared_ptr<QSettings> settings);

    // The integer under the key; 0 when the key is missing or holds no number.
    static int integerForKey(const QString& key);
    static void setInteger(int value, const QString& key);

    // Any value under the key; a null QVariant when missing.
    static QVariant valueForKey(const QString& key);
    static void setValue(const QVariant& value, const QString& key);
    static bool contains(const QString& key);
    static void removeKey(const QString& key);

    // Writes pending changes to disk now (QSettings also does this by itself).
    static void synchronize();
};

} // namespace platform

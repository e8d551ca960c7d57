#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QVariant>

namespace platform {

// The per-user key-value store (QSettings, organisation "Quillmark", application
// "Vantquill"). Every call is one access of one entry and may come from any thread.
class VQ_PLATFORM_EXPORT PreferencesStore
{
public:
    static constexpr const char* organisation = "Quillmark";
    static constexpr const char* application = "Vantquill";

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

#include "platform/PreferencesStore.h"

#include <QSettings>

#include <mutex>

namespace platform {

namespace {

// QSettings objects are not shared between threads; one object per call behind one
// mutex keeps reads and writes of the file ordered across the UI and checking threads.
std::mutex& storeMutex()
{
    static std::mutex mutex;
    return mutex;
}

QSettings openStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(PreferencesStore::organisation),
                     QString::fromLatin1(PreferencesStore::application));
}

} // namespace

int PreferencesStore::integerForKey(const QString& key)
{
    const QVariant value = valueForKey(key);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

void PreferencesStore::setInteger(int value, const QString& key)
{
    setValue(value, key);
}

QVariant PreferencesStore::valueForKey(const QString& key)
{
    std::lock_guard lock(storeMutex());
    return openStore().value(key);
}

void PreferencesStore::setValue(const QVariant& value, const QString& key)
{
    std::lock_guard lock(storeMutex());
    QSettings store = openStore();
    store.setValue(key, value);
    store.sync();
}

bool PreferencesStore::contains(const QString& key)
{
    std::lock_guard lock(storeMutex());
    return openStore().contains(key);
}

void PreferencesStore::removeKey(const QString& key)
{
    std::lock_guard lock(storeMutex());
    QSettings store = openStore();
    store.remove(key);
    store.sync();
}

void PreferencesStore::synchronize()
{
    std::lock_guard lock(storeMutex());
    openStore().sync();
}

} // namespace platform

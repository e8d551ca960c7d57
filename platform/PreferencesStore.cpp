// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/PreferencesStore.h"

#include <QSettings>

#include <mutex>

namespace platform {

namespace {

// Lock discipline: storeMutex guards the chosen source and every access to the settings it
// gives. QSettings objects are not shared between threads, so by default each access makes
// its own behind the lock, which keeps reads and writes of the file ordered across the UI and
// checking threads.
std::mutex& storeMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct Source
{
    PreferencesStore::SettingsProvider provider;
    std::shared_ptr<QSettings> settings;
};

Source& source()
{
    static Source chosen;
    return chosen;
}

// Runs the access on the chosen settings, with the lock held.
template <typename Access> auto withStore(Access&& access)
{
    std::lock_guard lock(storeMutex());
    Source& chosen = source();
    if (chosen.settings)
        return access(*chosen.settings);
    if (chosen.provider) {
        if (const std::unique_ptr<QSettings> settings = chosen.provider())
            return access(*settings);
    }
    QSettings settings;
    return access(settings);
}

} // namespace

void PreferencesStore::setSettingsProvider(SettingsProvider provider)
{
    std::lock_guard lock(storeMutex());
    source() = Source{std::move(provider), nullptr};
}

void PreferencesStore::setSettings(std::shared_ptr<QSettings> settings)
{
    std::lock_guard lock(storeMutex());
    source() = Source{nullptr, std::move(settings)};
}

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
    return withStore([&](QSettings& store) { return store.value(key); });
}

void PreferencesStore::setValue(const QVariant& value, const QString& key)
{
    withStore([&](QSettings& store) {
        store.setValue(key, value);
        store.sync();
    });
}

bool PreferencesStore::contains(const QString& key)
{
    return withStore([&](QSettings& store) { return store.contains(key); });
}

void PreferencesStore::removeKey(const QString& key)
{
    withStore([&](QSettings& store) {
        store.remove(key);
        store.sync();
    });
}

void PreferencesStore::synchronize()
{
    withStore([](QSettings& store) { store.sync(); });
}

} // namespace platform

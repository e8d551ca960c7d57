// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/VQLauncherEntry.h"

#include "engine/VQApplicationIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace VQLauncherEntry {

void update(qint64 count, bool countVisible)
{
    // Empty until a first send succeeds, so even a first call with 0 and false goes out. It lasts
    // as long as the process and nothing here locks it, so callers must stay on one thread.
    static std::optional<std::pair<qint64, bool>> lastSent;
    const std::pair<qint64, bool> values(count, countVisible);
    if (lastSent == values)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(VQApplicationIdentity::busPath) + QStringLiteral("/LauncherEntry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    // The explicit type puts the count on the bus as a signed 64-bit integer.
    properties.insert(QStringLiteral("count"), QVariant::fromValue<qint64>(count));
    properties.insert(QStringLiteral("count-visible"), countVisible);
    signal << QString::fromLatin1(applicationUri) << properties;
    // Remembered only on success, so values that failed to go out are tried again when they are
    // next passed in.
    if (bus.send(signal))
        lastSent = values;
}

} // namespace VQLauncherEntry

#pragma once

#include "KXExport.h"

#include <QColor>
#include <QString>

#include <optional>

class QSettings;

// Colours kept in settings. A colour is stored as a QByteArray holding its QDataStream form
// (stream version Qt 6.0: the colour-model byte, then alpha, the three components and a padding
// word as 16-bit numbers, big-endian; 11 bytes), which keeps every colour model and all 16
// bits of each component.
namespace KXExtensions {

// Stores the colour under the key; an invalid colour stores nothing.
KX_EXPORT void setColor(QSettings& settings, const QColor& color, const QString& key);
// The colour stored under the key; absent when the key is missing or holds anything but a
// stored colour (data of another length, an unknown colour model, components out of range).
KX_EXPORT std::optional<QColor> colorForKey(const QSettings& settings, const QString& key);

// The same in the user's preferences (platform::PreferencesStore).
KX_EXPORT void setColor(const QColor& color, const QString& key);
KX_EXPORT std::optional<QColor> colorForKey(const QString& key);

} // namespace KXExtensions

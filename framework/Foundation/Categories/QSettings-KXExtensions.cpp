// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QSettings-KXExtensions.h"

#include "platform/PreferencesStore.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>

namespace KXExtensions {

namespace {

constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;
constexpr qsizetype encodedSize = 11;

QByteArray encode(const QColor& color)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    stream << color;
    return data;
}

// Extended-RGB components are half floats; an all-ones exponent is an infinity or a NaN.
bool isFiniteHalf(quint16 bits)
{
    return ((bits >> 10) & 0x1F) != 0x1F;
}

// Settings files can be edited by hand: the bytes are checked before QColor reads them, so
// that no colour with a colour model or hue outside QColor's ranges comes out.
std::optional<QColor> decode(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray data = value.toByteArray();
    if (data.size() != encodedSize)
        return std::nullopt;
    QDataStream fields(data);
    fields.setVersion(streamVersion);
    qint8 model = 0;
    quint16 alpha = 0, first = 0, second = 0, third = 0, pad = 0;
    fields >> model >> alpha >> first >> second >> third >> pad;
    if (fields.status() != QDataStream::Ok)
        return std::nullopt;
    switch (model) {
    case QColor::Rgb:
    case QColor::Cmyk:
        break;
    case QColor::Hsv:
    case QColor::Hsl:
        // The hue is in hundredths of a degree; USHRT_MAX marks an achromatic colour.
        if (first >= 36000 && first != USHRT_MAX)
            return std::nullopt;
        break;
    case QColor::ExtendedRgb:
        for (quint16 bits : {alpha, first, second, third})
            if (!isFiniteHalf(bits))
                return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    QColor color;
    QDataStream stream(data);
    stream.setVersion(streamVersion);
    stream >> color;
    if (stream.status() != QDataStream::Ok || !color.isValid())
        return std::nullopt;
    return color;
}

} // namespace

void setColor(QSettings& settings, const QColor& color, const QString& key)
{
    if (color.isValid())
        settings.setValue(key, encode(color));
}

std::optional<QColor> colorForKey(const QSettings& settings, const QString& key)
{
    return decode(settings.value(key));
}

void setColor(const QColor& color, const QString& key)
{
    if (color.isValid())
        platform::PreferencesStore::setValue(encode(color), key);
}

std::optional<QColor> colorForKey(const QString& key)
{
    return decode(platform::PreferencesStore::valueForKey(key));
}

void setStandardSettingsProvider(std::function<std::unique_ptr<QSettings>()> provider)
{
    platform::PreferencesStore::setSettingsProvider(std::move(provider));
}

void setStandardSettings(std::shared_ptr<QSettings> settings)
{
    platform::PreferencesStore::setSettings(std::move(settings));
}

} // namespace KXExtensions

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "QDateTime-KXExtensions.h"

#include "platform/CalendarFormat.h"
#include "platform/PreferencesStore.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace KXExtensions {

namespace {

// The format stored under the key, or the locale's when the key holds none. An INI line
// edited by hand with an unquoted comma reads back as a list; the comma belongs to the format.
QString storedFormat(const QString& key, const QString& localeFormat)
{
    const QVariant value = platform::PreferencesStore::valueForKey(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        // The parts "%b %d" and "%Y" become "%b %d, %Y" again.
        return value.toStringList().join(QStringLiteral(", "));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return platform::calendarFormatFromQtFormat(localeFormat);
    }
}

} // namespace

QString relativeShortDateDescription(const QDateTime& date)
{
    return relativeShortDateDescription(date, QDateTime::currentDateTime());
}

QString relativeShortDateDescription(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid())
        return QString();
    // Day numbers run on across months and years, so 31 December and 1 January differ by 1. The
    // time of day does not count.
    const qint64 day = date.date().toJulianDay();
    const qint64 today = now.date().toJulianDay();
    if (day == today)
        return QCoreApplication::translate("KXExtensions", "Today");
    if (day == today - 1)
        return QCoreApplication::translate("KXExtensions", "Yesterday");
    if (day == today + 1)
        return QCoreApplication::translate("KXExtensions", "Tomorrow");
    return platform::formatCalendarDate(date, shortDateFormatString());
}

QString shortDateFormatString()
{
    return storedFormat(QStringLiteral("NSShortDateFormatString"),
                        QLocale().dateFormat(QLocale::ShortFormat));
}

QString timeFormatString()
{
    return storedFormat(QStringLiteral("NSTimeFormatString"),
                        QLocale().timeFormat(QLocale::ShortFormat));
}

QString shortDateTimeFormatString()
{
    return QStringLiteral("%1 - %2").arg(shortDateFormatString(), timeFormatString());
}

} // namespace KXExtensions

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts that users may edit by hand in their settings: rectangle strings, calendar formats
// (and Qt formats turned into them) and hexadecimal colour text. None may crash or hang.

#include "QColor-KXExtensions.h"
#include "platform/CalendarFormat.h"
#include "platform/RectString.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    qint64 msecs = 0;
    std::memcpy(&msecs, data, sizeof msecs);
    const int offset = int(qint8(data[8])) * 900; // up to about +-32 hours
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));

    const QRectF rect = platform::rectFromString(text);
    const QRectF again = platform::rectFromString(platform::stringFromRect(rect));
    if (again != rect)
        __builtin_trap();

    const QDateTime date =
        QDateTime::fromMSecsSinceEpoch(msecs % (qint64(1) << 47), QTimeZone(offset));
    platform::formatCalendarDate(date, text, QLocale::c());
    platform::formatCalendarDate(date, platform::calendarFormatFromQtFormat(text), QLocale::c());

    if (!KXExtensions::colorFromHexRGB(text).isValid())
        __builtin_trap();
    return 0;
}

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

// Calendar-format strings: text with percent directives, written in the date's own time zone.
//   %Y year (2026)        %y year in two digits   %m month 01-12     %d day 01-31
//   %e day 1-31           %H hour 00-23           %I hour 01-12      %M minute 00-59
//   %S second 00-59       %p AM or PM             %A weekday name    %a short weekday name
//   %B month name         %b short month name     %j day of the year 001-366
//   %Z time-zone abbreviation                     %z offset from UTC (+hhmm)   %% a percent sign
// Names and the AM/PM text come from the locale. Any other directive, and a percent sign at
// the end, are copied unchanged. An invalid date gives the empty string.
VQ_PLATFORM_EXPORT QString formatCalendarDate(const QDateTime& date, const QString& format,
                                              const QLocale& locale = QLocale());

// Turns a Qt date/time format (QLocale::dateFormat, QLocale::timeFormat: "M/d/yy",
// "h:mm AP", quoted literals) into the nearest calendar-format string. Fields without a
// directive of their own (single-digit month, hour or minute, milliseconds) take the closest
// directive or are dropped.
VQ_PLATFORM_EXPORT QString calendarFormatFromQtFormat(const QString& qtFormat);

} // namespace platform

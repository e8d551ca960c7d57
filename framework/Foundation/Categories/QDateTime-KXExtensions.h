// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "KXExport.h"

#include <QDateTime>
#include <QString>

namespace KXExtensions {

/// "Today", "Yesterday" or "Tomorrow" (translated, context "KXExtensions") when the date's
/// calendar day, in its own time zone, is that of the current moment, the day before or the
/// day after; otherwise the date written in the user's short date format. An invalid date
/// gives the empty string.
KX_EXPORT QString relativeShortDateDescription(const QDateTime& date);
/// The same, measured against the given moment instead of the current one.
KX_EXPORT QString relativeShortDateDescription(const QDateTime& date, const QDateTime& now);

/// The user's short date format: the calendar format (percent directives such as %m/%d/%y) stored
/// under "NSShortDateFormatString" in the standard settings (QSettings-KXExtensions.h), or the
/// short date format of the user's locale when there is none.
KX_EXPORT QString shortDateFormatString();
/// The user's time format: "NSTimeFormatString" in the standard settings, or the locale's short
/// time format.
KX_EXPORT QString timeFormatString();
/// The calendar format for the user's short date and time together: "<date> - <time>".
KX_EXPORT QString shortDateTimeFormatString();

} // namespace KXExtensions

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/CalendarFormat.h"

#include <QTimeZone>

namespace platform {

namespace {

// Writes dates from percent directives, and translates Qt's repeated format letters into such
// directives. formatCalendarDate walks the format and offers the letter after each percent sign to
// appendDirective, which either appends text or refuses. calendarFormatFromQtFormat is a separate
// pass whose result serves as input to the first, so it doubles literal percent signs. Nothing is
// kept between calls.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The sign is taken off before dividing, so hours and minutes both come out positive: -12600
// seconds is 210 minutes and gives "-0330". Seconds short of a full minute are dropped.
QString utcOffsetText(int offsetSeconds)
{
    const QChar sign = offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int minutes = std::abs(offsetSeconds) / 60;
    return sign + twoDigits(minutes / 60) + twoDigits(minutes % 60);
}

// Appends what one directive stands for; false for a letter that is no directive.
bool appendDirective(QString& out, QChar directive, const QDateTime& date, const QLocale& locale)
{
    const QDate day = date.date();
    const QTime time = date.time();
    switch (directive.unicode()) {
    case 'Y':
        out += QString::number(day.year());
        return true;
    case 'y':
        // The remainder of a negative year is negative in C++, so 100 is added before the second
        // remainder: -5 gives 95, and 2026 still gives 26.
        out += twoDigits(((day.year() % 100) + 100) % 100);
        return true;
    case 'm':
        out += twoDigits(day.month());
        return true;
    case 'd':
        out += twoDigits(day.day());
        return true;
    case 'e':
        out += QString::number(day.day());
        return true;
    case 'H':
        out += twoDigits(time.hour());
        return true;
    case 'I': {
        // Hours 0 and 12 both leave 0, which is written as 12; 13 gives 01.
        const int hour = time.hour() % 12;
        out += twoDigits(hour == 0 ? 12 : hour);
        return true;
    }
    case 'M':
        out += twoDigits(time.minute());
        return true;
    case 'S':
        out += twoDigits(time.second());
        return true;
    case 'p':
        out += time.hour() < 12 ? locale.amText() : locale.pmText();
        return true;
    case 'A':
        out += locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
        return true;
    case 'a':
        out += locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
        return true;
    case 'B':
        out += locale.monthName(day.month(), QLocale::LongFormat);
        return true;
    case 'b':
        out += locale.monthName(day.month(), QLocale::ShortFormat);
        return true;
    case 'j':
        out += QStringLiteral("%1").arg(day.dayOfYear(), 3, 10, QLatin1Char('0'));
        return true;
    case 'Z':
        out += date.timeZoneAbbreviation();
        return true;
    case 'z':
        out += utcOffsetText(date.offsetFromUtc());
        return true;
    case '%':
        out += QLatin1Char('%');
        return true;
    default:
        return false;
    }
}

} // namespace

QString formatCalendarDate(const QDateTime& date, const QString& format, const QLocale& locale)
{
    if (!date.isValid())
        return QString();
    QString out;
    out.reserve(format.size() + 16);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The second test also keeps the read of the next character inside the string.
        if (c != QLatin1Char('%') || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const QChar directive = format[i + 1];
        // Skipping the letter as well makes "%%d" a percent sign followed by a plain "d".
        if (appendDirective(out, directive, date, locale)) {
            ++i;
        } else {
            // Only the percent sign is copied here; the next turn of the loop copies the letter as
            // ordinary text.
            out += c; // unknown directive: copied as written
        }
    }
    return out;
}

QString calendarFormatFromQtFormat(const QString& qtFormat)
{
    // Qt's "h" is a 12-hour field only when the format shows AM/PM outside quoted text.
    bool twelveHour = false;
    // A doubled quote flips this twice and so leaves it unchanged. "h:mm AP" selects the 12-hour
    // field, "h 'a' mm" does not.
    bool quoted = false;
    for (const QChar c : qtFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('A') || c == QLatin1Char('a')))
            twelveHour = true;
    }
    QString out;
    qsizetype i = 0;
    const qsizetype n = qtFormat.size();
    while (i < n) {
        const QChar c = qtFormat[i];
        if (c == QLatin1Char('\'')) {
            // Quoted literal; '' stands for one quote, inside or outside quotes.
            if (i + 1 < n && qtFormat[i + 1] == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            // From here to the closing quote letters are text, not fields: "'o''clock'" gives
            // "o'clock". Without a closing quote the rest of the format is literal.
            ++i;
            while (i < n) {
                if (qtFormat[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && qtFormat[i + 1] == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out +=
                    qtFormat[i] == QLatin1Char('%') ? QStringLiteral("%%") : QString(qtFormat[i]);
                ++i;
            }
            continue;
        }
        // A run of one letter is a single field whose length picks the directive, so "M/d/yy"
        // becomes "%m/%e/%y" and "dddd" becomes "%A".
        qsizetype run = 1;
        while (i + run < n && qtFormat[i + run] == c)
            ++run;
        switch (c.unicode()) {
        case 'd':
            out += run == 1   ? QStringLiteral("%e")
                   : run == 2 ? QStringLiteral("%d")
                   : run == 3 ? QStringLiteral("%a")
                              : QStringLiteral("%A");
            break;
        case 'M':
            out += run <= 2   ? QStringLiteral("%m")
                   : run == 3 ? QStringLiteral("%b")
                              : QStringLiteral("%B");
            break;
        case 'y':
            out += run == 2 ? QStringLiteral("%y") : QStringLiteral("%Y");
            break;
        case 'h':
            out += twelveHour ? QStringLiteral("%I") : QStringLiteral("%H");
            break;
        case 'H':
            out += QStringLiteral("%H");
            break;
        case 'm':
            out += QStringLiteral("%M");
            break;
        case 's':
            out += QStringLiteral("%S");
            break;
        case 'z':
            // Only the field goes; the text around it stays, so "ss.zzz" gives "%S.".
            break; // milliseconds: no directive
        case 'A':
        case 'a':
            // "AP", "ap", "A" and "a" are all the AM/PM marker.
            out += QStringLiteral("%p");
            // Counting the P into the run makes the step below pass over it; otherwise it would be
            // copied as a literal letter after "%p".
            if (run == 1 && i + 1 < n &&
                (qtFormat[i + 1] == QLatin1Char('P') || qtFormat[i + 1] == QLatin1Char('p')))
                ++run;
            break;
        case 't':
            out += QStringLiteral("%Z");
            break;
        case '%':
            for (qsizetype k = 0; k < run; ++k)
                out += QStringLiteral("%%");
            break;
        default:
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace platform

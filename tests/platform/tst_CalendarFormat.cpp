// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/CalendarFormat.h"

#include "VQTestMain.h"

#include <QTimeZone>

// Checks writing a date from percent directives and translating Qt date formats into such
// directives. The first two tests use formatCalendarDate alone and the third uses the converter
// alone. The last chains them, so the output of the conversion has to be valid input for the
// formatter. Most rows use the C locale and fixed offsets, which keeps the results independent of
// the machine's language and time zone.
class TestCalendarFormat : public QObject
{
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QTimeZone plusTwo(2 * 3600);
        const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7, 9), plusTwo);
        const QDateTime midnight(QDate(2026, 12, 31), QTime(0, 0, 0), QTimeZone::utc());
        QTest::newRow("short date") << afternoon << "%m/%d/%y"
                                    << "03/05/26";
        QTest::newRow("twelve-hour time") << afternoon << "%I:%M %p"
                                          << "02:07 PM";
        // Hour 0 is written as 12 on the twelve-hour clock, while %H keeps 00.
        QTest::newRow("midnight is 12 AM") << midnight << "%I %p %H"
                                           << "12 AM 00";
        // The day is written without padding, as 5 and not 05 or with a space in front.
        QTest::newRow("long form") << afternoon << "%A %e %B %Y, %H:%M:%S"
                                   << "Thursday 5 March 2026, 14:07:09";
        QTest::newRow("short names") << afternoon << "%a %b"
                                     << "Thu Mar";
        // January has 31 days and February 28 in 2026, so 5 March is day 64, filled up to three
        // digits.
        QTest::newRow("day of year") << afternoon << "%j"
                                     << "064";
        QTest::newRow("last day of year") << midnight << "%j"
                                          << "365";
        QTest::newRow("offset") << afternoon << "%z"
                                << "+0200";
        QTest::newRow("utc abbreviation") << midnight << "%Z"
                                          << "UTC";
        QTest::newRow("percent") << afternoon << "100%% at %H"
                                 << "100% at 14";
        // An unknown directive is copied with its percent sign, and reading goes on right behind
        // it, so the %H that follows still works.
        QTest::newRow("unknown directive copied") << afternoon << "%Q%H"
                                                  << "%Q14";
        // A percent sign with nothing behind it is kept; reading a directive letter there would go
        // past the end.
        QTest::newRow("trailing percent") << afternoon << "%H%"
                                          << "14%";
        QTest::newRow("no directives") << afternoon << "plain"
                                       << "plain";
        QTest::newRow("empty format") << afternoon << ""
                                      << "";
        // An invalid date gives an empty text, not a year made up from unset fields.
        QTest::newRow("invalid date") << QDateTime() << "%Y"
                                      << "";
    }

    void formats()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(platform::formatCalendarDate(date, format, QLocale::c()), text);
    }

    void negativeOffset()
    {
        // The offset is -19800 seconds. The sign must be split off first so that hours and minutes
        // both come from the absolute value, as 05 and 30.
        const QDateTime date(QDate(2026, 1, 1), QTime(8, 0), QTimeZone(-(5 * 3600 + 30 * 60)));
        QCOMPARE(platform::formatCalendarDate(date, QStringLiteral("%z"), QLocale::c()),
                 QStringLiteral("-0530"));
    }

    void convertsQtFormats_data()
    {
        QTest::addColumn<QString>("qtFormat");
        QTest::addColumn<QString>("calendarFormat");
        // The day has an unpadded directive but the month does not, so 5 March 2026 comes out as
        // 03/5/26 where Qt writes 3/5/26.
        QTest::newRow("US short date") << "M/d/yy"
                                       << "%m/%e/%y";
        QTest::newRow("ISO date") << "yyyy-MM-dd"
                                  << "%Y-%m-%d";
        QTest::newRow("names") << "dddd, d MMMM yyyy"
                               << "%A, %e %B %Y";
        QTest::newRow("short names") << "ddd MMM"
                                     << "%a %b";
        // The hour directive depends on what comes later: the AP marker turns h into %I, and
        // without one, as in the "h without marker" row, it is %H. The whole format has to be
        // examined before the hour is written.
        QTest::newRow("twelve-hour") << "h:mm AP"
                                     << "%I:%M %p";
        QTest::newRow("lower-case marker") << "hh:mm ap"
                                           << "%I:%M %p";
        QTest::newRow("twenty-four hour") << "HH:mm:ss"
                                          << "%H:%M:%S";
        QTest::newRow("h without marker") << "h:mm"
                                          << "%H:%M";
        QTest::newRow("time zone") << "HH:mm t"
                                   << "%H:%M %Z";
        // There is no directive for milliseconds, so the field vanishes while the point in front
        // of it stays.
        QTest::newRow("milliseconds dropped") << "ss.zzz"
                                              << "%S.";
        QTest::newRow("quoted literal") << "'day' d"
                                        << "day %e";
        // Letters inside quotes are plain text, so the a here must not switch the hour to the
        // twelve-hour clock.
        QTest::newRow("quoted a is no marker") << "'at' h"
                                               << "at %H";
        // Two quotes within a quoted part stand for one quote character and do not end it.
        QTest::newRow("escaped quote") << "h 'o''clock'"
                                       << "%H o'clock";
        // A literal percent sign is doubled, because formatCalendarDate turns %% back into one; a
        // single one would be read as the start of a directive.
        QTest::newRow("percent in literal") << "'100%' d"
                                            << "100%% %e";
        // A missing end quote makes the remainder literal, so the letters of "rest" are not taken
        // for fields.
        QTest::newRow("unterminated quote") << "d 'rest"
                                            << "%e rest";
    }

    void convertsQtFormats()
    {
        QFETCH(QString, qtFormat);
        QFETCH(QString, calendarFormat);
        QCOMPARE(platform::calendarFormatFromQtFormat(qtFormat), calendarFormat);
    }

    void localeFormatsRoundTrip()
    {
        // The converted locale format writes the same text as Qt itself, where the locale's
        // fields all have directives.
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        // Day and month both have two digits, so padding cannot cause a difference between the two
        // texts.
        const QDateTime date(QDate(2026, 11, 23), QTime(16, 45), QTimeZone::utc());
        const QString format =
            platform::calendarFormatFromQtFormat(locale.dateFormat(QLocale::LongFormat));
        // The same locale is passed to both sides, so the month and weekday names come from one
        // source.
        QCOMPARE(platform::formatCalendarDate(date, format, locale),
                 locale.toString(date.date(), QLocale::LongFormat));
    }
};

VQ_TEST_MAIN_CORE(TestCalendarFormat)
#include "tst_CalendarFormat.moc"

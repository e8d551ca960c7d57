// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QDateTime-KXExtensions.h"

#include "platform/PreferencesStore.h"

#include "VQTestMain.h"

#include <QTimeZone>
#include <QTranslator>

using platform::PreferencesStore;

namespace {

// Checks how a date is described in short form: Today, Yesterday or Tomorrow next to a given
// moment, and otherwise by a strftime-like format. That format comes from the stored preferences
// under the two keys here, with the locale's own as the fallback. init() clears both keys and
// fixes the locale before each test function and data row, so a test stores only what it needs and
// cannot see what another one left behind.
const QString dateKey = QStringLiteral("NSShortDateFormatString");
const QString timeKey = QStringLiteral("NSTimeFormatString");

// Answers German words for the framework's context, as a loaded translation would.
class GermanWords : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "KXExtensions") != 0)
            return QString();
        if (qstrcmp(source, "Today") == 0)
            return QStringLiteral("Heute");
        if (qstrcmp(source, "Yesterday") == 0)
            return QStringLiteral("Gestern");
        // Tomorrow ends here: a null string tells Qt that there is no translation, so the caller
        // gets the source text.
        return QString();
    }
    // No translation file is loaded, so the inherited answer would be true, and
    // installTranslator() would then report failure and send no language change event.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestDateExtensions : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PreferencesStore::removeKey(dateKey);
        PreferencesStore::removeKey(timeKey);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void relativeAroundMidnight_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDate today(2026, 3, 10);
        const QDateTime noon(today, QTime(12, 0));
        const QDateTime justAfterMidnight(today, QTime(0, 1));
        const QDateTime justBeforeMidnight(today, QTime(23, 59));
        QTest::newRow("00:01 today") << justAfterMidnight << noon << "Today";
        QTest::newRow("23:59 today") << justBeforeMidnight << noon << "Today";
        // Nearly 24 hours apart, yet the same calendar day: what counts is the date, not the time
        // elapsed.
        QTest::newRow("today seen just after midnight")
            << justBeforeMidnight << justAfterMidnight << "Today";
        // Only two minutes apart, but midnight lies between them.
        QTest::newRow("late yesterday")
            << QDateTime(today.addDays(-1), QTime(23, 59)) << justAfterMidnight << "Yesterday";
        QTest::newRow("early tomorrow")
            << QDateTime(today.addDays(1), QTime(0, 0)) << justBeforeMidnight << "Tomorrow";
        QTest::newRow("late tomorrow")
            << QDateTime(today.addDays(1), QTime(23, 59)) << noon << "Tomorrow";
        // At 24 hours and 2 minutes, dividing the elapsed time into days would give one and
        // wrongly say Yesterday.
        QTest::newRow("two days ago")
            << QDateTime(today.addDays(-2), QTime(23, 59)) << justAfterMidnight << "03/08/26";
        QTest::newRow("in two days")
            << QDateTime(today.addDays(2), QTime(0, 0)) << justBeforeMidnight << "03/12/26";
        // Day, month and year all differ here, so the distance has to be counted in days across
        // the boundary.
        QTest::newRow("across a year end")
            << QDateTime(QDate(2025, 12, 31), QTime(22, 0))
            << QDateTime(QDate(2026, 1, 1), QTime(1, 0)) << "Yesterday";
        // The date's day is counted in its own zone: 01:30 on the 11th at UTC+2 is tomorrow
        // for a clock reading 23:30 on the 10th in UTC, although it is the same moment.
        const QDateTime utcNow(today, QTime(23, 30), QTimeZone::utc());
        QTest::newRow("own time zone")
            << utcNow.toTimeZone(QTimeZone(2 * 3600)) << utcNow << "Tomorrow";
    }

    void relativeAroundMidnight()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        PreferencesStore::setValue(QStringLiteral("%m/%d/%y"), dateKey);
        QCOMPARE(KXExtensions::relativeShortDateDescription(date, now), text);
    }

    void relativeToTheCurrentMoment()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // Noon keeps the test clear of a day change while it runs.
        QCOMPARE(KXExtensions::relativeShortDateDescription(QDateTime(now.date(), QTime(12, 0))),
                 QStringLiteral("Today"));
    }

    void wordsAreTranslated()
    {
        GermanWords german;
        QCoreApplication::installTranslator(&german);
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
        QCOMPARE(KXExtensions::relativeShortDateDescription(now, now), QStringLiteral("Heute"));
        QCOMPARE(KXExtensions::relativeShortDateDescription(now.addDays(-1), now),
                 QStringLiteral("Gestern"));
        // A word without a translation falls back to the English text.
        QCOMPARE(KXExtensions::relativeShortDateDescription(now.addDays(1), now),
                 QStringLiteral("Tomorrow"));
        // The other tests expect English words, and the translator is a local object that must not
        // stay installed.
        QCoreApplication::removeTranslator(&german);
    }

    void otherDaysUseTheShortFormat_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("stored format") << QVariant(QStringLiteral("%d.%m.%Y")) << "08.03.2026";
        // The locale's format writes the day without a leading zero, so the 8th is 8 here and 08
        // in the row above.
        QTest::newRow("missing: locale format") << QVariant() << "03/8/26";
        // An empty format counts as stored, so it gives empty text and not the locale's date.
        QTest::newRow("empty format") << QVariant(QString()) << "";
        // QSettings reads an unquoted value with a comma back as a string list; joining the parts
        // with a comma and a space restores %b %e, %Y.
        QTest::newRow("comma read back as a list")
            << QVariant(QStringList{QStringLiteral("%b %e"), QStringLiteral("%Y")})
            << "Mar 8, 2026";
        QTest::newRow("not text: locale format") << QVariant(QVariantMap{{"a", 1}}) << "03/8/26";
    }

    void otherDaysUseTheShortFormat()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        // An invalid variant stands for a missing key, which init() has already removed.
        if (stored.isValid())
            PreferencesStore::setValue(stored, dateKey);
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
        QCOMPARE(KXExtensions::relativeShortDateDescription(now.addDays(-2), now), text);
    }

    void invalidDate()
    {
        QCOMPARE(KXExtensions::relativeShortDateDescription(QDateTime(), QDateTime()), QString());
    }

    void joinedFormat_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<QString>("format");
        QTest::newRow("both stored")
            << QVariant(QStringLiteral("%m/%d/%y")) << QVariant(QStringLiteral("%I:%M %p"))
            << "%m/%d/%y - %I:%M %p";
        // Chained arg() calls on a pattern would go wrong here: putting in the date leaves %1 -
        // %2, and the time would then replace that %1, giving %2 - %2.
        QTest::newRow("placeholders stay as written")
            << QVariant(QStringLiteral("%1")) << QVariant(QStringLiteral("%2")) << "%1 - %2";
        QTest::newRow("both missing: locale formats")
            << QVariant() << QVariant() << "%m/%e/%y - %I:%M %p";
        // Each half falls back on its own, so a stored date is kept beside the locale's time.
        QTest::newRow("time missing")
            << QVariant(QStringLiteral("%Y-%m-%d")) << QVariant() << "%Y-%m-%d - %I:%M %p";
    }

    void joinedFormat()
    {
        QFETCH(QVariant, date);
        QFETCH(QVariant, time);
        QFETCH(QString, format);
        if (date.isValid())
            PreferencesStore::setValue(date, dateKey);
        if (time.isValid())
            PreferencesStore::setValue(time, timeKey);
        QCOMPARE(KXExtensions::shortDateTimeFormatString(), format);
    }
};

VQ_TEST_MAIN_CORE(TestDateExtensions)
#include "tst_QDateTime-KXExtensions.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQPreferences.h"

#include "platform/PreferencesStore.h"

#include "VQTestMain.h"

#include <QFile>
#include <QSettings>

#include <thread>

using platform::PreferencesStore;

// Checks the settings of VQPreferences against the real settings store. Tests put raw values in
// through PreferencesStore or the setters, read them back through the getters, and compare them
// with what the range-limited functions such as checkingPeriod() make of them. Others run
// checkVersionAndPref() over stores of different versions, look at the file the settings land in,
// and read while a second thread writes. All tests share one store, so each depends on init()
// having emptied it.
class TestVQPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and before every data row, so a value stored
    // by one row can't show up in a later "never set" row.
    void init()
    {
        // Organization and application are named here because the store must be the same one that
        // VQPreferences uses. The object is a temporary, and its destructor writes the cleared
        // state out.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmark"),
                  QStringLiteral("Vantquill"))
            .clear();
    }

    void missingKeyReadsZero()
    {
        QCOMPARE(VQPreferences::getCheckingFrequencyPref(), 0);
        QCOMPARE(VQPreferences::getIconBadgingPref(), 0);
    }

    // What each setting reads as stored by hand (or never), and what the program takes of it.
    void readAndTaken_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored"); // invalid: never set
        QTest::addColumn<int>("read");
        // For the frequency this is a number of minutes, for the other settings a plain count.
        QTest::addColumn<int>("taken"); // -1: not taken through a range
        const QVariant never;
        // The default here is 1, so an absent key must be told apart from a stored 0, which the
        // next row covers.
        QTest::newRow("notifications never set")
            << VQPreferences::ChangeNotificationsKey << never << 1 << -1;
        QTest::newRow("notifications off")
            << VQPreferences::ChangeNotificationsKey << QVariant(0) << 0 << -1;
        // The getter hands back 7 unchanged: the mechanism has no range applied on reading.
        QTest::newRow("mechanism as stored")
            << VQPreferences::CheckingMechanismKey << QVariant(7) << 7 << -1;
        QTest::newRow("frequency never set")
            << VQPreferences::CheckingFrequencyKey << never << 0 << 1;
        // 1 << 20 is 1048576 minutes. The getter still reports that number, and only
        // checkingPeriod() lowers it to the maximum.
        QTest::newRow("frequency past a week")
            << VQPreferences::CheckingFrequencyKey << QVariant(1 << 20) << (1 << 20)
            << VQPreferences::MaxCheckingFrequency;
        QTest::newRow("at once never set")
            << VQPreferences::SimultaneousChecksKey << never << 0 << 1;
        // The two rows for this setting show both ends of the range: an absent value reads 0 and
        // is raised to 1, while 40 is lowered to 16.
        QTest::newRow("at once 40")
            << VQPreferences::SimultaneousChecksKey << QVariant(40) << 40 << 16;
        QTest::newRow("versions never set")
            << VQPreferences::HistoryVersionsKey << never << 50 << 50;
        // Zero counts as not set and gives the default of 50, whereas 1 is raised to the minimum
        // of 2 and 99 is lowered to 50. Clamping alone would have turned 0 into 2.
        QTest::newRow("versions 0") << VQPreferences::HistoryVersionsKey << QVariant(0) << 50 << 50;
        QTest::newRow("versions 1") << VQPreferences::HistoryVersionsKey << QVariant(1) << 2 << 2;
        QTest::newRow("versions 99")
            << VQPreferences::HistoryVersionsKey << QVariant(99) << 50 << 50;
    }

    void readAndTaken()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, read);
        QFETCH(int, taken);
        // An invalid variant leaves the key absent. Storing toInt() of it would write 0, and the
        // "notifications never set" row would then read 0 instead of 1.
        if (stored.isValid())
            PreferencesStore::setInteger(stored.toInt(), key);
        // The key column picks the getter. A new key in the table needs a branch of its own here,
        // since a row that matches no branch compares nothing.
        if (key == VQPreferences::ChangeNotificationsKey) {
            QCOMPARE(VQPreferences::getChangeNotificationsPref(), read);
        } else if (key == VQPreferences::CheckingMechanismKey) {
            QCOMPARE(VQPreferences::getCheckingMechanismPref(), read);
        } else if (key == VQPreferences::CheckingFrequencyKey) {
            QCOMPARE(VQPreferences::getCheckingFrequencyPref(), read);
            // With the key never set, read is 0 but taken is 1, so the period must be 60 seconds
            // and not zero.
            QCOMPARE(VQPreferences::checkingPeriod(), std::chrono::seconds(60 * taken));
        } else if (key == VQPreferences::SimultaneousChecksKey) {
            QCOMPARE(VQPreferences::getSimultaneousChecksPref(), read);
            QCOMPARE(VQPreferences::simultaneousChecks(), taken);
        } else if (key == VQPreferences::HistoryVersionsKey) {
            // The versions setting is only ever read as taken.
            QCOMPARE(VQPreferences::getHistoryVersionsPref(), read);
            QCOMPARE(read, taken);
        }
    }

    void versionCheck_data()
    {
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<QList<int>>("after"); // mechanism, frequency, double-click, animation,
                                               // badging, version
        QTest::newRow("empty store") << QVariantMap{} << QList<int>{0, 30, 0, 1, 1, 130};
        // Every stored value differs from its default, so the result shows that each one was
        // overwritten: 60 goes back to 30, animation 2 to 1, badging 0 to 1.
        QTest::newRow("version 99 resets all") << QVariantMap{{"version", 99},
                                                              {"CheckingMechanismPref", 2},
                                                              {"CheckingFrequencyPref", 60},
                                                              {"DoubleClickOnTablePref", 1},
                                                              {"IconAnimationPref", 2},
                                                              {"IconBadgingPref", 0}}
                                               << QList<int>{0, 30, 0, 1, 1, 130};
        // Only the mechanism is reset here, from 2 to 0. Animation and badging are absent before
        // the check and come out as 1.
        QTest::newRow("version 100 keeps frequency and double-click")
            << QVariantMap{{"version", 100},
                           {"CheckingMechanismPref", 2},
                           {"CheckingFrequencyPref", 60},
                           {"DoubleClickOnTablePref", 1}}
            << QList<int>{0, 60, 1, 1, 1, 130};
        // At the current version even values that differ from the defaults stay, including the
        // badging value 0, which must not be taken for a missing one.
        QTest::newRow("version 130 changes nothing") << QVariantMap{{"version", 130},
                                                                    {"CheckingMechanismPref", 2},
                                                                    {"CheckingFrequencyPref", 5},
                                                                    {"DoubleClickOnTablePref", 1},
                                                                    {"IconAnimationPref", 2},
                                                                    {"IconBadgingPref", 0}}
                                                     << QList<int>{2, 5, 1, 2, 0, 130};
    }

    void versionCheck()
    {
        QFETCH(QVariantMap, before);
        QFETCH(QList<int>, after);
        // Values go in under their raw key names, past the setters, as a settings file from an
        // earlier run would hold them. This has to happen before the version check reads them.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            PreferencesStore::setValue(it.value(), it.key());
        VQPreferences::checkVersionAndPref();
        // The order must follow the "after" column position by position. The last element reads
        // the version from the store itself, which shows that the check also wrote 130 back.
        const QList<int> got{VQPreferences::getCheckingMechanismPref(),
                             VQPreferences::getCheckingFrequencyPref(),
                             VQPreferences::getDoubleClickOnTablePref(),
                             VQPreferences::getIconAnimationPref(),
                             VQPreferences::getIconBadgingPref(),
                             PreferencesStore::integerForKey(QStringLiteral("version"))};
        QCOMPARE(got, after);
    }

    // Guards the user's own settings: init() clears the store, so the tests must run with a home
    // folder made for them.
    void storeIsInTheTemporaryHome()
    {
        VQPreferences::setIconAnimationPref(2);
        // Opened by name instead of through VQPreferences, which shows that the setter wrote to
        // this very store and under this key.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Quillmark"), QStringLiteral("Vantquill"));
        QVERIFY2(settings.fileName().startsWith(QString::fromUtf8(qgetenv("HOME"))),
                 qPrintable(settings.fileName()));
        QCOMPARE(settings.value(QStringLiteral("IconAnimationPref")).toInt(), 2);
    }

    void everyKeyInVantquillsFile()
    {
        // The program names itself "Quillmark" / "Vantquill" at start, so its settings stay in
        // the file they always were in, each under its own key.
        VQPreferences::checkVersionAndPref();
        // The check above has already stored the defaults, so these setters replace them, the 45
        // for instance taking the place of 30. In the opposite order the defaults could overwrite
        // the values set here.
        VQPreferences::setCheckingMechanismPref(1);
        VQPreferences::setCheckingFrequencyPref(45);
        VQPreferences::setDoubleClickOnTablePref(1);
        VQPreferences::setIconAnimationPref(2);
        VQPreferences::setIconBadgingPref(1);
        // Settings may be held in memory for a while, so they have to be written out before the
        // file is looked for and read by its path.
        PreferencesStore::synchronize();
        const QString path =
            qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quillmark/Vantquill.conf");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Reading the path as an INI file ties the test to the file's place and key names, so
        // renaming a key fails here even if setter and getter still agree.
        const QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("CheckingMechanismPref")).toInt(), 1);
        QCOMPARE(file.value(QStringLiteral("CheckingFrequencyPref")).toInt(), 45);
        QCOMPARE(file.value(QStringLiteral("DoubleClickOnTablePref")).toInt(), 1);
        QCOMPARE(file.value(QStringLiteral("IconAnimationPref")).toInt(), 2);
        QCOMPARE(file.value(QStringLiteral("IconBadgingPref")).toInt(), 1);
        QCOMPARE(file.value(QStringLiteral("version")).toInt(), 130);
    }

    // The writer stores 0, 1, 2 in turn while this thread reads. Whatever the interleaving, a read
    // must give one of these values, and so must a read that comes before the first write.
    void safeFromTwoThreads()
    {
        std::thread writer([] {
            for (int i = 0; i < 200; ++i)
                VQPreferences::setCheckingMechanismPref(i % 3);
        });
        for (int i = 0; i < 200; ++i) {
            const int value = VQPreferences::getCheckingMechanismPref();
            QVERIFY(value >= 0 && value <= 2);
        }
        writer.join();
    }
};

VQ_TEST_MAIN_CORE(TestVQPreferences)
#include "tst_VQPreferences.moc"

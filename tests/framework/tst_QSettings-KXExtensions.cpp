#include "QSettings-KXExtensions.h"

#include "platform/PreferencesStore.h"

#include "VQTestMain.h"

#include <QDataStream>
#include <QSettings>
#include <QTemporaryDir>

class TestSettingsExtensions : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::newRow("rgb") << QColor(0x33, 0x66, 0xCC);
        QTest::newRow("translucent") << QColor(10, 20, 30, 40);
        QTest::newRow("16-bit components") << QColor::fromRgba64(1, 2, 65534, 32769);
        QTest::newRow("hsv") << QColor::fromHsv(200, 100, 50);
        QTest::newRow("achromatic hsl") << QColor::fromHsl(-1, 0, 128);
        QTest::newRow("cmyk") << QColor::fromCmyk(10, 20, 30, 40, 50);
        QTest::newRow("extended rgb") << QColor::fromRgbF(1.5f, -0.25f, 0.5f);
    }

    void roundTrip()
    {
        QFETCH(QColor, color);
        KXExtensions::setColor(color, QStringLiteral("Colour"));
        const std::optional<QColor> read = KXExtensions::colorForKey(QStringLiteral("Colour"));
        QVERIFY(read);
        QCOMPARE(*read, color);
        // Same colour model and components, bit for bit, as QDataStream writes them.
        const auto streamed = [](const QColor& c) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << c;
            return bytes;
        };
        QCOMPARE(streamed(*read), streamed(color));
    }

    void roundTripThroughAFile()
    {
        // Written by one settings object, read by another, in the user's preferences file.
        KXExtensions::setColor(QColor(Qt::darkCyan), QStringLiteral("Saved/Colour"));
        platform::PreferencesStore::synchronize();
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLatin1(platform::PreferencesStore::organisation),
                           QString::fromLatin1(platform::PreferencesStore::application));
        QCOMPARE(KXExtensions::colorForKey(settings, QStringLiteral("Saved/Colour")),
                 QColor(Qt::darkCyan));
    }

    void ownSettingsObject()
    {
        QTemporaryDir dir;
        {
            QSettings settings(dir.filePath(QStringLiteral("colours.ini")), QSettings::IniFormat);
            KXExtensions::setColor(settings, QColor(Qt::magenta), QStringLiteral("Pen"));
        }
        QSettings settings(dir.filePath(QStringLiteral("colours.ini")), QSettings::IniFormat);
        QCOMPARE(KXExtensions::colorForKey(settings, QStringLiteral("Pen")), QColor(Qt::magenta));
    }

    void invalidColourStoresNothing()
    {
        KXExtensions::setColor(QColor(Qt::red), QStringLiteral("Kept"));
        KXExtensions::setColor(QColor(), QStringLiteral("Kept"));
        QCOMPARE(KXExtensions::colorForKey(QStringLiteral("Kept")), QColor(Qt::red));
    }

    void notAColour_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("#3366CC"));
        QTest::newRow("number") << QVariant(42);
        QTest::newRow("empty data") << QVariant(QByteArray());
        QTest::newRow("short data") << QVariant(QByteArray("\x01\x00\x10", 3));
        QTest::newRow("long data") << QVariant(QByteArray(12, '\x01'));
        QTest::newRow("unknown colour model")
            << QVariant(QByteArray("\x2A\xFF\xFF\x00\x00\x00\x00\x00\x00\x00\x00", 11));
        QTest::newRow("invalid colour model") << QVariant(QByteArray(11, '\0'));
        QTest::newRow("hue out of range")
            << QVariant(QByteArray("\x02\xFF\xFF\xEA\x60\x00\x00\x00\x00\x00\x00", 11));
        QTest::newRow("extended infinity")
            << QVariant(QByteArray("\x05\x3C\x00\x7C\x00\x00\x00\x00\x00\x00\x00", 11));
    }

    void notAColour()
    {
        QFETCH(QVariant, value);
        platform::PreferencesStore::removeKey(QStringLiteral("Odd"));
        if (value.isValid())
            platform::PreferencesStore::setValue(value, QStringLiteral("Odd"));
        QCOMPARE(KXExtensions::colorForKey(QStringLiteral("Odd")), std::nullopt);
    }
};

VQ_TEST_MAIN_CORE(TestSettingsExtensions)
#include "tst_QSettings-KXExtensions.moc"

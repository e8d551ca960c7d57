// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QSettings-KXExtensions.h"

#include "KXSplitView.h"
#include "KXStripedTableView.h"
#include "QDateTime-KXExtensions.h"
#include "platform/PreferencesStore.h"

#include "VQTestMain.h"

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Checks where the framework keeps its settings and how colours are stored in them. The settings
// come from the program's own file, chosen by the names on QCoreApplication, unless a client hands
// in a settings object or a provider. The striped table and the split view act as users of those
// settings: savePanes() writes frames under one key and restoredFirstPane() reads them back
// through a new view. The tests share the settings file and the process-wide names, so those that
// replace a source or a name put it back at the end.
const QString stripedRows = QStringLiteral("stripedRows");
const QString panes = QStringLiteral("Panes");

// The program's identity, as a client sets it on QCoreApplication at start.
struct ProgramNames
{
    // A QSettings made without arguments takes both names at that moment, so such objects made
    // during this one's lifetime use that program's file.
    ProgramNames(const QString& organisation, const QString& application)
    {
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(application);
    }
    // Fixed names are set, not the ones found before, so two of these objects must not be nested.
    ~ProgramNames()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));
        QCoreApplication::setApplicationName(QStringLiteral("Vantquill"));
    }
};

// The settings file of a program of those names, read on its own.
QString settingsFile(const QString& organisation, const QString& application)
{
    // For Alpha Works and Alpha this is Alpha Works/Alpha.conf in the configuration folder, where
    // QSettings keeps a user's native file on Unix; XDG_CONFIG_HOME has to be set.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u'/' + organisation + u'/' + application +
           QStringLiteral(".conf");
}

// Two panes side by side, the first one `first` points wide, saved under "Panes"; answers
// the saved frames.
QStringList savePanes(int first)
{
    KXSplitView view;
    view.setHandleWidth(4);
    view.addWidget(new QLabel(QStringLiteral("left")));
    view.addWidget(new QLabel(QStringLiteral("right")));
    view.resize(600, 400);
    view.show();
    QCoreApplication::processEvents();
    // Giving the name restores any frames stored under it, so the new sizes must be set afterwards
    // or they would be overwritten.
    view.setPositionAutosaveName(panes);
    // The handle takes 4 of the 600 points, so the two panes share 596: 150 goes with 446.
    view.setSizes({first, 596 - first});
    QCoreApplication::processEvents();
    return view.subviewFrameArray();
}

// The first pane's width that a new split view named "Panes" takes from the settings.
int restoredFirstPane()
{
    KXSplitView view;
    view.setHandleWidth(4);
    view.addWidget(new QLabel(QStringLiteral("left")));
    view.addWidget(new QLabel(QStringLiteral("right")));
    view.resize(600, 400);
    view.show();
    QCoreApplication::processEvents();
    view.setPositionAutosaveName(panes);
    return view.sizes().value(0);
}

} // namespace

class TestSettingsExtensions : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::newRow("rgb") << QColor(0x33, 0x66, 0xCC);
        QTest::newRow("translucent") << QColor(10, 20, 30, 40);
        // These values do not survive a trip through 8 bits: 65534 / 257 rounds to 255, which
        // would come back as 65535.
        QTest::newRow("16-bit components") << QColor::fromRgba64(1, 2, 65534, 32769);
        QTest::newRow("hsv") << QColor::fromHsv(200, 100, 50);
        QTest::newRow("achromatic hsl") << QColor::fromHsl(-1, 0, 128);
        QTest::newRow("cmyk") << QColor::fromCmyk(10, 20, 30, 40, 50);
        // Components outside 0 to 1 make Qt choose the extended RGB model, which stores them as
        // floating-point values instead of clamping.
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
        // Written by one settings object, read by another, in the program's own settings file.
        KXExtensions::setColor(QColor(Qt::darkCyan), QStringLiteral("Saved/Colour"));
        platform::PreferencesStore::synchronize();
        QSettings settings;
        QCOMPARE(KXExtensions::colorForKey(settings, QStringLiteral("Saved/Colour")),
                 QColor(Qt::darkCyan));
    }

    void programsKeepTheirOwnSettings()
    {
        // Two programs using the framework, each under its own names: what one stores, the
        // other does not see, and each file holds only its own program's keys.
        QStringList alphaFrames;
        {
            const ProgramNames alpha(QStringLiteral("Alpha Works"), QStringLiteral("Alpha"));
            QSettings().setValue(stripedRows, 1);
            QVERIFY(KXStripedTableView::stripesEnabled());
            alphaFrames = savePanes(150);
        }
        {
            const ProgramNames beta(QStringLiteral("Beta Works"), QStringLiteral("Beta"));
            QVERIFY(!KXStripedTableView::stripesEnabled());
            // Beta has no frames yet, so its view keeps its own layout; 150 here would mean that
            // it had read Alpha's.
            QCOMPARE_NE(restoredFirstPane(), 150);
            savePanes(400);
            QCOMPARE(restoredFirstPane(), 400);
        }
        {
            // Back under the first names, nothing that Beta saved has replaced Alpha's values, and
            // the source is looked up anew rather than kept from the last program.
            const ProgramNames alpha(QStringLiteral("Alpha Works"), QStringLiteral("Alpha"));
            QVERIFY(KXStripedTableView::stripesEnabled());
            QCOMPARE(restoredFirstPane(), 150);
        }

        const QSettings alphaFile(
            settingsFile(QStringLiteral("Alpha Works"), QStringLiteral("Alpha")),
            QSettings::IniFormat);
        QCOMPARE(alphaFile.value(stripedRows).toInt(), 1);
        QCOMPARE(alphaFile.value(panes).toStringList(), alphaFrames);
        const QSettings betaFile(settingsFile(QStringLiteral("Beta Works"), QStringLiteral("Beta")),
                                 QSettings::IniFormat);
        QVERIFY(!betaFile.contains(stripedRows));
        // Origin and size of the first pane: 400 wide, as passed to savePanes(), and 400 high, as
        // the view is.
        QCOMPARE(betaFile.value(panes).toStringList().value(0),
                 QStringLiteral("{{0, 0}, {400, 400}}"));
        // Vantquill's own file got none of it.
        const QSettings vantquillFile(
            settingsFile(QStringLiteral("Quillmark"), QStringLiteral("Vantquill")),
            QSettings::IniFormat);
        QVERIFY(!vantquillFile.contains(stripedRows));
        QVERIFY(!vantquillFile.contains(panes));
    }

    void vantquillsFileKeepsTheFrameworkKeys()
    {
        // Under Vantquill's names the framework's keys stay where they always were.
        KXExtensions::setColor(QColor(Qt::darkRed), QStringLiteral("Highlight"));
        QSettings().setValue(QStringLiteral("NSShortDateFormatString"), QStringLiteral("%d.%m.%y"));
        QCOMPARE(KXExtensions::shortDateFormatString(), QStringLiteral("%d.%m.%y"));
        const QStringList frames = savePanes(200);
        platform::PreferencesStore::synchronize();
        const QSettings file(settingsFile(QStringLiteral("Quillmark"), QStringLiteral("Vantquill")),
                             QSettings::IniFormat);
        QCOMPARE(file.value(panes).toStringList(), frames);
        QCOMPARE(KXExtensions::colorForKey(file, QStringLiteral("Highlight")), QColor(Qt::darkRed));
        QCOMPARE(file.value(QStringLiteral("NSShortDateFormatString")).toString(),
                 QStringLiteral("%d.%m.%y"));
        // The file outlives this test, and frames left in it would be restored by a later split
        // view of the same name.
        QSettings().remove(panes);
        QSettings().remove(QStringLiteral("NSShortDateFormatString"));
    }

    void handedInSettingsObject()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("client.ini"));
        // The test keeps a share of the object, so it can look at the values the framework puts
        // there.
        auto own = std::make_shared<QSettings>(path, QSettings::IniFormat);
        own->setValue(stripedRows, 1);
        KXExtensions::setStandardSettings(own);
        QVERIFY(KXStripedTableView::stripesEnabled());
        const QStringList frames = savePanes(250);
        KXExtensions::setColor(QColor(Qt::blue), QStringLiteral("Pen"));
        QCOMPARE(own->value(panes).toStringList(), frames);
        QCOMPARE(KXExtensions::colorForKey(*own, QStringLiteral("Pen")), QColor(Qt::blue));

        // Null brings back the program's own settings, where striped rows were never switched on
        // and the pen colour never arrived.
        KXExtensions::setStandardSettings(nullptr);
        QVERIFY(!KXStripedTableView::stripesEnabled());
        QVERIFY(!QSettings().contains(QStringLiteral("Pen")));
    }

    void settingsProvider()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("provided.ini"));
        int made = 0;
        // The function holds references to made and path, so it must be replaced before these
        // locals go.
        KXExtensions::setStandardSettingsProvider([&] {
            ++made;
            return std::make_unique<QSettings>(path, QSettings::IniFormat);
        });
        QSettings(path, QSettings::IniFormat).setValue(stripedRows, 1);
        QVERIFY(KXStripedTableView::stripesEnabled());
        QVERIFY(made > 0);
        const QStringList frames = savePanes(300);
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(panes).toStringList(), frames);

        // A provider that answers nothing falls back to the program's own settings.
        KXExtensions::setStandardSettingsProvider([] { return std::unique_ptr<QSettings>(); });
        QVERIFY(!KXStripedTableView::stripesEnabled());
        // An empty function removes the provider and leads to the same settings as one that
        // answers null.
        KXExtensions::setStandardSettingsProvider({});
        QVERIFY(!KXStripedTableView::stripesEnabled());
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
        // The earlier red must survive: an invalid colour is ignored and neither overwrites nor
        // removes the key.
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
        // A colour written by QDataStream takes 11 bytes, one for the model and five 16-bit
        // values; 3 and 12 bytes have to be refused by length.
        QTest::newRow("short data") << QVariant(QByteArray("\x01\x00\x10", 3));
        QTest::newRow("long data") << QVariant(QByteArray(12, '\x01'));
        // From here the length is right, so the content has to be refused. The size is passed
        // because the literals contain zero bytes, at which a plain C string would end.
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
        // The rows share one key, so the value of the row before has to go; the missing row relies
        // on that.
        platform::PreferencesStore::removeKey(QStringLiteral("Odd"));
        if (value.isValid())
            platform::PreferencesStore::setValue(value, QStringLiteral("Odd"));
        QCOMPARE(KXExtensions::colorForKey(QStringLiteral("Odd")), std::nullopt);
    }
};

VQ_TEST_MAIN_WIDGETS(TestSettingsExtensions)
#include "tst_QSettings-KXExtensions.moc"

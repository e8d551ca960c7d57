// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQFileManagement.h"

#include "platform/SystemLog.h"

#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QStandardPaths>
#include <QTimeZone>

namespace {

// init() deletes this folder with everything in it, so the test must run with a home folder of its
// own.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString appFolder()
{
    return dataFolder() + QStringLiteral("/Quillmark");
}

// Creates the file but not its folder, which must exist already. A failed QVERIFY returns from
// this function only: the test is marked as failed, but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Every test starts without a data folder, so each one also relies on the tested functions to
// create the folders they need. Where a test captures the log, it does so to tell failures that
// are reported from those that stay silent.
class TestVQFileManagement : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(dataFolder()).removeRecursively();
        // removeRecursively() does not remove a plain file at this path, so it is removed here.
        QFile::remove(dataFolder());
    }

    void createsTheDataFolderAndTheApplicationFolder()
    {
        // Makes sure that the call below has to create both levels, the data folder and the
        // application's folder in it.
        QVERIFY(!QFileInfo::exists(dataFolder()));
        const QString folder = VQFileManagement::createApplicationFolder();
        QCOMPARE(folder, appFolder());
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(QFileInfo(folder).isAbsolute());
        QCOMPARE(VQFileManagement::pathInApplicationFolderForFile(QStringLiteral("Watchers")),
                 appFolder() + QStringLiteral("/Watchers"));
    }

    void existence()
    {
        QVERIFY(!VQFileManagement::isFileExisting(QStringLiteral("Watchers")));
        writeFile(VQFileManagement::pathInApplicationFolderForFile(QStringLiteral("Watchers")),
                  "x");
        QVERIFY(VQFileManagement::isFileExisting(QStringLiteral("Watchers")));
        QDir(appFolder()).mkdir(QStringLiteral("folder"));
        QVERIFY(VQFileManagement::isFileExisting(QStringLiteral("folder")));
        // The link points to nothing. A check that follows links would call it missing, but the
        // name is taken and so counts as existing.
        QFile::link(QStringLiteral("/nonexistent/target"), appFolder() + QStringLiteral("/link"));
        QVERIFY(VQFileManagement::isFileExisting(QStringLiteral("link")));
    }

    void aPlainFileInTheWayOfTheFolder()
    {
        // Creates only the parent folder, so that a plain file can take the place of the
        // application's folder.
        QDir().mkpath(dataFolder());
        writeFile(appFolder(), "not a folder");
        platform::LogCapture log;
        // The path is returned even though no folder could be made there. A caller therefore
        // learns of the problem only when a read or write fails.
        QCOMPARE(VQFileManagement::createApplicationFolder(), appFolder());
        QVERIFY(QFileInfo(appFolder()).isFile());
        QVERIFY(!VQFileManagement::isFileExisting(QStringLiteral("Watchers")));
        QVERIFY(!VQFileManagement::writePListObject(QVariantList{true}, QStringLiteral("Data")));
        QVERIFY(!VQFileManagement::readPListObjectFromFile(QStringLiteral("Data")).isValid());
        // Neither the failed write nor the failed read logs anything in this case, and the file in
        // the way keeps its content.
        QVERIFY(log.lines().isEmpty());
        QFile file(appFolder());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a folder"));
    }

    void roundTrip()
    {
        // Holds each kind of value in one tree, nested in a list and a dictionary. The byte array
        // is given its length of 2 because it begins with a zero byte, at which a plain string
        // would end.
        const QVariantMap tree{
            {QStringLiteral("list"), QVariantList{QStringLiteral("a"), qlonglong(1), 2.5, true}},
            {QStringLiteral("date"),
             QDateTime(QDate(2026, 12, 18), QTime(12, 0), QTimeZone::utc())},
            {QStringLiteral("data"), QByteArray("\0\1", 2)},
            {QStringLiteral("dict"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}}};
        platform::LogCapture log;
        QVERIFY(VQFileManagement::writePListObject(tree, QStringLiteral("Data")));
        QFile file(appFolder() + QStringLiteral("/Data"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Checks that the file is the XML form of a property list, which the round trip alone
        // would not show.
        QVERIFY(file.readAll().contains("<plist version=\"1.0\">"));
        QVariant back = VQFileManagement::readPListObjectFromFile(QStringLiteral("Data"));
        QCOMPARE(back, QVariant(tree));
        // The tree is the caller's to change at every level.
        QVariantMap map = back.toMap();
        QVariantMap inner = map.value(QStringLiteral("dict")).toMap();
        inner.insert(QStringLiteral("k2"), true);
        map.insert(QStringLiteral("dict"), inner);
        // The inner dictionary held k and now holds k2 as well.
        QCOMPARE(map.value(QStringLiteral("dict")).toMap().size(), 2);
        QVERIFY(log.lines().isEmpty());
    }

    // A missing file is a normal case and is not logged, while a file that exists but cannot be
    // read as a property list gives one line. The create column is needed because the missing and
    // the empty file have the same content here.
    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("logLines");
        QTest::newRow("missing file") << QByteArray() << false << 0;
        QTest::newRow("empty file") << QByteArray() << true << 1;
        QTest::newRow("not a property list") << QByteArray("hello") << true << 1;
        QTest::newRow("truncated") << QByteArray("<plist><dict><key>a</key>") << true << 1;
    }

    void readFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QFETCH(int, logLines);
        // init() removed the folders and writeFile() makes none, so the write works only because
        // asking for the path creates them.
        if (create)
            writeFile(VQFileManagement::pathInApplicationFolderForFile(QStringLiteral("Data")),
                      content);
        // Starts after the file is written, so only lines from the read are counted.
        platform::LogCapture log;
        QVERIFY(!VQFileManagement::readPListObjectFromFile(QStringLiteral("Data")).isValid());
        QCOMPARE(log.lines().size(), logLines);
    }

    // A QSize has no counterpart in a property list. The failure must be logged once and must not
    // leave a file behind, not even an empty one.
    void unserialisableTreeLogsAndWritesNothing()
    {
        platform::LogCapture log;
        QVERIFY(!VQFileManagement::writePListObject(QVariant(QSize(1, 1)), QStringLiteral("Data")));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(!VQFileManagement::isFileExisting(QStringLiteral("Data")));
    }
};

VQ_TEST_MAIN_CORE(TestVQFileManagement)
#include "tst_VQFileManagement.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-at-login entry in a temporary home: written where desktops look for it, as a
// desktop entry that desktop-file-validate accepts whatever the program's path, read as off
// when the desktop turned it off, removed again, and refused without writing anything when it
// cannot be written.

#include "engine/VQAutostartEntry.h"

#include "VQTestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

// Drives VQAutostartEntry against the file system and judges it by the file found at path()
// afterwards. The class keeps no members: what could pass from one test to the next is the entry
// file and its folder, so cleanup deletes both. The tables feed in either program paths, to see
// how they are quoted and written, or whole file texts, to see how they are read back as on or
// off. The private read helper returns the file as UTF-8 text for those comparisons.
class TestVQAutostartEntry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, also after a failed one. With the
    // folder gone as well, a later row that turns the entry on starts without an autostart folder.
    void cleanup()
    {
        QFile::remove(VQAutostartEntry::path());
        QDir(QFileInfo(VQAutostartEntry::path()).path()).removeRecursively();
    }

    void writtenAndRemovedWhereDesktopsLook()
    {
        // Built from the environment and not from path(), so a wrong path() cannot confirm itself.
        const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") +
                                 QStringLiteral("/autostart/org.quillmark.Vantquill.desktop");
        QCOMPARE(VQAutostartEntry::path(), expected);
        QVERIFY(!VQAutostartEntry::isEnabled());

        QString error;
        QVERIFY(VQAutostartEntry::setEnabled(true, QStringLiteral("/usr/bin/vantquill"), &error));
        QVERIFY(error.isEmpty());
        QVERIFY(VQAutostartEntry::isEnabled());
        const QString text = read(expected);
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        // The line breaks on both sides pin the whole line: a longer key before it or a further
        // argument after it would not match.
        QVERIFY(text.contains(QStringLiteral("\nExec=/usr/bin/vantquill --hidden\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));

        // Writing again replaces it.
        QVERIFY(VQAutostartEntry::setEnabled(true, QStringLiteral("/opt/vantquill/bin/vantquill")));
        QVERIFY(read(expected).contains(
            QStringLiteral("\nExec=/opt/vantquill/bin/vantquill --hidden\n")));

        // Turning off takes no program path, hence the empty string.
        QVERIFY(VQAutostartEntry::setEnabled(false, QString(), &error));
        QVERIFY(!QFileInfo::exists(expected));
        QVERIFY(!VQAutostartEntry::isEnabled());
        // Nothing to remove is no failure.
        QVERIFY(VQAutostartEntry::setEnabled(false, QString(), &error));
        QVERIFY(error.isEmpty());
    }

    void anyPathMakesAValidEntry_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/vantquill"
                               << "/usr/bin/vantquill";
        // A blank splits arguments in Exec, so the whole path goes into double quotes.
        QTest::newRow("a space") << "/opt/My Apps/vantquill"
                                 << "\"/opt/My Apps/vantquill\"";
        // A percent sign starts a field code in Exec and is doubled to stand for itself; it needs
        // no quotes.
        QTest::newRow("a percent sign") << "/opt/100%/vantquill"
                                        << "/opt/100%%/vantquill";
        // Two layers of escaping add up. Quoting puts one backslash before the dollar and the
        // quote, and the entry's string rules double that backslash, so the file holds two before
        // each.
        QTest::newRow("a dollar and a quote") << "/opt/$HOME\"x/vantquill"
                                              << "\"/opt/\\\\$HOME\\\\\"x/vantquill\"";
        // One backslash becomes two by quoting and four by the string rules; the eight in this
        // literal are those four.
        QTest::newRow("a backslash") << "/opt/a\\b/vantquill"
                                     << "\"/opt/a\\\\\\\\b/vantquill\"";
        QTest::newRow("not ASCII") << "/home/zoë/bin/vantquill"
                                   << "/home/zoë/bin/vantquill";
    }

    void anyPathMakesAValidEntry()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QCOMPARE(VQAutostartEntry::execArgument(executable), exec);
        QVERIFY(VQAutostartEntry::setEnabled(true, executable));
        QVERIFY(read(VQAutostartEntry::path())
                    .contains(QStringLiteral("\nExec=%1 --hidden\n").arg(exec)));
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess validate;
        // Merged so that the empty report below covers warnings on either channel, even when the
        // exit code is 0.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {VQAutostartEntry::path()});
        QVERIFY(validate.waitForFinished(20000));
        const QByteArray report = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && report.isEmpty(), report.constData());
    }

    void turnedOffByTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        const QByteArray head =
            "[Desktop Entry]\nType=Application\nName=Vantquill\nExec=vantquill --hidden\n";
        QTest::newRow("as written") << head << true;
        QTest::newRow("Hidden=true") << head + "Hidden=true\n" << false;
        QTest::newRow("GNOME turned it off") << head + "X-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("GNOME's key with blanks") << head + "X-GNOME-Autostart-enabled = false\n"
                                                 << false;
        // Keys count in the [Desktop Entry] group; the same key under an action's group leaves the
        // entry on.
        QTest::newRow("Hidden in another group") << head + "[Desktop Action x]\nHidden=true\n"
                                                 << true;
        QTest::newRow("empty file") << QByteArray() << true;
    }

    void turnedOffByTheDesktop()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        // cleanup removed the folder, and QFile does not create missing folders.
        QDir().mkpath(QFileInfo(VQAutostartEntry::path()).path());
        QFile file(VQAutostartEntry::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QCOMPARE(VQAutostartEntry::isEnabled(), enabled);
    }

    void refusedWithoutWritingAnything_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("a relative path") << "vantquill" << false;
        QTest::newRow("a line break in the path") << "/opt/a\nb/vantquill" << false;
        QTest::newRow("the autostart folder is a file") << "/usr/bin/vantquill" << true;
    }

    void refusedWithoutWritingAnything()
    {
        QFETCH(QString, executable);
        QFETCH(bool, folderIsAFile);
        const QString folder = QFileInfo(VQAutostartEntry::path()).path();
        if (folderIsAFile) {
            // Opening creates an empty file where the folder belongs, so no entry can be made
            // inside it.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QString error;
        QVERIFY(!VQAutostartEntry::setEnabled(true, executable, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo(VQAutostartEntry::path()).exists());
        QVERIFY(!VQAutostartEntry::isEnabled());
        // cleanup's removeRecursively does nothing for a path that is a plain file, so the blocker
        // is removed here.
        if (folderIsAFile)
            QFile::remove(folder);
    }

private:
    static QString read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
};

VQ_TEST_MAIN_CORE(TestVQAutostartEntry)
#include "tst_VQAutostartEntry.moc"

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a page without the window, through a stand-in for xdg-open on the PATH: the page
// counts as open only when the opener took it, and a refusal says why.

#include "engine/VQDesktopOpener.h"

#include "VQTestMain.h"

#include <QFile>
#include <QTemporaryDir>

// Each data row puts its own shell script named xdg-open into a temporary folder, makes that
// folder the whole PATH and calls openWebPage(). The script writes down the argument it received,
// so the test can compare the result, the reason and the address passed on.
class TestVQDesktopOpener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_tools.isValid());
        m_path = qgetenv("PATH");
    }

    // Runs after each row, also when a check failed halfway, so no row leaves its narrowed PATH
    // behind.
    void cleanup() { qputenv("PATH", m_path); }

    void openedOnlyWhenTheOpenerTookIt_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("reason");
        QTest::newRow("taken") << QByteArray("exit 0") << true << QString();
        QTest::newRow("no browser")
            << QByteArray("exit 3") << false << QStringLiteral("no web browser found");
        QTest::newRow("the opener failed")
            << QByteArray("exit 4") << false << QStringLiteral("xdg-open failed (exit status 4)");
        // An empty script stands for no opener file at all.
        QTest::newRow("no opener") << QByteArray() << false
                                   << QStringLiteral("no web browser found (xdg-open is not "
                                                     "installed)");
    }

    void openedOnlyWhenTheOpenerTookIt()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, opened);
        QFETCH(QString, reason);
        const QString given = m_tools.filePath(QStringLiteral("given.txt"));
        // What an earlier row wrote must not pass for the output of this one.
        QFile::remove(given);
        QFile opener(m_tools.filePath(QStringLiteral("xdg-open")));
        QFile::remove(opener.fileName());
        if (!script.isEmpty()) {
            QVERIFY(opener.open(QIODevice::WriteOnly));
            // /bin/sh is named by its full path because PATH will hold only the test's folder.
            // printf '%s' adds no newline, so the file holds exactly the argument.
            opener.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + given.toUtf8() + "'\n" + script +
                         "\n");
            // The script must be complete on disk and no longer open for writing before it can be
            // executed.
            opener.close();
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        }
        // Only the stand-in, or no opener at all.
        qputenv("PATH", m_tools.path().toUtf8());

        QString why;
        const QUrl page(QStringLiteral("https://a.test/x?y=1&z=%C3%A9"));
        QCOMPARE(VQDesktopOpener::openWebPage(page, &why), opened);
        QCOMPARE(why, reason);
        QFile file(given);
        if (script.isEmpty()) {
            QVERIFY(!file.exists());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The query and the percent-encoded letter must arrive unchanged, not decoded.
            QCOMPARE(file.readAll(), QByteArray("https://a.test/x?y=1&z=%C3%A9"));
        }
    }

private:
    QTemporaryDir m_tools;
    QByteArray m_path;
};

VQ_TEST_MAIN_CORE(TestVQDesktopOpener)
#include "tst_VQDesktopOpener.moc"

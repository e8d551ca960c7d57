// SPDX-FileCopyrightText: 2026 Quillmark
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SystemLog.h"

#include "VQTestMain.h"

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Checks the line that systemLog() writes to standard error by pointing that descriptor at a
// temporary file for one call and reading the file back. The application name is global to the
// process, so cleanup() puts it back after each test.
class tst_SystemLog : public QObject
{
    Q_OBJECT

private:
    // What systemLog() writes to standard error, read back from a file put in its place.
    static QByteArray standardErrorOf(const QString& line,
                                      platform::LogEcho echo = platform::LogEcho::StandardError)
    {
        QTemporaryFile file;
        if (!file.open())
            return {};
        // Text still buffered from earlier must leave before the descriptor is switched, or it
        // would end up in the file.
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(file.handle(), STDERR_FILENO);
        platform::systemLog(line, echo);
        // The line must reach the file before standard error is put back.
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // The duplicated descriptor shares its position with the file, which now stands behind the
        // written line.
        file.seek(0);
        return file.readAll();
    }

private Q_SLOTS:
    void cleanup() { QCoreApplication::setApplicationName(QStringLiteral("Vantquill")); }

    // Any client of the library speaks under its own name, not the application's.
    void linesNameTheirProgram_data()
    {
        QTest::addColumn<QString>("applicationName");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("another client")
            << QStringLiteral("KXClient") << QByteArray("KXClient: x\n");
        QTest::newRow("vantquill") << QStringLiteral("Vantquill") << QByteArray("Vantquill: x\n");
        // With no name set, Qt gives the name of the executable.
        QTest::newRow("no name set: the executable")
            << QString() << QByteArray("tst_SystemLog: x\n");
    }

    void linesNameTheirProgram()
    {
        QFETCH(QString, applicationName);
        QFETCH(QByteArray, expected);
        QCoreApplication::setApplicationName(applicationName);
        QCOMPARE(standardErrorOf(QStringLiteral("x")), expected);
    }

    void syslogOnlyWritesNothingToStandardError()
    {
        QCOMPARE(standardErrorOf(QStringLiteral("quiet"), platform::LogEcho::SyslogOnly),
                 QByteArray());
    }
};

VQ_TEST_MAIN_CORE(tst_SystemLog)
#include "tst_SystemLog.moc"

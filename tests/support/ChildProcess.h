// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace vqtest {

// Starts a helper that prints one line when it is ready (a private bus's address, a server's
// port) and answers that line; empty when it did not start or said nothing within 20 s.
QString startAndReadLine(QProcess& process, const QString& program, const QStringList& arguments);

// Starts a private session bus (dbus-daemon) and answers its address; empty when it failed.
QString startPrivateBus(QProcess& process);

// Starts Xvfb on a free display and answers the display's number; empty when it failed.
QString startXvfb(QProcess& process);

// Ends a child: SIGTERM, then SIGKILL if it has not gone within 5 s.
void stopProcess(QProcess& process);

// What one run of the real vantquill program did.
struct ProgramRun
{
    int exitCode = -1; // -1: did not start or timed out; -2: crashed
    QByteArray out;
    QByteArray err;
};

struct ProgramRunOptions
{
    QByteArray input;
    // Where the program's standard output and error go instead of pipes (a terminal's path,
    // say); the caller then reads what was written there.
    QString standardOutputFile;
    QString standardErrorFile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    int timeoutMs = 60000;
};

// The environment of a command that must work on the list file alone: no session bus, no
// display.
QProcessEnvironment commandEnvironment();

// Runs $VQ_BINARY_DIR/app/vantquill with the arguments, feeds it the input and waits for it.
ProgramRun runVantquill(const QStringList& arguments, const ProgramRunOptions& options = {});

} // namespace vqtest

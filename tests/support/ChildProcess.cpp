// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace vqtest {

// Starts helper servers for tests and runs the application as a child process. startAndReadLine()
// waits up to 20 seconds for the line in which a server announces itself, and an empty result
// means that it did not start or said nothing. The callers own the QProcess, keep it while they
// use the server and end it with stopProcess(). runVantquill() instead waits for a program that
// ends by itself.
QString startAndReadLine(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    // The line may come in pieces, so output is gathered until a newline is in it. It is read
    // before the state is tested, which keeps the last words of a process that has just ended.
    while (!line.contains('\n') && clock.elapsed() < 20000) {
        process.waitForReadyRead(500);
        line += process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning)
            break;
    }
    return QString::fromLocal8Bit(line).trimmed();
}

// The address goes to descriptor 1, the output read here. --nofork keeps the daemon as the direct
// child, so stopProcess() reaches it.
QString startPrivateBus(QProcess& process)
{
    return startAndReadLine(process, QStringLiteral("dbus-daemon"),
                            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")});
}

// With -displayfd the server picks a free display and writes its number to descriptor 1. The
// result is the bare number, without the colon that DISPLAY needs.
QString startXvfb(QProcess& process)
{
    // -noreset: without it the server resets when its last client leaves, and the next
    // application start can meet a server that is not accepting connections.
    return startAndReadLine(process, QStringLiteral("Xvfb"),
                            {QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1024x768x24")});
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // A process that has not followed the polite request within five seconds is killed.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QProcessEnvironment commandEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An address without a socket makes connecting fail. With the variable merely removed, the
    // D-Bus library could look for a session bus by other means.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// If the program does not start or runs past the timeout, the result keeps its initial values and
// any output is dropped. A stream sent to a file leaves its field in the result empty.
ProgramRun runVantquill(const QStringList& arguments, const ProgramRunOptions& options)
{
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.standardOutputFile.isEmpty())
        process.setStandardOutputFile(options.standardOutputFile);
    if (!options.standardErrorFile.isEmpty())
        process.setStandardErrorFile(options.standardErrorFile);
    process.start(qEnvironmentVariable("VQ_BINARY_DIR") + QStringLiteral("/app/vantquill"),
                  arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000))
        return run;
    if (!options.input.isEmpty())
        process.write(options.input);
    // Closing the channel gives the program an end of input; without it a program reading to the
    // end would wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(options.timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // -2 stands for a crash, where exitCode() has no valid value.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace vqtest

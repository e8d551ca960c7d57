// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>

#include <cstdio>
#include <memory>
#include <mutex>
#include <syslog.h>
#include <unistd.h>

namespace platform {

namespace {

// Guards the sink; log lines may come from the checking thread and the UI thread.
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers must hold sinkMutex() while they use this reference.
LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

// Lines speak for the program that links this library: its application name, else the name
// it was started under.
QByteArray speaker()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QByteArray(program_invocation_short_name) : name.toUtf8();
}

// Log lines carry outside text (titles, addresses, reasons a server gave). On a terminal a
// control character in them could move the cursor or retitle the window, so there each one
// but the tab is shown as U+FFFD, as the commands' own output does.
QByteArray forStandardError(const QString& line)
{
    if (::isatty(STDERR_FILENO) != 1)
        return line.toUtf8();
    QString shown = line;
    for (QChar& c : shown) {
        const char16_t unit = c.unicode();
        if ((unit < 0x20 && unit != u'\t') || (unit >= 0x7f && unit <= 0x9f))
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown.toUtf8();
}

void writeToSystem(const QString& line, LogEcho echo)
{
    const QByteArray utf8 = line.toUtf8();
    if (echo == LogEcho::StandardError) {
        std::fprintf(stderr, "%s: %s\n", speaker().constData(), forStandardError(line).constData());
        std::fflush(stderr);
    }
    static std::once_flag opened;
    // No identity given: syslog names the lines after the running executable.
    std::call_once(opened, [] { openlog(nullptr, LOG_PID, LOG_USER); });
    syslog(LOG_NOTICE, "%s", utf8.constData());
}

} // namespace

void systemLog(const QString& line)
{
    systemLog(line, LogEcho::StandardError);
}

void systemLog(const QString& line, LogEcho echo)
{
    LogSink sink;
    {
        std::lock_guard lock(sinkMutex());
        // Copied so the sink runs without the lock; a sink that logs or replaces the sink would
        // otherwise deadlock.
        sink = currentSink();
    }
    if (sink)
        sink(line);
    else
        writeToSystem(line, echo);
}

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

struct LogCapture::State
{
    mutable std::mutex mutex;
    QStringList lines;
};

LogCapture::LogCapture() : m_state(std::make_unique<State>())
{
    State* state = m_state.get();
    m_previous = setLogSink([state](const QString& line) {
        std::lock_guard lock(state->mutex);
        state->lines.append(line);
    });
}

LogCapture::~LogCapture()
{
    // Restores the sink found at construction, so nested captures must end in reverse order.
    setLogSink(std::move(m_previous));
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

void LogCapture::clear()
{
    std::lock_guard lock(m_state->mutex);
    m_state->lines.clear();
}

} // namespace platform

// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {

// Writes one line to the system log: standard error and syslog. There are no levels.
VQ_PLATFORM_EXPORT void systemLog(const QString& line);

// Whether a line goes to standard error as well as to syslog.
enum class LogEcho
{
    StandardError,
    SyslogOnly, // for a command whose standard error already says the same in its own form
};

// The same, with the echo to standard error chosen. A test's sink gets the line either way.
VQ_PLATFORM_EXPORT void systemLog(const QString& line, LogEcho echo);

using LogSink = std::function<void(const QString& line)>;

// Replaces where log lines go (an empty sink restores stderr and syslog) and answers the
// previous sink. Meant for tests; safe from any thread.
VQ_PLATFORM_EXPORT LogSink setLogSink(LogSink sink);

// Collects every log line while it lives, so a test can look at what was written.
class VQ_PLATFORM_EXPORT LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    void clear();

private:
    struct State;
    std::unique_ptr<State> m_state;
    LogSink m_previous;
};

} // namespace platform

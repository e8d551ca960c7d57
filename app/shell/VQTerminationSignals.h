// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) into an orderly
// quit of the event loop, so that termination stops a running check and saves the list as
// closing the window does. The signal handler only writes to a pipe; the quit happens on
// the UI thread. One instance per process.
class VQTerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit VQTerminationSignals(QObject* parent = nullptr);
    ~VQTerminationSignals() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};

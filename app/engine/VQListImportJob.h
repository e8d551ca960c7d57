// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/VQListImport.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <thread>

// Reads a list to import on a thread of its own, so that a large or hostile file never holds
// up the caller's thread; it can be cancelled and says how far it got.
//
// Lock discipline: the reading thread writes the result under m_lock once, before it signals
// finished(); the caller's thread reads it under the same lock. Progress and the cancel
// request are atomics. Destruction cancels and joins the thread.
class VQListImportJob : public QObject
{
    Q_OBJECT

public:
    VQListImportJob(const QString& path, std::optional<VQListFormat> format,
                    QObject* parent = nullptr);
    ~VQListImportJob() override;

    // Starts the reading; finished() follows, on this object's thread, once it is over.
    void start();
    // Asks the reading to stop; finished() still follows, with a cancelled result.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // Bytes read so far and the file's size (0 until known).
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }

    QString path() const { return m_path; }
    // The result, once finished() came.
    VQListImport::Parsed result() const;

signals:
    void finished();

private:
    QString m_path;
    std::optional<VQListFormat> m_format;
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    mutable std::mutex m_lock;
    VQListImport::Parsed m_result; // guarded by m_lock
    std::thread m_thread;
};

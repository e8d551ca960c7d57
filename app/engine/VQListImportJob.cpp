// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListImportJob.h"

#include <QMetaObject>

// Runs one VQListImport::parseFile() on a std::thread and hands its outcome back through a queued
// finished(). The progress callback works both ways: it stores the byte counts for the caller to
// poll and returns false once the cancel flag is set.
VQListImportJob::VQListImportJob(const QString& path, std::optional<VQListFormat> format,
                                 QObject* parent)
    : QObject(parent), m_path(path), m_format(format)
{}

VQListImportJob::~VQListImportJob()
{
    cancel();
    // Not joinable when start() was never called. The reading uses this object's members, so they
    // must outlive it.
    if (m_thread.joinable())
        m_thread.join();
}

void VQListImportJob::start()
{
    // A finished thread stays joinable until joined, so a second start() does nothing.
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] {
        VQListImport::Parsed parsed =
            VQListImport::parseFile(m_path, m_format, [this](qint64 done, qint64 total) {
                m_done = done;
                m_total = total;
                return !m_cancelled;
            });
        // A cancel after the last progress call still discards a complete parse; a failed one
        // keeps its error.
        if (m_cancelled && parsed.ok()) {
            parsed = {};
            parsed.cancelled = true;
        }
        {
            const std::lock_guard guard(m_lock);
            m_result = std::move(parsed);
        }
        // Queued to this object's thread; dropped if the object is gone by then.
        QMetaObject::invokeMethod(this, &VQListImportJob::finished, Qt::QueuedConnection);
    });
}

VQListImport::Parsed VQListImportJob::result() const
{
    const std::lock_guard guard(m_lock);
    return m_result;
}

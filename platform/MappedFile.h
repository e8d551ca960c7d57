// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Internal to the platform library: neither installed nor exported. The platform's own tests
// link the library's objects statically to reach it.

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// The bytes of an open regular file, mapped read-only for as long as the object lives. The
// pages are the system's cached pages of the file: reading a large file this way takes no
// fresh memory, which the system would first fill with zeros, and no copy.
//
// Touching a page that the file no longer has (it shrank while mapped, or the disk failed to
// give it) would stop the process. Such pages read as zeros instead, and lostBytes() tells
// that it happened: the bytes are then not the file's and must be read again; so must they
// when fileChanged(). Safe to use from several threads, each with mappings of its own.
class MappedFile
{
public:
    // Maps the first size bytes of the file open as descriptor. Maps nothing (isMapped() is
    // false) when size is not positive, or the file or the system offers no mapping.
    MappedFile(int descriptor, qint64 size);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool isMapped() const { return m_data != nullptr; }
    // The mapped bytes without a copy (empty when nothing is mapped); they must not be used
    // after the object is gone.
    QByteArray bytes() const;
    // Whether a page of the mapping was touched after the file had lost it.
    bool lostBytes() const;
    // Whether the file was written or changed in size since it was mapped (its size and the
    // times of its last change tell): the bytes read may then mix old and new ones.
    bool fileChanged() const;

private:
    struct State
    {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const State&) const = default;
    };
    static bool stateOf(int descriptor, State& state);

    void* m_data = nullptr;
    qsizetype m_size = 0;
    int m_slot = -1;
    int m_descriptor = -1;
    State m_state;
};

} // namespace platform

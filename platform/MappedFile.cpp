// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/MappedFile.h"

#include <array>
#include <atomic>
#include <cstdint>

#if defined(Q_OS_LINUX)
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(Q_OS_LINUX)

namespace {

// The mappings in use, for the bus-error handler, which may take no lock: each slot is owned
// by the one MappedFile that claimed it (compare-and-swap on claimed). The owner writes end
// before begin and clears begin before end; the handler reads begin first, so it never sees a
// range that is not whole. A fault in a mapping happens on a thread that reads it, while its
// owner lives, so that slot does not change under the handler.
struct Guarded
{
    std::atomic<bool> claimed{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
};
constexpr int kSlots = 64;
std::array<Guarded, kSlots> g_guarded;

// Written once, before the handler is installed; read by it only.
struct sigaction g_previous = {};
std::uintptr_t g_pageSize = 4096;

void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded& slot : g_guarded) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end)
            continue;
        // Zeros from the lost page to the end of the mapping; the access is made again on
        // return and reads them.
        const std::uintptr_t page = address & ~(g_pageSize - 1);
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        slot.lost.store(true, std::memory_order_release);
        return;
    }
    // Not a page of ours: as the handler before ours would have it.
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action, which the access made again on return then meets.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
}

bool installHandler()
{
    static const bool installed = [] {
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pageSize > 0)
            g_pageSize = std::uintptr_t(pageSize);
        struct sigaction ours = {};
        ours.sa_sigaction = &onBusError;
        ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&ours.sa_mask);
        return ::sigaction(SIGBUS, &ours, &g_previous) == 0;
    }();
    return installed;
}

int claimSlot()
{
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (g_guarded[size_t(i)].claimed.compare_exchange_strong(expected, true,
                                                                 std::memory_order_acq_rel))
            return i;
    }
    return -1;
}

} // namespace

MappedFile::MappedFile(int descriptor, qint64 size)
{
    if (descriptor < 0 || size <= 0 || quint64(size) > quint64(SIZE_MAX) ||
        !stateOf(descriptor, m_state) || !installHandler())
        return;
    const int slot = claimSlot();
    if (slot < 0)
        return;
    // Populated at once: one call instead of a page fault per few pages.
    void* data =
        ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (data == MAP_FAILED) {
        g_guarded[size_t(slot)].claimed.store(false, std::memory_order_release);
        return;
    }
    Guarded& guarded = g_guarded[size_t(slot)];
    guarded.lost.store(false, std::memory_order_relaxed);
    guarded.end.store(reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size),
                      std::memory_order_release);
    guarded.begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
    m_data = data;
    m_size = qsizetype(size);
    m_slot = slot;
    m_descriptor = descriptor;
}

MappedFile::~MappedFile()
{
    if (!m_data)
        return;
    Guarded& guarded = g_guarded[size_t(m_slot)];
    guarded.begin.store(0, std::memory_order_release);
    guarded.end.store(0, std::memory_order_release);
    ::munmap(m_data, size_t(m_size));
    guarded.claimed.store(false, std::memory_order_release);
}

bool MappedFile::lostBytes() const
{
    return m_data && g_guarded[size_t(m_slot)].lost.load(std::memory_order_acquire);
}

bool MappedFile::stateOf(int descriptor, State& state)
{
    struct stat info = {};
    if (::fstat(descriptor, &info) != 0)
        return false;
    constexpr qint64 Ns = 1'000'000'000;
    state.size = qint64(info.st_size);
    state.modifiedNs = qint64(info.st_mtim.tv_sec) * Ns + info.st_mtim.tv_nsec;
    state.changedNs = qint64(info.st_ctim.tv_sec) * Ns + info.st_ctim.tv_nsec;
    return true;
}

bool MappedFile::fileChanged() const
{
    State now;
    return m_data && (!stateOf(m_descriptor, now) || now != m_state);
}

#else

MappedFile::MappedFile(int, qint64) {}

MappedFile::~MappedFile() = default;

bool MappedFile::lostBytes() const
{
    return false;
}

bool MappedFile::stateOf(int, State&)
{
    return false;
}

bool MappedFile::fileChanged() const
{
    return false;
}

#endif

QByteArray MappedFile::bytes() const
{
    if (!m_data)
        return {};
    return QByteArray::fromRawData(static_cast<const char*>(m_data), m_size);
}

} // namespace platform

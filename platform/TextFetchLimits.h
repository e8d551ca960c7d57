// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Internal to the platform library: neither installed nor exported. The platform's own tests
// link the library's objects statically to reach it.

#include <QtGlobal>

#include <chrono>

namespace platform {

// The bounds every fetch works within. The defaults are what the program uses; tests make
// them small so that a stalled server costs a second, not a minute.
struct FetchLimits
{
    std::chrono::milliseconds connectTimeout{15'000};
    std::chrono::milliseconds transferTimeout{60'000}; // the whole transfer, redirects included
    long lowSpeedBytesPerSecond = 100;                 // abort when slower than this ...
    std::chrono::seconds lowSpeedTime{20};             // ... for this long
    qint64 maxDecodedBytes = 20 * 1024 * 1024;         // after content decoding (gzip etc.)
    long maxRedirects = 10;
};

namespace internal {

// Replaces the process-wide limits for every later fetch; FetchLimits{} restores the
// defaults. Safe from any thread.
void setFetchLimitsForTesting(const FetchLimits& limits);
FetchLimits currentFetchLimits();

} // namespace internal

} // namespace platform

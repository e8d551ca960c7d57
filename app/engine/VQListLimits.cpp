// SPDX-FileCopyrightText: 2026 Quillmark
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/VQListLimits.h"

namespace {

// Keeps one VQListLimits for the process, built with its defaults on first use; current() returns
// a reference, so an override shows through references already held.
VQListLimits& limitsInForce()
{
    static VQListLimits limits;
    return limits;
}

} // namespace

const VQListLimits& VQListLimits::current()
{
    return limitsInForce();
}

void VQListLimits::overrideForTesting(const VQListLimits& limits)
{
    limitsInForce() = limits;
}

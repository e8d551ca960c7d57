/*
 * Holds one process-wide set of limits, which current() returns by reference and
 * overrideForTesting() overwrites in place.
 */
#include "engine/VQListLimits.h"

namespace {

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

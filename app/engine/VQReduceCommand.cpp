#include "engine/VQHeadlessCommands.h"

#include <cstdio>

// Placeholder until the change check lands.
int runReduceCommand(const QString&, std::optional<int>)
{
    std::fputs("vantquill: --reduce is not available yet\n", stderr);
    return 1;
}

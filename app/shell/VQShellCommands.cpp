#include "shell/VQShellCommands.h"

#include <cstdio>

// Placeholders until the application shell lands.
int runApplication(int&, char**)
{
    std::fputs("vantquill: the desktop application is not available yet\n", stderr);
    return 1;
}

int runCheckCommand()
{
    std::fputs("vantquill: --check is not available yet\n", stderr);
    return 1;
}

#include "engine/VQHeadlessCommands.h"

#include <cstdio>

// Placeholders until the watcher list lands.
int runListCommand()
{
    std::fputs("vantquill: --list is not available yet\n", stderr);
    return 1;
}

int addUrlsToStoredList(const QString&)
{
    std::fputs("vantquill: --add-urls is not available yet\n", stderr);
    return 1;
}

#include "shell/VQShellCommands.h"

#include "engine/VQHeadlessCommands.h"

#include <QTextStream>

#include <cstdio>

// Placeholders until the service hand-over to the running application lands.
int runAddUrlsCommand()
{
    QTextStream input(stdin);
    return addUrlsToStoredList(input.readAll());
}

int runAddSelectionCommand()
{
    std::fputs("vantquill: --add-selection is not available yet\n", stderr);
    return 1;
}

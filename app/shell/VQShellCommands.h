#pragma once

// Entry points of the application shell used by main().

// Starts the desktop application (or hands over to the running one) and runs its event loop.
int runApplication(int& argc, char** argv);

// One check cycle over the stored list, as the application runs it; prints what changed.
// When the application is running it is asked to check now instead.
int runCheckCommand();

// Reads text from standard input and adds its "http://" lines as watchers, through the
// running application when there is one, else on the list file.
int runAddUrlsCommand();

// The same with the X11 primary selection (else the clipboard) as the text.
int runAddSelectionCommand();

#include "app/desktop/DesktopWindow.h"

#include <cstdio>

// Stands in until the SDL backend provides the window.
int runDesktopWindow(const CommandLine&) {
    std::fprintf(stderr, "solitaire: the desktop window is not built yet; use --headless\n");
    return 1;
}

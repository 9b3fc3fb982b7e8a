// The solitaire program: the desktop window, or with --headless the scripted runner.
#include <cstdio>
#include <cstdlib>

#include "app/AppDelegate.h"
#include "app/desktop/CommandLine.h"
#include "app/desktop/DesktopWindow.h"
#include "engine/platform/FileUtils.h"
#include "host/desktop/DesktopHost.h"
#include "host/online/DesktopOnline.h"
#include "tools/runner/HeadlessRun.h"
#include "tools/runner/StartOptions.h"

namespace {

// $SOLITAIRE_RESOURCES points an installed or copied program at its art; the
// default is the art generated in this build tree.
std::string resourceRoot() {
    const char* fromEnvironment = std::getenv("SOLITAIRE_RESOURCES");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : SOLITAIRE_RESOURCE_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!parseCommandLine(argc, argv, commandLine, error)) {
        std::fprintf(stderr, "solitaire: %s\n\n%s", error.c_str(), usageText().c_str());
        return runner::RUN_BAD_INPUT;
    }
    if (commandLine.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    eng::FileUtils::getInstance()->setResourceRoots({resourceRoot()});
    // The game's launch, for the window and for a script without --scene.
    AppDelegate app;
    eng::Application::setInstance(&app);
    if (commandLine.headless) return runner::runHeadless(commandLine.run);
    // Every argument is checked before the in-app service makes its files or opens its port.
    if (!runner::checkStart(commandLine.run, runner::Audience::PLAYER)) return runner::RUN_BAD_INPUT;
    online::installDesktopOnline(host::installDesktopHost(), {"", commandLine.run.dataDirectory});
    return runDesktopWindow(commandLine);
}

/*
 * Keeps the single screenshot hook of the process; until one is set, readers get an empty function
 * and must test it.
 */
#include "tools/runner/Screenshot.h"

namespace runner {
namespace {

ScreenshotHook& installedHook() {
    static ScreenshotHook hook;
    return hook;
}

}  // namespace

void setScreenshotHook(ScreenshotHook hook) { installedHook() = std::move(hook); }

const ScreenshotHook& screenshotHook() { return installedHook(); }

}  // namespace runner

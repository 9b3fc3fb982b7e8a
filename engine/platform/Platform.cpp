/*
 * Keeps the one installed backend; a headless one is made on first use if none was installed.
 */
#include "engine/platform/Platform.h"

namespace eng {
namespace {

std::unique_ptr<Platform>& installed() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

}  // namespace

Platform& Platform::current() {
    auto& platform = installed();
    if (!platform) platform = createHeadlessPlatform();
    return *platform;
}

void Platform::install(std::unique_ptr<Platform> platform) {
    // Destroys the previous platform, so references from current() end here.
    installed() = platform ? std::move(platform) : createHeadlessPlatform();
}

}  // namespace eng

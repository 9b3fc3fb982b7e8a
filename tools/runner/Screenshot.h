#pragma once
// The runner's "screenshot" step renders through whatever renderer the build
// provides. The SDL backend sets the hook; without one the step says so and the
// script carries on.
#include <functional>
#include <string>

namespace eng {
class Scene;
}

namespace runner {

// Renders `scene` as it is now into a PNG file; false when that failed.
using ScreenshotHook = std::function<bool(eng::Scene* scene, const std::string& pngPath)>;

void setScreenshotHook(ScreenshotHook hook);
const ScreenshotHook& screenshotHook();

}  // namespace runner

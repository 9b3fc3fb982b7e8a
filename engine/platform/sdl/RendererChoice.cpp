/*
 * Picks the SDL renderer for a window and logs the choice once. $SDL_RENDER_DRIVER comes first;
 * otherwise an accelerated renderer is tried if a GPU device seems present, and kept unless its
 * OpenGL name is that of a CPU rasteriser. Everything else ends at SDL's software renderer.
 * softwareRendererExpected repeats the first two checks without a window, so the two functions
 * must change together.
 */
#include "engine/platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#ifdef __linux__
#include <unistd.h>
#endif

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

// A GPU the process may open: Linux's DRM render or card nodes. Looking costs
// nothing, where loading an OpenGL driver to ask costs tens of MiB and most
// of the start-up time.
bool gpuDevicePresent() {
#ifdef __linux__
    std::error_code error;
    // With an error_code, a missing /dev/dri gives an end iterator instead of an exception: the
    // loop is skipped and the answer is no.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) &&
            access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
#else
    // No device check here: createWindowRenderer finds out by trying an accelerated renderer.
    return true;
#endif
}

int softwareDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software") return i;
    }
    // SDL_CreateRenderer takes -1 as "the first driver that fits the flags".
    return -1;
}

// The OpenGL renderer's name, with its context current; empty for another API.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The prefix test lets "opengles2" through as well as "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

void sayOnce(const std::string& what) {
    static bool said = false;
    if (said) return;
    said = true;
    log("Renderer", "%s", what.c_str());
}

}  // namespace

bool softwareRendererExpected() {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (asked && *asked) return std::string(asked) == "software";
    // False is no promise of a GPU: createWindowRenderer can still fall back to software after
    // trying one.
    return !gpuDevicePresent();
}

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower = glRenderer;
    // The names below are in lower case to match this. The unsigned char parameter matters, as
    // tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (asked && *asked) {
        // With index -1 SDL reads the variable itself. A failure goes to the caller as nullptr,
        // with no fallback.
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
            sayOnce(std::string(info.name) + ", as $SDL_RENDER_DRIVER asks");
        return renderer;
    }
    std::string why = "no GPU device";
    if (gpuDevicePresent()) {
        if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            const std::string name = glRendererName(accelerated);
            SDL_RendererInfo info;
            SDL_GetRendererInfo(accelerated, &info);
            // An empty name, from an API other than OpenGL, matches no rasteriser, so that
            // renderer is kept.
            if (!isSoftwareRasteriser(name)) {
                sayOnce(std::string(info.name) + (name.empty() ? "" : " on " + name) + ", whole frames");
                return accelerated;
            }
            why = "the GPU driver is the software rasteriser " + name;
            // SDL allows a window one renderer at a time, so this one must go before the software
            // one is made.
            SDL_DestroyRenderer(accelerated);
        } else {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        }
    }
    SDL_Renderer* software = SDL_CreateRenderer(window, softwareDriverIndex(), 0);
    if (software) sayOnce("software, only what changed (" + why + ")");
    return software;
}

}  // namespace eng

#pragma once
// Pictures made pixel by pixel for the SDL backend's tests, and reading back
// what a renderer drew.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/sdl/PngWriter.h"

namespace sdltest {

// The colour of the pixel at (x, y) of a picture of width x height.
using Painter = std::function<eng::Color4B(int x, int y)>;

// Writes a PNG of width x height pixels at `density`, painted by `paint`.
inline std::string writePicture(const std::string& path, int width, int height, float density, const Painter& paint) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const eng::Color4B c = paint(x, y);
            auto* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    std::string error;
    eng::writePng(surface, path, &error, density);
    SDL_FreeSurface(surface);
    return path;
}

inline eng::Color4B pixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    eng::Color4B c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

inline bool isBlack(const eng::Color4B& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

// The smallest rectangle holding every pixel that is not black ({0,0,0,0} when none is).
inline SDL_Rect drawnArea(SDL_Surface* surface) {
    int left = surface->w, top = surface->h, right = -1, bottom = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (!isBlack(pixelAt(surface, x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

constexpr eng::Color4B RED{255, 0, 0, 255};
constexpr eng::Color4B BLUE{0, 0, 255, 255};
constexpr eng::Color4B WHITE{255, 255, 255, 255};

}  // namespace sdltest

inline bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
inline std::ostream& operator<<(std::ostream& out, const SDL_Rect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}
inline std::ostream& operator<<(std::ostream& out, const eng::Color4B& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

#include "engine/platform/sdl/SurfaceResampling.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// The source pixels under each destination pixel of one axis, with their coverage.
struct Footprint {
    int first = 0;
    std::vector<float> weights;  // sum to 1
};

std::vector<Footprint> footprints(int sourceLength, int targetLength) {
    std::vector<Footprint> result(static_cast<std::size_t>(targetLength));
    const double step = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const double from = i * step, to = std::min<double>(sourceLength, (i + 1) * step);
        Footprint& footprint = result[static_cast<std::size_t>(i)];
        footprint.first = static_cast<int>(std::floor(from));
        const int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int s = footprint.first; s <= last; ++s) {
            const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
            footprint.weights.push_back(static_cast<float>(std::max(0.0, covered) / step));
        }
    }
    return result;
}

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    void add(const Premultiplied& p, float weight) {
        r += p.r * weight;
        g += p.g * weight;
        b += p.b * weight;
        a += p.a * weight;
    }
};

uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

SDL_Surface* downscaleSurface(SDL_Surface* source, int width, int height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    const int sourceWidth = rgba->w, sourceHeight = rgba->h;
    width = std::clamp(width, 1, sourceWidth);
    height = std::clamp(height, 1, sourceHeight);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    const std::vector<Footprint> across = footprints(sourceWidth, width);
    const std::vector<Footprint> down = footprints(sourceHeight, height);

    // Rows first: every source row shrunk to the target width.
    std::vector<Premultiplied> rows(static_cast<std::size_t>(width) * sourceHeight);
    for (int y = 0; y < sourceHeight; ++y) {
        const auto* pixels = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < width; ++x) {
            Premultiplied sum;
            const Footprint& footprint = across[static_cast<std::size_t>(x)];
            for (std::size_t k = 0; k < footprint.weights.size(); ++k) {
                const uint8_t* p = pixels + (footprint.first + static_cast<int>(k)) * 4;
                const float alpha = p[3] / 255.0f;
                sum.add({p[0] * alpha, p[1] * alpha, p[2] * alpha, static_cast<float>(p[3])}, footprint.weights[k]);
            }
            rows[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    // Then columns, back to straight alpha.
    for (int y = 0; y < height; ++y) {
        auto* out = static_cast<uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
        const Footprint& footprint = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            Premultiplied sum;
            for (std::size_t k = 0; k < footprint.weights.size(); ++k)
                sum.add(rows[static_cast<std::size_t>(footprint.first + static_cast<int>(k)) * width + x],
                        footprint.weights[k]);
            const float unpremultiply = sum.a > 0 ? 255.0f / sum.a : 0;
            uint8_t* p = out + x * 4;
            p[0] = toByte(sum.r * unpremultiply);
            p[1] = toByte(sum.g * unpremultiply);
            p[2] = toByte(sum.b * unpremultiply);
            p[3] = toByte(sum.a);
        }
    }
    SDL_FreeSurface(rgba);
    return target;
}

SDL_Surface* loadPictureSurface(const std::string& path, int width, int height, std::string* error) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* result = nullptr;
    if (width <= decoded->w && height <= decoded->h) {
        result = width == decoded->w && height == decoded->h ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0)
                                                             : downscaleSurface(decoded, width, height);
    } else {
        // Grown (a low-density background on a large window), after any shrinking on the other axis.
        SDL_Surface* base = downscaleSurface(decoded, std::min(width, decoded->w), std::min(height, decoded->h));
        result = base ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
        if (result && SDL_SoftStretchLinear(base, nullptr, result, nullptr) != 0) {
            SDL_FreeSurface(result);
            result = nullptr;
        }
        if (base) SDL_FreeSurface(base);
    }
    SDL_FreeSurface(decoded);
    if (!result && error) *error = SDL_GetError();
    return result;
}

}  // namespace eng

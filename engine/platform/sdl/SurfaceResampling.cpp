/*
 * Shrinks pictures by area averaging, one axis at a time, and loads picture files at a requested
 * size. Coverage weights are worked out once per axis. Each source row is then shrunk to the
 * target width, and the shrunk rows are summed with the vertical weights into target rows. Sums
 * are held as premultiplied floats and turned back into straight-alpha bytes at the end. The
 * loader sends pictures through the shrinking step first and stretches the result when an axis has
 * to grow.
 */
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

// Expects 1 <= targetLength <= sourceLength. From 5 to 2 pixels the step is 2.5: the first
// footprint starts at 0 with weights 0.4, 0.4, 0.2, the second at 2 with 0.2, 0.4, 0.4. A
// footprint ends at the same computed position where the next one starts, so neighbours share at
// most the one pixel which that border cuts.
std::vector<Footprint> footprints(int sourceLength, int targetLength) {
    std::vector<Footprint> result(static_cast<std::size_t>(targetLength));
    const double step = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const double from = i * step, to = std::min<double>(sourceLength, (i + 1) * step);
        Footprint& footprint = result[static_cast<std::size_t>(i)];
        footprint.first = static_cast<int>(std::floor(from));
        // A border that falls exactly on a whole pixel excludes the pixel starting there: to = 3
        // gives last = 2.
        const int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int s = footprint.first; s <= last; ++s) {
            const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
            footprint.weights.push_back(static_cast<float>(std::max(0.0, covered) / step));
        }
    }
    return result;
}

// Colours are already scaled by alpha, and all four channels run from 0 to 255.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    void add(const Premultiplied& p, float weight) {
        r += p.r * weight;
        g += p.g * weight;
        b += p.b * weight;
        a += p.a * weight;
    }
};

// Rounds to nearest; clamping comes first, so 255 becomes 255.5 and still truncates to 255.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

// One source row shrunk to the target width, in premultiplied alpha.
void shrinkRow(const uint8_t* pixels, const std::vector<Footprint>& across, std::vector<Premultiplied>& out) {
    constexpr float BYTE = 1.0f / 255.0f;
    for (std::size_t x = 0; x < across.size(); ++x) {
        Premultiplied sum;
        const Footprint& footprint = across[x];
        const uint8_t* p = pixels + footprint.first * 4;
        for (float weight : footprint.weights) {
            const float alpha = p[3] * BYTE;
            sum.add({p[0] * alpha, p[1] * alpha, p[2] * alpha, static_cast<float>(p[3])}, weight);
            p += 4;
        }
        out[x] = sum;
    }
}

}  // namespace

// The source is left untouched and the caller owns the returned surface; nullptr means that SDL
// could not create one. Sizes are clamped to 1 up to the source's own, so this never enlarges.
SDL_Surface* downscaleSurface(SDL_Surface* source, int width, int height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    width = std::clamp(width, 1, rgba->w);
    height = std::clamp(height, 1, rgba->h);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    const std::vector<Footprint> across = footprints(rgba->w, width);
    const std::vector<Footprint> down = footprints(rgba->h, height);
    auto sourceRow = [rgba](int y) {
        return static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    };

    // Row by row, so that only two shrunk rows are held: consecutive target
    // rows share at most one source row, which is kept from one to the next.
    std::vector<Premultiplied> shared(static_cast<std::size_t>(width)), current(shared.size()), sums(shared.size());
    int sharedRow = -1;
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), Premultiplied{});
        const Footprint& footprint = down[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < footprint.weights.size(); ++k) {
            const int row = footprint.first + static_cast<int>(k);
            std::vector<Premultiplied>* shrunk = &shared;
            if (row != sharedRow) {
                shrinkRow(sourceRow(row), across, current);
                shrunk = &current;
            }
            for (std::size_t x = 0; x < sums.size(); ++x) sums[x].add((*shrunk)[x], footprint.weights[k]);
            // The last row of a footprint may also be the first of the next. In the 5 to 2 case,
            // row 2 is kept after the first target row, so five rows are shrunk instead of six.
            // Swapping waits until the row has been added, because it exchanges the buffers behind
            // the pointer.
            if (k + 1 == footprint.weights.size() && shrunk == &current) {
                std::swap(shared, current);
                sharedRow = row;
            }
        }
        // Back to straight alpha.
        auto* out = static_cast<uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
        for (std::size_t x = 0; x < sums.size(); ++x) {
            const Premultiplied& sum = sums[x];
            // Undoes the alpha scaling. Half opaque red and half transparent black sums to r =
            // 127.5, a = 127.5, which gives pure red at alpha 128. A fully transparent pixel would
            // divide by zero, so it becomes all zeros.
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
        // A 400x300 picture wanted at 800x150 is first shrunk to 400x150, then stretched. The base
        // is RGBA32 even when no axis shrank, so both surfaces given to the stretch have the same
        // format.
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

/*
 * Paints the table as an elliptical pool of light and then, if asked, roughens the finished pixels
 * with seeded noise. The light goes through Cairo, while the grain edits the surface memory
 * directly. Grain therefore has to come after the drawing it should affect.
 */
#include "Felt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Draw.h"
#include "Random.h"

namespace artgen {

void drawFelt(Canvas& canvas, Colour centre, Colour edge, unsigned seed, bool grain) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    cairo_save(cr);
    // An elliptical light: scale y so the radial gradient follows the table's shape.
    cairo_translate(cr, w / 2, h * 0.45);
    // The squeeze makes the gradient's vertical reach 0.72 * 1.25 = 0.9 of the height, whatever
    // the shape: at 1600 x 900 it extends 1152 across and 810 down.
    cairo_scale(cr, 1.0, h / w * 1.25);
    radialSource(cr, 0, 0, w * 0.72, {{0, lighter(centre, 0.06)}, {0.45, centre}, {1, edge}});
    cairo_paint(cr);
    cairo_restore(cr);
    if (grain) addGrain(canvas, 1.0, seed);
}

void addGrain(Canvas& canvas, double strength, unsigned seed) {
    cairo_surface_t* s = canvas.surface();
    // Pending drawing must reach the memory before it is read here, and cairo_surface_mark_dirty
    // must follow the direct writes.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    Random random(seed);
    // Fibres: short horizontal streaks of slightly lighter or darker pixels,
    // blended over per-pixel noise.
    std::vector<float> streak(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    const int fibres = w * h / 40;
    const int fibreLength = std::max(3, static_cast<int>(canvas.density() * 5));
    for (int i = 0; i < fibres; ++i) {
        const int x0 = static_cast<int>(random.unit() * w), y0 = static_cast<int>(random.unit() * h);
        const float v = static_cast<float>(random.range(-1, 1));
        const double slope = random.range(-0.25, 0.25);
        for (int k = 0; k < fibreLength; ++k) {
            const int x = x0 + k, y = y0 + static_cast<int>(k * slope);
            // The slope can be negative, so y is checked at both ends, while x only grows from x0.
            if (x < w && y >= 0 && y < h) streak[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] += v;
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            if (a == 0) continue;
            const double noise = random.range(-1, 1) * 3.0 +
                                 streak[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] * 5.0;
            // Colours are premultiplied, so the noise shrinks with alpha: 4 at alpha 128 becomes
            // 2. Clamping to a, not 255, keeps each channel valid, and one shared d changes
            // brightness rather than tint.
            const int d = static_cast<int>(std::lround(noise * strength * a / 255.0));
            auto channel = [&](int shift) {
                return static_cast<std::uint32_t>(std::clamp(static_cast<int>((p >> shift) & 0xFF) + d, 0, a)) << shift;
            };
            row[x] = (p & 0xFF000000u) | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace artgen

#pragma once
// Colours as the drawing code uses them: straight (not premultiplied) RGBA in 0..1.
#include <cstdint>

namespace artgen {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an optional alpha.
constexpr Colour rgb(std::uint32_t hex, double alpha = 1.0) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

constexpr Colour mix(Colour from, Colour to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

constexpr Colour lighter(Colour c, double t) { return mix(c, Colour{1, 1, 1, c.a}, t); }
constexpr Colour darker(Colour c, double t) { return mix(c, Colour{0, 0, 0, c.a}, t); }
constexpr Colour withAlpha(Colour c, double alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace artgen

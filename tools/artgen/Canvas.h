#pragma once
// One picture being drawn: a cairo image surface of content size x density
// pixels, with the context scaled so that all drawing is in content points.
#include <cairo.h>

#include <functional>

#include "Colour.h"

namespace artgen {

using PathBuilder = std::function<void(cairo_t*)>;

class Canvas {
public:
    Canvas(double width, double height, double density);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double density() const { return density_; }

    // A soft shadow (or glow, with no offset) of the shape built by `path`:
    // the shape is filled into a mask, blurred by `blur` points and painted
    // in `colour` under whatever is drawn next.
    void shadow(const PathBuilder& path, double dx, double dy, double blur, Colour colour);

private:
    double width_, height_, density_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Blurs an A8 or ARGB32 surface in place (three box passes, close to a gaussian
// of the given radius in pixels).
void blurSurface(cairo_surface_t* surface, double radiusPixels);

}  // namespace artgen

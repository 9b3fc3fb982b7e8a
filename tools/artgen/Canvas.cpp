#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Draw.h"

namespace artgen {

Canvas::Canvas(double width, double height, double density)
    : width_(width), height_(height), density_(density) {
    const int pw = static_cast<int>(std::lround(width * density));
    const int ph = static_cast<int>(std::lround(height * density));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, density, density);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::shadow(const PathBuilder& path, double dx, double dy, double blur, Colour colour) {
    const int pw = cairo_image_surface_get_width(surface_);
    const int ph = cairo_image_surface_get_height(surface_);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr_, &matrix);
    cairo_set_matrix(m, &matrix);
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    blurSurface(mask, blur * density_);

    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    setColour(cr_, colour);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

namespace {

// One box pass over rows (or columns) of one channel; `stride` steps along
// the line, `pitch` from line to line.
void boxPass(unsigned char* data, int length, int lines, int stride, int pitch, int radius,
             std::vector<int>& scratch) {
    scratch.resize(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        unsigned char* p = data + static_cast<std::ptrdiff_t>(line) * pitch;
        for (int i = 0; i < length; ++i) scratch[static_cast<std::size_t>(i)] = p[static_cast<std::ptrdiff_t>(i) * stride];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += scratch[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
        for (int i = 0; i < length; ++i) {
            p[static_cast<std::ptrdiff_t>(i) * stride] = static_cast<unsigned char>((sum + window / 2) / window);
            const int out = std::clamp(i - radius, 0, length - 1);
            const int in = std::clamp(i + radius + 1, 0, length - 1);
            sum += scratch[static_cast<std::size_t>(in)] - scratch[static_cast<std::size_t>(out)];
        }
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radiusPixels) {
    const int radius = static_cast<int>(std::lround(radiusPixels / 1.73));  // three passes ~ one gaussian
    if (radius < 1) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool argb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const int channels = argb ? 4 : 1;
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int c = 0; c < channels; ++c) {
            boxPass(data + c, w, h, channels, stride, radius, scratch);
            boxPass(data + c, h, w, stride, channels, radius, scratch);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace artgen

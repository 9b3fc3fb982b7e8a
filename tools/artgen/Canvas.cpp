/*
 * Holds one picture as pixels while callers draw in content points, and puts soft shadows on it.
 * shadow fills the shape into a separate one-channel mask, blurs it with blurSurface and paints
 * the colour through it. blurSurface copies one channel at a time into a tightly packed plane,
 * runs blurRows and blurColumns over it three times and copies it back. It owns the work buffers
 * and passes them in, so that they are reused between passes.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Draw.h"

namespace artgen {

Canvas::Canvas(double width, double height, double density)
    : width_(width), height_(height), density_(density) {
    // The pixel size is rounded, but width() and height() keep the unrounded content size. 70 x 98
    // at density 1.5 gives 105 x 147 pixels.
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
    // The mask takes over the current transform, so the path lands where it would on the picture,
    // and dx and dy are in the same units as the path.
    cairo_set_matrix(m, &matrix);
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    blurSurface(mask, blur * density_);

    cairo_save(cr_);
    // The mask is already in pixels, so it must be laid down without the content scale.
    cairo_identity_matrix(cr_);
    setColour(cr_, colour);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

namespace {

// Box passes over one channel held as a plane of w x h bytes. Rows are
// blurred along themselves; columns through running sums kept per column, so
// both passes walk memory in order.
void blurRows(std::vector<unsigned char>& plane, int w, int h, int radius, std::vector<int>& line) {
    const int window = 2 * radius + 1;
    line.resize(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        unsigned char* row = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
        // The running sum still needs old values to the left of x, which the loop below has
        // already overwritten in row.
        for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = row[x];
        int sum = 0;
        // Pixels beyond the ends repeat the end pixel. With radius 1 the row 0 0 90 0 0 becomes 0
        // 30 30 30 0; adding window / 2 before dividing rounds to the nearest value.
        for (int i = -radius; i <= radius; ++i) sum += line[static_cast<std::size_t>(std::clamp(i, 0, w - 1))];
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<unsigned char>((sum + window / 2) / window);
            sum += line[static_cast<std::size_t>(std::min(x + radius + 1, w - 1))] -
                   line[static_cast<std::size_t>(std::max(x - radius, 0))];
        }
    }
}

void blurColumns(std::vector<unsigned char>& plane, int w, int h, int radius, std::vector<unsigned char>& copy,
                 std::vector<int>& sums) {
    const int window = 2 * radius + 1;
    copy = plane;
    sums.assign(static_cast<std::size_t>(w), 0);
    auto row = [&](int y) { return copy.data() + static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * w; };
    for (int i = -radius; i <= radius; ++i) {
        const unsigned char* r = row(i);
        for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        unsigned char* out = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
        const unsigned char* in = row(y + radius + 1);
        const unsigned char* gone = row(y - radius);
        for (int x = 0; x < w; ++x) {
            int& sum = sums[static_cast<std::size_t>(x)];
            out[x] = static_cast<unsigned char>((sum + window / 2) / window);
            sum += in[x] - gone[x];
        }
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radiusPixels) {
    const int radius = static_cast<int>(std::lround(radiusPixels / 1.73));  // three passes ~ one gaussian
    // Below about 0.87 pixels the radius rounds to 0 and the surface stays as it was.
    if (radius < 1) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ? 4 : 1;
    std::vector<unsigned char> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)), copy;
    std::vector<int> line, sums;
    // ARGB32 holds premultiplied colour, so each channel, alpha included, can be averaged on its
    // own without transparent pixels tinting the edges.
    for (int c = 0; c < channels; ++c) {
        // Surface rows may be padded, so they are addressed by stride, while the plane is packed
        // at w.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                    data[static_cast<std::ptrdiff_t>(y) * stride + x * channels + c];
        for (int pass = 0; pass < 3; ++pass) {
            blurRows(plane, w, h, radius, line);
            blurColumns(plane, w, h, radius, copy, sums);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                data[static_cast<std::ptrdiff_t>(y) * stride + x * channels + c] =
                    plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    // Cairo must be told that its bytes were changed directly, just as the flush had to come
    // before reading them.
    cairo_surface_mark_dirty(surface);
}

}  // namespace artgen

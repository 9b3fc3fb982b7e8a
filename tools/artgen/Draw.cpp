/*
 * Builds Cairo paths for simple shapes and sets the plain or gradient sources that paint them. The
 * shape functions append a closed subpath and leave earlier ones in place, so several can share
 * one fill. fillVertical and strokeWith keep the path, so a caller needs cairo_new_path before an
 * unrelated shape.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The cap keeps corners from overlapping: a 30 x 10 box with radius 8 gets 5. cairo_arc
    // supplies the straight sides by joining each arc to the last.
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void pill(cairo_t* cr, double x, double y, double w, double h) { roundedRect(cr, x, y, w, h, std::min(w, h) / 2); }

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so neighbouring points are PI / points apart: 36 degrees for
        // five tips.
        const double angle = -PI / 2 + i * PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

namespace {
void addStops(cairo_pattern_t* pattern, Stops stops) {
    for (const auto& [offset, c] : stops) cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}
}  // namespace

void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(pattern, stops);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so this releases just the one from
    // creation.
    cairo_pattern_destroy(pattern);
}

void radialSource(cairo_t* cr, double cx, double cy, double radius, Stops stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    addStops(pattern, stops);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void fillVertical(cairo_t* cr, double y0, double y1, Stops stops) {
    linearSource(cr, 0, y0, 0, y1, stops);
    cairo_fill_preserve(cr);
}

void strokeWith(cairo_t* cr, Colour colour, double width) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

}  // namespace artgen

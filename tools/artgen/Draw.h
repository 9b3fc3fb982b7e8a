#pragma once
// Small path and paint helpers shared by every picture.
#include <cairo.h>

#include <initializer_list>
#include <utility>

#include "Colour.h"

namespace artgen {

constexpr double PI = 3.14159265358979323846;

void setColour(cairo_t* cr, Colour colour);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A rectangle whose ends are half circles.
void pill(cairo_t* cr, double x, double y, double w, double h);
void circle(cairo_t* cr, double cx, double cy, double radius);
// Regular star with `points` tips, the first one straight up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

using Stops = std::initializer_list<std::pair<double, Colour>>;
// Sets a linear gradient from (x0, y0) to (x1, y1) as the source.
void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops);
// Sets a radial gradient around (cx, cy) out to `radius` as the source.
void radialSource(cairo_t* cr, double cx, double cy, double radius, Stops stops);

// Fills the current path with a top-to-bottom gradient over [y0, y1] (path kept).
void fillVertical(cairo_t* cr, double y0, double y1, Stops stops);
void strokeWith(cairo_t* cr, Colour colour, double width);  // path kept

}  // namespace artgen

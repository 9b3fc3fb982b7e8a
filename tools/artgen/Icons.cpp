/*
 * Draws the button icons as cairo paths. drawIcon moves the origin to the icon's centre, scales
 * the unit box up to the asked size and sets the colour, then hands over to the function for that
 * icon. Those functions draw under that scale, so their line weights and radii are fractions of
 * the icon's size, with y pointing down. Filling or stroking empties the path, and the steps rely
 * on this to start the next shape afresh.
 */
#include "Icons.h"

#include <cmath>

#include "Draw.h"

namespace artgen {
namespace {

// All icons are drawn in a unit box (-0.5..0.5) with lines of this weight.
constexpr double LINE = 0.11;

// Strokes the current path with round caps and joins, and empties it. The width is scaled like the
// path: 0.11 in an icon of size 72 gives a line of about 7.9 points.
void strokeLine(cairo_t* cr, double width = LINE) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The point (x, y) lies near the middle of the head, not at its tip: the tip is 0.55 of the length
// ahead, and the back edge about 0.46 behind. Callers have to allow for this when they place the
// head at the end of a line.
void arrowHead(cairo_t* cr, double x, double y, double angle, double length) {
    // A filled triangle pointing along `angle`.
    const double back = angle + PI;
    cairo_move_to(cr, x + std::cos(angle) * length * 0.55, y + std::sin(angle) * length * 0.55);
    cairo_line_to(cr, x + std::cos(back + 0.7) * length * 0.6, y + std::sin(back + 0.7) * length * 0.6);
    cairo_line_to(cr, x + std::cos(back - 0.7) * length * 0.6, y + std::sin(back - 0.7) * length * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void undo(cairo_t* cr) {
    // A hook: from the right, round the top and back to the left with an arrow.
    cairo_move_to(cr, 0.34, 0.32);
    cairo_curve_to(cr, 0.42, 0.0, 0.3, -0.22, 0.0, -0.22);
    cairo_line_to(cr, -0.2, -0.22);
    strokeLine(cr, 0.13);
    // The tip lands at -0.26 - 0.55 * 0.42 = -0.49, just inside the box. The head also covers the
    // round cap of the line that ends at -0.2.
    arrowHead(cr, -0.26, -0.22, PI, 0.42);
}

void refresh(cairo_t* cr) {
    // Most of a circle, clockwise, with the arrow at its end.
    const double start = -PI * 0.3, end = PI * 1.3;
    // With y down, growing angles run clockwise. The sweep goes from -54 to 234 degrees, which
    // leaves a gap of 72 degrees centred on the top.
    cairo_arc(cr, 0, 0, 0.3, start, end);
    strokeLine(cr, 0.11);
    // A quarter turn past the end angle is the direction of travel there; the extra 0.15 leans the
    // head a little further the way the circle bends.
    arrowHead(cr, 0.3 * std::cos(end), 0.3 * std::sin(end), end + PI / 2 + 0.15, 0.36);
}

// Box and cone are one polygon that stops at x = 0, so the right half stays free for the waves or
// the cross that sound() adds.
void speaker(cairo_t* cr) {
    cairo_move_to(cr, -0.42, -0.12);
    cairo_line_to(cr, -0.24, -0.12);
    cairo_line_to(cr, 0.0, -0.34);
    cairo_line_to(cr, 0.0, 0.34);
    cairo_line_to(cr, -0.24, 0.12);
    cairo_line_to(cr, -0.42, 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void sound(cairo_t* cr, bool on) {
    speaker(cr);
    if (on) {
        // Each wave is stroked by itself. In one path, cairo would join the end of the first arc
        // to the start of the second with a straight line.
        cairo_arc(cr, 0.02, 0, 0.17, -0.9, 0.9);
        strokeLine(cr, 0.08);
        cairo_arc(cr, 0.02, 0, 0.33, -0.95, 0.95);
        strokeLine(cr, 0.08);
    } else {
        cairo_move_to(cr, 0.14, -0.14);
        cairo_line_to(cr, 0.42, 0.14);
        cairo_move_to(cr, 0.42, -0.14);
        cairo_line_to(cr, 0.14, 0.14);
        strokeLine(cr, 0.09);
    }
}

void music(cairo_t* cr, bool on) {
    // Two beamed quavers.
    cairo_save(cr);
    // The stretch makes the round head an ellipse. A path keeps its shape once it is built, so the
    // scale can be undone before the fill and does not reach the stems.
    cairo_translate(cr, -0.24, 0.26);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 0.11, 0, 2 * PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.22, 0.18);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 0.11, 0, 2 * PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, -0.115, 0.26);
    cairo_line_to(cr, -0.115, -0.3);
    cairo_move_to(cr, 0.345, 0.18);
    cairo_line_to(cr, 0.345, -0.38);
    strokeLine(cr, 0.07);
    // The beam spans the outer edges of both stems: -0.115 - 0.035 = -0.15 on the left and 0.345 +
    // 0.035 = 0.38 on the right. Moving a stem or changing its weight means moving these corners
    // too.
    cairo_move_to(cr, -0.15, -0.3);
    cairo_line_to(cr, 0.38, -0.4);
    cairo_line_to(cr, 0.38, -0.26);
    cairo_line_to(cr, -0.15, -0.16);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (!on) {
        cairo_move_to(cr, -0.42, -0.42);
        cairo_line_to(cr, 0.42, 0.42);
        strokeLine(cr, 0.09);
    }
}

// Walks the rim in 32 points, four to a tooth and 11.25 degrees apart: the middle two of each four
// lie on the outer radius and the other two at the root. For i = 1 and 2 that puts a tooth's top
// between 5.6 and 16.9 degrees.
void gear(cairo_t* cr) {
    const int teeth = 8;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i - 0.5) * 2 * PI / (teeth * 4);
        const bool outer = (i % 4 == 1) || (i % 4 == 2);
        const double r = outer ? 0.45 : 0.34;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the rim, so cairo's default winding rule leaves it
    // empty. The new sub-path before it prevents a line from the rim to the circle.
    cairo_arc_negative(cr, 0, 0, 0.15, 2 * PI, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void share(cairo_t* cr) {
    const double pts[3][2] = {{0.26, -0.28}, {-0.26, 0}, {0.26, 0.28}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    strokeLine(cr, 0.07);
    // The discs go on after the lines and cover their ends and the bend.
    for (const auto& p : pts) {
        circle(cr, p[0], p[1], 0.13);
        cairo_fill(cr);
    }
}

void chevron(cairo_t* cr, bool left) {
    // The sign mirrors the x values, so the tip is at -0.2 for left and at 0.2 for right.
    const double s = left ? 1 : -1;
    cairo_move_to(cr, 0.12 * s, -0.32);
    cairo_line_to(cr, -0.2 * s, 0);
    cairo_line_to(cr, 0.12 * s, 0.32);
    strokeLine(cr, 0.15);
}

void check(cairo_t* cr) {
    cairo_move_to(cr, -0.32, 0.02);
    cairo_line_to(cr, -0.09, 0.26);
    cairo_line_to(cr, 0.34, -0.24);
    strokeLine(cr, 0.14);
}

void cross(cairo_t* cr) {
    cairo_move_to(cr, -0.26, -0.26);
    cairo_line_to(cr, 0.26, 0.26);
    cairo_move_to(cr, 0.26, -0.26);
    cairo_line_to(cr, -0.26, 0.26);
    // Both diagonals go into one stroke, so a translucent colour is not laid on twice where they
    // meet.
    strokeLine(cr, 0.14);
}

void help(cairo_t* cr) {
    cairo_move_to(cr, -0.17, -0.16);
    cairo_curve_to(cr, -0.17, -0.4, 0.2, -0.42, 0.2, -0.17);
    // The second curve brings the hook back to the centre line and ends at 0.14. With its cap the
    // stroke reaches 0.20, which leaves a small gap above the dot, whose top is at 0.255.
    cairo_curve_to(cr, 0.2, 0.0, 0.0, 0.0, 0.0, 0.14);
    strokeLine(cr, 0.12);
    circle(cr, 0.0, 0.33, 0.075);
    cairo_fill(cr);
}

void pause(cairo_t* cr) {
    roundedRect(cr, -0.27, -0.3, 0.18, 0.6, 0.05);
    roundedRect(cr, 0.09, -0.3, 0.18, 0.6, 0.05);
    cairo_fill(cr);
}

void menu(cairo_t* cr) {
    for (double y : {-0.22, 0.0, 0.22}) {
        cairo_move_to(cr, -0.3, y);
        cairo_line_to(cr, 0.3, y);
    }
    strokeLine(cr, 0.1);
}

void home(cairo_t* cr) {
    cairo_move_to(cr, -0.36, -0.02);
    cairo_line_to(cr, 0, -0.36);
    cairo_line_to(cr, 0.36, -0.02);
    strokeLine(cr, 0.1);
    // The walls are one outline that steps up between x = -0.07 and 0.07 to leave the doorway
    // open. Its sloping top lies under the lower half of the roof stroke, so no gap shows between
    // them.
    cairo_move_to(cr, -0.25, -0.08);
    cairo_line_to(cr, -0.25, 0.34);
    cairo_line_to(cr, -0.07, 0.34);
    cairo_line_to(cr, -0.07, 0.12);
    cairo_line_to(cr, 0.07, 0.12);
    cairo_line_to(cr, 0.07, 0.34);
    cairo_line_to(cr, 0.25, 0.34);
    cairo_line_to(cr, 0.25, -0.08);
    cairo_line_to(cr, 0, -0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void play(cairo_t* cr) {
    cairo_move_to(cr, -0.2, -0.3);
    cairo_line_to(cr, 0.32, 0);
    cairo_line_to(cr, -0.2, 0.3);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.08);
    // The path has to survive the stroke for the fill that follows, which is why strokeLine is not
    // used here. The stroke rounds the corners and adds 0.04 all round.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void plus(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.3);
    cairo_line_to(cr, 0, 0.3);
    cairo_move_to(cr, -0.3, 0);
    cairo_line_to(cr, 0.3, 0);
    strokeLine(cr, 0.15);
}

// The left half repeats the right half's control points in reverse with x negated; a change on one
// side needs the same change on the other.
void shield(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.4);
    cairo_curve_to(cr, 0.14, -0.3, 0.26, -0.28, 0.34, -0.28);
    cairo_curve_to(cr, 0.34, 0.08, 0.22, 0.3, 0, 0.42);
    cairo_curve_to(cr, -0.22, 0.3, -0.34, 0.08, -0.34, -0.28);
    cairo_curve_to(cr, -0.26, -0.28, -0.14, -0.3, 0, -0.4);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void exitDoor(cairo_t* cr) {
    cairo_move_to(cr, 0.05, -0.34);
    cairo_line_to(cr, -0.32, -0.34);
    cairo_line_to(cr, -0.32, 0.34);
    cairo_line_to(cr, 0.05, 0.34);
    strokeLine(cr, 0.09);
    cairo_move_to(cr, -0.08, 0);
    cairo_line_to(cr, 0.28, 0);
    strokeLine(cr, 0.1);
    arrowHead(cr, 0.32, 0, 0, 0.3);
}

void trophy(cairo_t* cr) {
    cairo_move_to(cr, -0.26, -0.36);
    cairo_line_to(cr, 0.26, -0.36);
    cairo_curve_to(cr, 0.26, 0.0, 0.12, 0.1, 0.0, 0.1);
    cairo_curve_to(cr, -0.12, 0.1, -0.26, 0.0, -0.26, -0.36);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, -0.26, -0.2, 0.12, PI / 2, 3 * PI / 2);
    // Without a new sub-path a line would run across the cup from the top of the left handle to
    // the bottom of the right one. The right arc runs in the negative direction to bulge outwards.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0.26, -0.2, 0.12, PI / 2, -PI / 2);
    strokeLine(cr, 0.06);
    cairo_rectangle(cr, -0.05, 0.08, 0.1, 0.18);
    cairo_rectangle(cr, -0.2, 0.26, 0.4, 0.1);
    cairo_fill(cr);
}

void lock(cairo_t* cr) {
    roundedRect(cr, -0.28, -0.05, 0.56, 0.42, 0.06);
    cairo_fill(cr);
    // The arc goes over the top from left to right, so the right leg continues it and the left leg
    // needs its own move. Both legs end on the body's top edge at -0.05.
    cairo_arc(cr, 0, -0.1, 0.17, PI, 2 * PI);
    cairo_line_to(cr, 0.17, -0.05);
    cairo_move_to(cr, -0.17, -0.05);
    cairo_line_to(cr, -0.17, -0.1);
    strokeLine(cr, 0.08);
}

void cards(cairo_t* cr, Colour colour) {
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, 0.3);
        // The three cards turn about a shared point below them, by -0.38, 0 and 0.38 radians,
        // about 22 degrees apart. Later cards cover earlier ones, and the dark outline keeps them
        // apart though they share one colour.
        cairo_rotate(cr, (i - 1) * 0.38);
        roundedRect(cr, -0.2, -0.72, 0.4, 0.58, 0.06);
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, 0.035);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Colour colour) {
    cairo_save(cr);
    // cairo_save does not cover the path, so one left by the caller would otherwise become part of
    // the icon.
    cairo_new_path(cr);
    // Moving before scaling keeps cx and cy in the caller's units.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    setColour(cr, colour);
    switch (icon) {
        case Icon::Undo: undo(cr); break;
        case Icon::Pause: pause(cr); break;
        case Icon::Help: help(cr); break;
        case Icon::Sound: sound(cr, true); break;
        case Icon::SoundOff: sound(cr, false); break;
        case Icon::Music: music(cr, true); break;
        case Icon::MusicOff: music(cr, false); break;
        case Icon::Settings: gear(cr); break;
        case Icon::Share: share(cr); break;
        case Icon::Left: chevron(cr, true); break;
        case Icon::Right: chevron(cr, false); break;
        case Icon::Check: check(cr); break;
        case Icon::Cross: cross(cr); break;
        case Icon::Refresh: refresh(cr); break;
        case Icon::Menu: menu(cr); break;
        case Icon::Home: home(cr); break;
        case Icon::Play: play(cr); break;
        case Icon::Plus: plus(cr); break;
        case Icon::Shield: shield(cr); break;
        case Icon::Exit: exitDoor(cr); break;
        case Icon::Trophy: trophy(cr); break;
        case Icon::Lock: lock(cr); break;
        case Icon::Cards: cards(cr, colour); break;
    }
    cairo_restore(cr);
}

}  // namespace artgen

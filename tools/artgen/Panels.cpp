/*
 * Paints a framed board in layers from back to front, and sets lines of text over a canvas. A
 * smaller board covers the middle of a gold shape, so the rim left showing reads as the frame. The
 * ribbon comes last because it lies over the board and its edge lines. The two functions share
 * only the canvas, so the board must be drawn before the text or it would cover it.
 */
#include "Panels.h"

#include <sstream>

#include "Draw.h"
#include "Text.h"

namespace artgen {

void drawPanel(Canvas& canvas, const PanelStyle& s) {
    cairo_t* cr = canvas.cr();
    const double x = s.inset, y = s.inset, w = canvas.width() - 2 * s.inset, h = canvas.height() - 2 * s.inset;
    // Offset and softness grow with the inset so the shadow keeps to the margin: an inset of 20
    // gives 7 and 12.
    canvas.shadow([&](cairo_t* p) { roundedRect(p, x, y, w, h, s.radius); }, 0, s.inset * 0.35, s.inset * 0.6,
                  rgb(0x000000, 0.55));
    // Gold frame.
    cairo_new_path(cr);
    roundedRect(cr, x, y, w, h, s.radius);
    linearSource(cr, x, y, x + w * 0.3, y + h,
                 {{0, rgb(0xFFE7A0)}, {0.35, rgb(0xD9A23A)}, {0.7, rgb(0xF4CF6E)}, {1, rgb(0xA8741C)}});
    cairo_fill(cr);
    const double border = 7;
    // The inner radius shrinks with the border to keep the corners nearly parallel: 30 becomes
    // 24.4.
    const double ix = x + border, iy = y + border, iw = w - 2 * border, ih = h - 2 * border, ir = s.radius - border * 0.8;
    cairo_new_path(cr);
    roundedRect(cr, ix, iy, iw, ih, ir);
    if (s.light)
        fillVertical(cr, iy, iy + ih, {{0, rgb(0xFFFBF0)}, {1, rgb(0xF1E6CC)}});
    else
        fillVertical(cr, iy, iy + ih, {{0, rgb(0x238052)}, {0.6, rgb(0x17603C)}, {1, rgb(0x0E4429)}});
    // Inner edge: a dark line and a thin light one, for depth.
    cairo_new_path(cr);
    roundedRect(cr, ix + 1, iy + 1, iw - 2, ih - 2, ir - 1);
    setColour(cr, rgb(0x000000, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, ix + 8, iy + 8, iw - 16, ih - 16, ir - 6);
    setColour(cr, s.light ? rgb(0xC9A24A, 0.6) : rgb(0xFFE7A0, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    if (s.bandHeight > 0) {
        // Title ribbon across the top of the board.
        const double bw = iw * 0.62, bx = x + (w - bw) / 2, by = iy + 10, bh = s.bandHeight;
        canvas.shadow([&](cairo_t* p) { roundedRect(p, bx, by, bw, bh, bh / 2); }, 0, 3, 5, rgb(0x000000, 0.45));
        cairo_new_path(cr);
        roundedRect(cr, bx, by, bw, bh, bh / 2);
        fillVertical(cr, by, by + bh, {{0, rgb(0xD8343F)}, {1, rgb(0x8E1420)}});
        strokeWith(cr, rgb(0xFFE08A), 2.2);
        cairo_new_path(cr);
        roundedRect(cr, bx + 6, by + 4, bw - 12, bh * 0.42, bh * 0.3);
        setColour(cr, rgb(0xFFFFFF, 0.14));
        cairo_fill(cr);
        if (!s.title.empty()) {
            TextStyle t;
            t.size = s.titleSize;
            t.fill = rgb(0xFFF3C4);
            t.outline = 1.5;
            t.outlineColour = rgb(0x5E0A12);
            t.shadowOffset = 2.5;
            drawTextCentred(cr, s.title, x + w / 2, by + bh / 2, t, bw - 50);
        }
    }
}

void drawBodyLines(Canvas& canvas, const std::string& text, double top, double size, double lineGap) {
    std::istringstream lines(text);
    TextStyle style;
    style.size = size;
    style.shadowOffset = size * 0.06;
    style.shadowColour = rgb(0x000000, 0.5);
    double y = top;
    // An empty line still advances y, so a blank line in the text leaves a gap; empty text draws
    // nothing.
    for (std::string line; std::getline(lines, line); y += lineGap)
        drawTextCentred(canvas.cr(), line, canvas.width() / 2, y, style, canvas.width() * 0.8);
}

}  // namespace artgen

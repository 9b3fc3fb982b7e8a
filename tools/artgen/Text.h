#pragma once
// Text from Debian's DejaVu fonts through FreeType. Every worker thread draws
// with its own FreeType faces (a face must not be shared between threads).
#include <cairo.h>

#include <string>

#include "Colour.h"

namespace artgen {

enum class Font { Sans, SansBold, Serif, SerifBold, MonoBold };
constexpr int FONT_COUNT = 5;

// The font file of a face, for the font copied into the resources.
std::string fontPath(Font font);

// Loads the faces for `workers` threads; false (with a reason) when a font file
// is missing. Call once before any drawing, and closeFonts() after the last.
bool openFonts(int workers, std::string* error);
void closeFonts();
// The calling thread draws with the faces of worker `index` from now on.
void useWorkerFonts(int index);

// Selects the face and size (in points of the current user space) on `cr`,
// with hinting off so that the output does not depend on the pixel grid.
// `widthScale` below 1 condenses the letters.
void setFont(cairo_t* cr, Font font, double size, double widthScale = 1.0);

enum class Align { Left, Centre, Right };

double textWidth(cairo_t* cr, const std::string& text);
// The ink box of the text as drawn from (0, 0): x, y (negative above the baseline), w, h.
cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text);

// Adds the text outline to the path with its baseline at `baseline`.
void textPath(cairo_t* cr, const std::string& text, double x, double baseline, Align align);
// Adds the text outline centred on (cx, cy): across by its ink, down by the capital height.
void textPathCentred(cairo_t* cr, const std::string& text, double cx, double cy);

// Shrinks the font size until the text fits `maxWidth`; returns the size used.
double fitFont(cairo_t* cr, Font font, double size, const std::string& text, double maxWidth,
               double widthScale = 1.0);

// Text in a colour with an optional darker outline and drop shadow: the
// standard label look of buttons and titles.
struct TextStyle {
    Font font = Font::SansBold;
    double size = 20;
    Colour fill = rgb(0xFFFFFF);
    double outline = 0;  // stroke width in points, 0 for none
    Colour outlineColour = rgb(0x000000, 0.6);
    double shadowOffset = 0;
    Colour shadowColour = rgb(0x000000, 0.35);
    double widthScale = 1.0;
};
// Draws the text centred on (cx, cy) as textPathCentred does, shrunk to fit `maxWidth` (0: no limit).
void drawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style,
                     double maxWidth = 0);
// Draws the text on a baseline, aligned to x.
void drawText(cairo_t* cr, const std::string& text, double x, double baseline, Align align, const TextStyle& style);

}  // namespace artgen

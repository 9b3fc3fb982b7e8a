/*
 * Draws text as cairo paths, using a separate set of FreeType-backed faces for each worker.
 * openFonts fills the sets, useWorkerFonts picks one for the calling thread, and setFont takes its
 * face from that set. The measuring and path functions use whatever font is on the context, so
 * setFont or fitFont must run first; drawText and drawTextCentred do this themselves. closeFonts
 * comes after all drawing has ended.
 */
#include "Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <vector>

#include "Canvas.h"
#include "Draw.h"

namespace artgen {
namespace {

// The order must match the Font enum, because fontPath uses its value as an index.
const char* const FONT_FILES[FONT_COUNT] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
                                            "DejaVuSerif-Bold.ttf", "DejaVuSansMono-Bold.ttf"};

struct WorkerFaces {
    // Starts as null pointers, so closeFonts can skip slots that a failed openFonts never filled.
    std::array<cairo_font_face_t*, FONT_COUNT> faces{};
};

FT_Library library = nullptr;
std::vector<WorkerFaces> workers;
// A thread that never calls useWorkerFonts uses set 0, so two such threads would share faces.
thread_local int currentWorker = 0;
// Only the address matters; cairo uses it to identify the attached data.
const cairo_user_data_key_t FACE_KEY{};

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_options_t* unhintedOptions() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Unhinted metrics keep advances from being rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    return options;
}

}  // namespace

std::string fontPath(Font font) { return std::string(ARTGEN_FONT_DIR) + "/" + FONT_FILES[static_cast<int>(font)]; }

// `error` must not be null. Faces loaded before a failure stay in `workers` until closeFonts
// releases them.
bool openFonts(int count, std::string* error) {
    if (FT_Init_FreeType(&library) != 0) {
        *error = "FreeType did not start";
        return false;
    }
    workers.resize(static_cast<std::size_t>(count));
    for (auto& worker : workers) {
        for (int f = 0; f < FONT_COUNT; ++f) {
            const std::string path = fontPath(static_cast<Font>(f));
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
                *error = "cannot open the font " + path;
                return false;
            }
            cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
            // The FreeType face lives as long as cairo keeps the font face.
            cairo_font_face_set_user_data(cf, &FACE_KEY, face, doneFace);
            worker.faces[static_cast<std::size_t>(f)] = cf;
        }
    }
    return true;
}

// cairo's reset requires that no cairo objects are still in use, so contexts and surfaces must be
// gone before this call.
void closeFonts() {
    for (auto& worker : workers)
        for (cairo_font_face_t* face : worker.faces)
            if (face) cairo_font_face_destroy(face);
    workers.clear();
    // Cairo's caches hold the last font faces; emptying them frees the FreeType
    // faces before the library goes.
    cairo_debug_reset_static_data();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

void useWorkerFonts(int index) { currentWorker = index; }

void setFont(cairo_t* cr, Font font, double size, double widthScale) {
    // The index is not checked: openFonts must have made a set for this worker.
    cairo_set_font_face(cr, workers[static_cast<std::size_t>(currentWorker)].faces[static_cast<std::size_t>(font)]);
    cairo_matrix_t matrix;
    // Only the horizontal scale is condensed: size 20 with 0.8 gives 16 across and 20 down.
    cairo_matrix_init_scale(&matrix, size * widthScale, size);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = unhintedOptions();
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    // The advance includes side bearings and trailing spaces, unlike the ink width from
    // inkExtents.
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e;
}

void textPath(cairo_t* cr, const std::string& text, double x, double baseline, Align align) {
    const double w = textWidth(cr, text);
    const double start = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
    cairo_move_to(cr, start, baseline);
    cairo_text_path(cr, text.c_str());
}

void textPathCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    // Centred across by the ink, and down by the capital height, so that words
    // with and without descenders sit at the same height.
    const cairo_text_extents_t e = inkExtents(cr, text);
    // y_bearing is negative above the baseline, hence the sign. With capitals 14 high and cy = 50,
    // the baseline falls at 57.
    const double capHeight = -inkExtents(cr, "H").y_bearing;
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy + capHeight / 2);
    cairo_text_path(cr, text.c_str());
}

double fitFont(cairo_t* cr, Font font, double size, const std::string& text, double maxWidth, double widthScale) {
    setFont(cr, font, size, widthScale);
    // Even without a limit, the font has already been set on `cr`.
    if (maxWidth <= 0) return size;
    const double w = inkExtents(cr, text).width;
    if (w > maxWidth && w > 0) {
        // Without hinting the width grows in proportion to the size, so one step is enough: size
        // 20 at width 150 with a limit of 100 becomes 13.3. Text that already fits is never
        // enlarged.
        size *= maxWidth / w;
        setFont(cr, font, size, widthScale);
    }
    return size;
}

namespace {
// `path` is called once for the shadow and once for the text, so it must give the same outline
// each time.
void paintTextPath(cairo_t* cr, const TextStyle& style, const PathBuilder& path) {
    cairo_new_path(cr);
    if (style.shadowOffset > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, style.shadowOffset);
        cairo_new_path(cr);
        path(cr);
        setColour(cr, style.shadowColour);
        if (style.outline > 0) {
            // The shadow gets the same stroke as the text, so it matches the outlined letters.
            cairo_set_line_width(cr, style.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path(cr);
    if (style.outline > 0) {
        setColour(cr, style.outlineColour);
        // The stroke is centred on the letter's edge and the fill then covers its inner half, so
        // doubling leaves `outline` visible outside.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
}
}  // namespace

void drawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style,
                     double maxWidth) {
    // The returned size is not needed, as fitFont leaves the font set. The limit covers the
    // letters only, not the outline around them.
    fitFont(cr, style.font, style.size, text, maxWidth, style.widthScale);
    paintTextPath(cr, style, [&](cairo_t* c) { textPathCentred(c, text, cx, cy); });
}

void drawText(cairo_t* cr, const std::string& text, double x, double baseline, Align align, const TextStyle& style) {
    setFont(cr, style.font, style.size, style.widthScale);
    paintTextPath(cr, style, [&](cairo_t* c) { textPath(c, text, x, baseline, align); });
}

}  // namespace artgen

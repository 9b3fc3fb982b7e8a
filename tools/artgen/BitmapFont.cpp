// The bitmap font "fonts/fnt.fnt" (BMFont text format) and its page picture,
// and the TrueType font the labels ask for as "fonts/advertregular.ttf".
//
// Glyphs are DejaVu Sans Bold at a 36 point em, drawn at 3x into one page in
// gold with a dark outline; the metrics in the .fnt are in page pixels.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArtSet.h"
#include "Draw.h"
#include "ImageWriters.h"
#include "Text.h"

namespace artgen {
namespace {

constexpr double DENSITY = 3.0;
constexpr double EM_PIXELS = 36 * DENSITY;
constexpr int PAGE_WIDTH = 1023;  // a whole number of points at 3x
constexpr int PAD = 7;  // room for the outline and the shadow round each glyph
constexpr double OUTLINE = 3.0;
constexpr double SHADOW = 3.0;
const char* const PAGE_NAME = "fnt_0.png";

struct Glyph {
    int code = 0;
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    double inkX = 0, inkY = 0;  // where the pen goes inside the cell
};

bool writeBitmapFont(const std::string& fntPath, std::string* error) {
    // Measure on a scratch surface in pixel units.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
    cairo_t* m = cairo_create(scratch);
    setFont(m, Font::SansBold, EM_PIXELS);
    cairo_font_extents_t fe;
    cairo_font_extents(m, &fe);
    const int base = static_cast<int>(std::ceil(fe.ascent));
    const int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent));

    std::vector<Glyph> glyphs;
    int penX = 1, penY = 1, rowHeight = 0;
    for (int code = 32; code < 127; ++code) {
        const std::string text(1, static_cast<char>(code));
        cairo_text_extents_t e;
        cairo_text_extents(m, text.c_str(), &e);
        Glyph g;
        g.code = code;
        g.xadvance = static_cast<int>(std::lround(e.x_advance));
        if (code != ' ') {
            const int left = static_cast<int>(std::floor(e.x_bearing)), top = static_cast<int>(std::floor(e.y_bearing));
            const int right = static_cast<int>(std::ceil(e.x_bearing + e.width));
            const int bottom = static_cast<int>(std::ceil(e.y_bearing + e.height));
            g.width = right - left + 2 * PAD;
            g.height = bottom - top + 2 * PAD + static_cast<int>(SHADOW);
            g.xoffset = left - PAD;
            g.yoffset = base + top - PAD;
            g.inkX = PAD - left;
            g.inkY = PAD - top;
            if (penX + g.width + 1 > PAGE_WIDTH) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            g.x = penX;
            g.y = penY;
            penX += g.width + 1;
            rowHeight = std::max(rowHeight, g.height);
        }
        glyphs.push_back(g);
    }
    cairo_destroy(m);
    cairo_surface_destroy(scratch);
    // A page height that is whole in points at 3x.
    int pageHeight = penY + rowHeight + 1;
    pageHeight += (3 - pageHeight % 3) % 3;

    Canvas page(PAGE_WIDTH / DENSITY, pageHeight / DENSITY, DENSITY);
    cairo_t* cr = page.cr();
    cairo_identity_matrix(cr);  // draw in page pixels
    setFont(cr, Font::SansBold, EM_PIXELS);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        const std::string text(1, static_cast<char>(g.code));
        const double x = g.x + g.inkX, y = g.y + g.inkY;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + SHADOW);
        cairo_text_path(cr, text.c_str());
        setColour(cr, rgb(0x000000, 0.45));
        cairo_set_line_width(cr, OUTLINE * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        setColour(cr, rgb(0x5A3400));
        cairo_set_line_width(cr, OUTLINE * 2);
        cairo_stroke_preserve(cr);
        linearSource(cr, 0, g.y + PAD, 0, g.y + g.height - PAD,
                     {{0, rgb(0xFFF6C8)}, {0.45, rgb(0xFFD54A)}, {1, rgb(0xE08A00)}});
        cairo_fill(cr);
    }
    const std::string dir = std::filesystem::path(fntPath).parent_path().string();
    if (!writePng(dir + "/" + PAGE_NAME, page.surface(), DENSITY, error)) return false;

    std::ostringstream fnt;
    fnt << "info face=\"DejaVu Sans Bold\" size=" << static_cast<int>(EM_PIXELS)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline="
        << static_cast<int>(OUTLINE) << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << PAGE_WIDTH << " scaleH=" << pageHeight
        << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << PAGE_NAME << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        fnt << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=0 chnl=15\n";
    std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
    out << fnt.str();
    if (!out) {
        *error = "cannot write " + fntPath;
        return false;
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) *error = "cannot copy " + from + ": " + ec.message();
    return !ec;
}

}  // namespace

void addFontFiles(ArtSet& set) {
    set.file("fonts/fnt.fnt", writeBitmapFont, {std::string("fonts/") + PAGE_NAME});
    // Labels in the advert font get Debian's DejaVu Sans under the name the game asks for.
    set.file("fonts/advertregular.ttf",
             [](const std::string& path, std::string* error) { return copyFile(fontPath(Font::Sans), path, error); });
}

}  // namespace artgen

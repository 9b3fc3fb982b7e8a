/*
 * Puts the pictures listed in a manifest onto one PNG sheet, each with its name below.
 * writeContactSheet loads the pictures that match, works out all places first because the sheet's
 * height must be known before its Canvas exists, then draws and labels them. pngDensity supplies
 * the factor that turns pixel sizes into content sizes. With no manifest or no usable picture it
 * returns false and sets *error, so error must not be null.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Canvas.h"
#include "Draw.h"
#include "ImageWriters.h"
#include "Text.h"

namespace artgen {
namespace {

// Holds image without a destructor of its own; the drawing loop releases it after painting.
struct Entry {
    std::string name;
    cairo_surface_t* image;
    double width, height;  // content size
};

// The density of a PNG as the game reads it, from its pHYs chunk.
double pngDensity(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = data.find("pHYs");
    // Needs the 4 type bytes and 9 data bytes; a file without the chunk, or cut short in it,
    // counts as density 1.
    if (at == std::string::npos || at + 13 > data.size()) return 1;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[at + 4 + i]); };
    const double ppm = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    // 2834.6 pixels per metre is 72 per inch, taken as density 1; a stored 5669 gives about 2.
    return ppm > 0 ? ppm / 2834.6 : 1;
}

}  // namespace

bool writeContactSheet(const std::string& resourceDir, const std::string& out, const std::vector<std::string>& filters,
                       double zoom, std::string* error) {
    std::ifstream manifest(resourceDir + "/manifest.txt");
    if (!manifest) {
        *error = "no manifest in " + resourceDir;
        return false;
    }
    std::vector<Entry> entries;
    for (std::string line; std::getline(manifest, line);) {
        // The size test comes first, since line.size() - 4 would wrap round on a shorter line.
        if (line.size() < 4 || line.compare(line.size() - 4, 4, ".png") != 0) continue;
        const bool wanted = filters.empty() || std::any_of(filters.begin(), filters.end(), [&](const std::string& f) {
                                return line.find(f) != std::string::npos;
                            });
        if (!wanted) continue;
        const std::string path = resourceDir + "/" + line;
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            // On failure Cairo returns an error surface, not null, and the picture is left out of
            // the sheet.
            cairo_surface_destroy(image);
            continue;
        }
        const double density = pngDensity(path);
        entries.push_back({line, image, cairo_image_surface_get_width(image) / density,
                           cairo_image_surface_get_height(image) / density});
    }
    if (entries.empty()) {
        *error = "no pictures match";
        return false;
    }

    // Shelf layout at content size, at most 1800 points wide.
    const double sheetWidth = 1800 / zoom, gap = 14, label = 16;
    double x = gap, y = gap, shelf = 0;
    std::vector<std::pair<double, double>> places;
    for (const auto& e : entries) {
        const double w = std::max(e.width, 90.0);
        // Testing x > gap keeps an empty shelf from wrapping, so an overwide picture still gets a
        // place. At zoom 1 with pictures 300 wide, x runs 14, 328, 642, 956, 1270; the sixth would
        // need 1898 and wraps.
        if (x + w + gap > sheetWidth && x > gap) {
            x = gap;
            y += shelf + label + gap;
            shelf = 0;
        }
        places.emplace_back(x, y);
        x += w + gap;
        shelf = std::max(shelf, e.height);
    }
    const double sheetHeight = y + shelf + label + gap;

    // The zoom serves as the density, so 1800 / zoom content points come out 1800 pixels wide.
    Canvas sheet(sheetWidth, sheetHeight, zoom);
    cairo_t* cr = sheet.cr();
    setColour(cr, rgb(0x3A3F44));
    cairo_paint(cr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const auto [px, py] = places[i];
        // Checkerboard under the picture.
        for (double cy = 0; cy < e.height; cy += 8)
            for (double cx = 0; cx < e.width; cx += 8) {
                const bool dark = (static_cast<int>(cx / 8) + static_cast<int>(cy / 8)) % 2 == 0;
                setColour(cr, dark ? rgb(0x8A8A8A) : rgb(0xB0B0B0));
                cairo_rectangle(cr, px + cx, py + cy, std::min(8.0, e.width - cx), std::min(8.0, e.height - cy));
                cairo_fill(cr);
            }
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, e.width / cairo_image_surface_get_width(e.image), e.height / cairo_image_surface_get_height(e.image));
        cairo_set_source_surface(cr, e.image, 0, 0);
        // The filter belongs to the current source pattern, so it has to be set after
        // cairo_set_source_surface.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle style;
        style.font = Font::Sans;
        style.size = 10;
        // Without a slash find gives npos, and npos + 1 is 0, so the whole name is shown.
        drawText(cr, e.name.substr(e.name.find('/') + 1), px, py + e.height + 12, Align::Left, style);
        cairo_surface_destroy(e.image);
    }
    return writePng(out, sheet.surface(), 1.0, error);
}

}  // namespace artgen

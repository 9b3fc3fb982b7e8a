/*
 * Converts a surface to RGB24 and writes it to a file through libpng. writePng owns the converted
 * surface, the row pointers and the FILE, and releases them whatever writeRows returns. Once the
 * file has been created, a failure removes it again, and the reason goes to `error` if the caller
 * gave one.
 */
#include "engine/platform/sdl/PngWriter.h"

#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace eng {
namespace {

// libpng reports errors by longjmp; this part holds no C++ objects that need unwinding.
bool writeRows(FILE* file, int width, int height, unsigned char** rows, png_uint_32 pixelsPerMetre,
               const char** reason) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        *reason = "out of memory";
        return false;
    }
    // setjmp gives 0 on the direct call and non-zero when a libpng call below fails and jumps back
    // here. `png` and `info` are set before it and unchanged while writing, so they can still be
    // destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *reason = "libpng failed to write";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Zero leaves the chunk out. Density 1 arrives as 2835, density 2 as 5669.
    if (pixelsPerMetre > 0) png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string* error, float density) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!surface || surface->w <= 0 || surface->h <= 0) return fail("nothing to write");
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return fail(SDL_GetError());
    std::vector<unsigned char*> rows(static_cast<std::size_t>(rgb->h));
    // Rows are stepped by pitch, not width * 3, as SDL may pad them.
    for (int y = 0; y < rgb->h; ++y)
        rows[static_cast<std::size_t>(y)] = static_cast<unsigned char*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        SDL_FreeSurface(rgb);
        return fail("cannot create \"" + path + "\"");
    }
    const char* reason = nullptr;
    // 72 dots per inch is 1x: 72 / 0.0254 pixels per metre.
    const auto pixelsPerMetre = density > 0 ? static_cast<png_uint_32>(std::lround(density * 72 / 0.0254)) : 0u;
    bool written = writeRows(file, rgb->w, rgb->h, rows.data(), pixelsPerMetre, &reason);
    SDL_FreeSurface(rgb);
    // fclose flushes the last buffered bytes, so a full disk may show only now. It stands first in
    // the condition so that the file is closed even when writeRows failed, whose reason is then
    // kept.
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = "the disk did not take the file";
    }
    if (!written) {
        std::remove(path.c_str());
        return fail(std::string(reason) + " (\"" + path + "\")");
    }
    return true;
}

}  // namespace eng

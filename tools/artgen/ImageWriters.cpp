/*
 * Saves a cairo image surface as PNG or JPEG with its density in the header. Both writers first
 * turn the whole surface into straight RGBA bytes in memory, then open the file and pass the rows
 * to the library; PNG keeps the alpha and JPEG drops it. A file that cannot be opened gives false
 * and a message in *error, which therefore must not be null. The File handle closes the stream on
 * each return.
 */
#include "ImageWriters.h"

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace artgen {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Cairo keeps premultiplied native-endian ARGB; files want straight RGBA bytes.
std::vector<unsigned char> straightRgba(cairo_surface_t* surface) {
    // Drawing that cairo still holds back must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes and may exceed w * 4, so each source row is found through it,
        // while the output is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        unsigned char* o = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            // Reading whole 32-bit words lets the same shifts work on either byte order.
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Zero alpha would divide by zero and has no colour to recover; full alpha needs no
            // change. Otherwise a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A component larger than its alpha would overflow the byte: 11 at alpha 10 works out
            // as 281 and is held at 255.
            o[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            o[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            o[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            o[3] = static_cast<unsigned char>(a);
        }
    }
    return out;
}

}  // namespace

// The density times 72 is dots per inch, and an inch is 0.0254 metres: 1x gives 2835 and 2x gives
// 5669.
std::uint32_t pixelsPerMetre(double density) {
    return static_cast<std::uint32_t>(std::lround(density * 72.0 / 0.0254));
}

bool writePng(const std::string& path, cairo_surface_t* surface, double density, std::string* error) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    std::vector<unsigned char> pixels = straightRgba(surface);

    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A failed png leaves info null as well, so this one test covers both steps.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "libpng did not start";
        return false;
    }
    // The rows point into pixels without copying, so that buffer must stay unchanged until the
    // image is written.
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    // With no error handler given, libpng reports a failure by jumping back here, so this has to
    // come before the calls that write. The vectors and the file already exist by then and are
    // released by the return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::uint32_t ppm = pixelsPerMetre(density);
    // This must precede png_write_info, which writes the header chunks.
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Alpha is dropped, not blended with a background, so a half transparent pixel is written in its
// full straight colour.
bool writeJpeg(const std::string& path, cairo_surface_t* surface, double density, int quality, std::string* error) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    std::vector<unsigned char> rgba = straightRgba(surface);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * 3);

    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before the compressor is created, since creating it can
    // already report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they reset the options below,
    // so the order matters.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Works out Huffman tables for this picture, for a smaller file at the cost of an extra pass.
    cinfo.optimize_coding = TRUE;
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;  // dots per inch
    const auto dpi = static_cast<UINT16>(std::lround(density * 72.0));
    cinfo.X_density = dpi;
    cinfo.Y_density = dpi;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop needs no counter, and one
    // RGB row serves as the buffer for all lines.
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned char* src = rgba.data() + static_cast<std::size_t>(cinfo.next_scanline) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            rgb[static_cast<std::size_t>(x) * 3 + 0] = src[x * 4 + 0];
            rgb[static_cast<std::size_t>(x) * 3 + 1] = src[x * 4 + 1];
            rgb[static_cast<std::size_t>(x) * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::ferror(file.get())) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace artgen

// Reads a picture's pixel size and density from its header, without decoding
// it. Every length in the file is checked against what is left, so a truncated
// or garbage file gives nullopt rather than a crash or a wild read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/render/Texture.h"

namespace eng {
namespace {

// 72 dots per inch is 1x; one inch is 0.0254 m, so 72 dpi = 2834.6 pixels per metre.
constexpr double PIXELS_PER_METRE_AT_1X = 2834.6;
constexpr double DPI_AT_1X = 72.0;
constexpr double CM_PER_INCH = 2.54;

float roundedDensity(double density) {
    if (!(density > 0) || !std::isfinite(density)) return 1;
    double rounded = std::round(density * 100.0) / 100.0;
    return rounded > 0 ? static_cast<float>(rounded) : 1.0f;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readExactly(std::FILE* f, unsigned char* out, std::size_t n) { return std::fread(out, 1, n, f) == n; }

bool skip(std::FILE* f, long n) { return n >= 0 && std::fseek(f, n, SEEK_CUR) == 0; }

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t bigEndian16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

bool plausibleSize(uint32_t width, uint32_t height) {
    constexpr uint32_t LARGEST = 1u << 16;
    return width > 0 && height > 0 && width <= LARGEST && height <= LARGEST;
}

// After the 8-byte signature: IHDR first, then chunks up to the image data;
// pHYs comes before the first IDAT.
std::optional<ImageInfo> readPng(std::FILE* f) {
    unsigned char header[8];
    if (!readExactly(f, header, 8)) return std::nullopt;
    const uint32_t ihdrLength = bigEndian32(header);
    if (std::memcmp(header + 4, "IHDR", 4) != 0 || ihdrLength != 13) return std::nullopt;
    unsigned char ihdr[13];
    if (!readExactly(f, ihdr, sizeof ihdr) || !skip(f, 4)) return std::nullopt;
    ImageInfo info;
    const uint32_t width = bigEndian32(ihdr), height = bigEndian32(ihdr + 4);
    if (!plausibleSize(width, height)) return std::nullopt;
    info.pixelWidth = static_cast<int>(width);
    info.pixelHeight = static_cast<int>(height);

    // The size counts only for a file whose image data begins: a file cut off
    // before it is no picture.
    for (;;) {
        unsigned char chunk[8];
        if (!readExactly(f, chunk, 8)) return std::nullopt;
        const uint32_t length = bigEndian32(chunk);
        if (length > 0x7FFFFFFFu || std::memcmp(chunk + 4, "IEND", 4) == 0) return std::nullopt;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) return info;
        if (std::memcmp(chunk + 4, "pHYs", 4) == 0 && length == 9) {
            unsigned char phys[9];
            if (!readExactly(f, phys, sizeof phys) || !skip(f, 4)) return std::nullopt;
            const bool unitIsMetre = phys[8] == 1;
            if (unitIsMetre) info.density = roundedDensity(bigEndian32(phys) / PIXELS_PER_METRE_AT_1X);
            continue;
        }
        if (!skip(f, static_cast<long>(length) + 4)) return std::nullopt;
    }
}

bool isStartOfFrame(unsigned char marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandalone(unsigned char marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

float jfifDensity(const unsigned char* app0, std::size_t length) {
    // "JFIF\0", version (2), units (1), x density (2), y density (2)
    if (length < 12 || std::memcmp(app0, "JFIF\0", 5) != 0) return 1;
    const unsigned units = app0[7];
    const uint16_t xDensity = bigEndian16(app0 + 8);
    if (units == 1) return roundedDensity(xDensity / DPI_AT_1X);
    if (units == 2) return roundedDensity(xDensity * CM_PER_INCH / DPI_AT_1X);
    return 1;
}

// After SOI: marker segments until a start of frame, which holds the size.
std::optional<ImageInfo> readJpeg(std::FILE* f) {
    float density = 1;
    for (;;) {
        int c = std::fgetc(f);
        if (c != 0xFF) return std::nullopt;
        while (c == 0xFF) c = std::fgetc(f);  // fill bytes
        if (c == EOF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(c);
        if (isStandalone(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan data without a frame

        unsigned char lengthBytes[2];
        if (!readExactly(f, lengthBytes, 2)) return std::nullopt;
        const uint16_t length = bigEndian16(lengthBytes);
        if (length < 2) return std::nullopt;
        const std::size_t payload = length - 2u;

        if (isStartOfFrame(marker)) {
            unsigned char frame[5];  // precision, height, width
            if (payload < sizeof frame || !readExactly(f, frame, sizeof frame)) return std::nullopt;
            const uint16_t height = bigEndian16(frame + 1), width = bigEndian16(frame + 3);
            if (!plausibleSize(width, height)) return std::nullopt;
            return ImageInfo{width, height, density};
        }
        if (marker == 0xE0) {
            unsigned char app0[16] = {};
            const std::size_t wanted = payload < sizeof app0 ? payload : sizeof app0;
            if (!readExactly(f, app0, wanted)) return std::nullopt;
            density = jfifDensity(app0, wanted);
            if (!skip(f, static_cast<long>(payload - wanted))) return std::nullopt;
            continue;
        }
        if (!skip(f, static_cast<long>(payload))) return std::nullopt;
    }
}

}  // namespace

std::optional<ImageInfo> readImageInfo(const std::string& fullPath) {
    File f(std::fopen(fullPath.c_str(), "rb"));
    if (!f) return std::nullopt;
    unsigned char magic[8];
    if (std::fread(magic, 1, 2, f.get()) != 2) return std::nullopt;
    if (magic[0] == 0xFF && magic[1] == 0xD8) return readJpeg(f.get());
    static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fread(magic + 2, 1, 6, f.get()) != 6 || std::memcmp(magic, PNG_SIGNATURE, 8) != 0) return std::nullopt;
    return readPng(f.get());
}

}  // namespace eng

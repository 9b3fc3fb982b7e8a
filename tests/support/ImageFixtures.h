#pragma once
// Small PNG and JPEG files written byte by byte: just the headers the engine
// reads, followed by a token of image data.
#include <cstdint>
#include <string>

namespace fixtures {

inline void appendBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    appendBigEndian(chunk, static_cast<uint32_t>(data.size()), 4);
    chunk += type + data;
    appendBigEndian(chunk, crc32(type + data), 4);
    return chunk;
}

// pixelsPerUnit 0 leaves the pHYs chunk out; unit 1 is the metre, 0 "aspect ratio only".
inline std::string png(uint32_t width, uint32_t height, uint32_t pixelsPerUnit = 0, int unit = 1) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    appendBigEndian(ihdr, width, 4);
    appendBigEndian(ihdr, height, 4);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    out += pngChunk("IHDR", ihdr);
    out += pngChunk("tEXt", std::string("Software\0test", 13));
    if (pixelsPerUnit) {
        std::string phys;
        appendBigEndian(phys, pixelsPerUnit, 4);
        appendBigEndian(phys, pixelsPerUnit, 4);
        phys += static_cast<char>(unit);
        out += pngChunk("pHYs", phys);
    }
    out += pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    out += pngChunk("IEND", "");
    return out;
}

inline std::string jpegSegment(unsigned char marker, const std::string& payload) {
    std::string out{'\xFF', static_cast<char>(marker)};
    appendBigEndian(out, static_cast<uint32_t>(payload.size() + 2), 2);
    return out + payload;
}

// units: -1 leaves the JFIF segment out, 0 aspect only, 1 dots per inch, 2 dots per cm.
inline std::string jpeg(uint16_t width, uint16_t height, int units = -1, uint16_t density = 0,
                        unsigned char frameMarker = 0xC0) {
    std::string out("\xFF\xD8", 2);
    if (units >= 0) {
        std::string jfif("JFIF\0\x01\x02", 7);
        jfif += static_cast<char>(units);
        appendBigEndian(jfif, density, 2);
        appendBigEndian(jfif, density, 2);
        jfif += std::string("\0\0", 2);
        out += jpegSegment(0xE0, jfif);
    }
    out += jpegSegment(0xE1, "Exif\0\0 a camera's notes");
    out += "\xFF\xFF";  // fill bytes before a marker are allowed
    std::string frame("\x08", 1);
    appendBigEndian(frame, height, 2);
    appendBigEndian(frame, width, 2);
    frame += std::string("\x01\x01\x11\x00", 4);  // one component
    out += jpegSegment(frameMarker, frame);
    out += jpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3f\x00", 6));
    out += "\x12\x34\xFF\xD9";
    return out;
}

}  // namespace fixtures

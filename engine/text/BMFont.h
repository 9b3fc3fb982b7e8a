#pragma once
// The text form of the BMFont format: "info", "common", "page", "chars", "char"
// and "kerning" lines of key=value pairs.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

struct BMFont {
    std::string face;
    int size = 0, lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    float density = 1;  // the page picture's density; metrics are divided by it
    std::map<int, std::string> pages;  // id -> page picture name, next to the .fnt
    std::map<int, BMGlyph> glyphs;     // by code point
    std::map<std::pair<int, int>, int> kerning;

    // nullopt (with a reason) for text that is not a BMFont description.
    static std::optional<BMFont> parse(const std::string& text, std::string* error = nullptr);
    // Loads through the search paths and caches by name; nullptr when unreadable.
    static std::shared_ptr<const BMFont> load(const std::string& fntName);

    // The size in points of `text` (UTF-8, lines split at '\n').
    Size measure(const std::string& text) const;
};

}  // namespace eng

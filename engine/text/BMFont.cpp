/*
 * Reads the text form of a bitmap font description and measures strings with it. load finds the
 * file, passes its text to parse, takes the density from a page picture and caches the finished
 * font, which is shared and read-only from then on. parse goes line by line: splitLine cuts a line
 * into a tag and its values, and LineReader turns values into integers and records the first
 * error. measure works in the font's pixels and converts to points only at the end.
 */
#include "engine/text/BMFont.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf8.h"

namespace eng {
namespace {

// One line of the format: a tag, then key=value pairs; values may be quoted.
struct FontLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// The line page id=0 file="a b.png" gives the tag page with id as 0 and file as a b.png, since
// quotes protect spaces. If a key occurs twice, the later value stays.
FontLine splitLine(const std::string& line) {
    FontLine result;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpaces();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') result.tag += line[i++];
    for (;;) {
        skipSpaces();
        if (i >= line.size()) break;
        std::string key;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key += line[i++];
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line as its value.
                const std::size_t end = close == std::string::npos ? line.size() : close;
                value = line.substr(i + 1, end - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value += line[i++];
            }
        }
        // A word without an equals sign is kept with an empty value; a value without a key is
        // dropped.
        if (!key.empty()) result.values[key] = value;
    }
    return result;
}

class LineReader {
public:
    // Keeps references to the line and the error text, so it must not outlive either; parse makes
    // a new one per line.
    LineReader(const FontLine& line, int number, std::string& error) : line_(line), number_(number), error_(error) {}

    // A missing key keeps the default; a key that is there must be a number.
    bool integer(const char* key, int& out) {
        auto found = line_.values.find(key);
        if (found == line_.values.end()) return true;
        const std::string& text = found->second;
        int value = 0;
        auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole value has to be used up: 12px stops early and fails, as do an empty value and
        // a number too large for an int. On failure the output is left untouched.
        if (status != std::errc() || end != text.data() + text.size()) {
            error_ = "line " + std::to_string(number_) + ": " + key + "=" + text + " is not a number";
            return false;
        }
        out = value;
        return true;
    }

private:
    const FontLine& line_;
    int number_;
    std::string& error_;
};

// Keeps the slash, so a file name can be appended directly: fonts/a.fnt gives fonts/, and a bare
// name gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// The first bad line ends the loop with its reason set, and no partly read font is returned.
// Checks that need the whole file, such as a missing common line or no characters, come after the
// loop.
std::optional<BMFont> BMFont::parse(const std::string& text, std::string* error) {
    BMFont font;
    bool sawCommon = false;
    std::string reason;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        const FontLine line = splitLine(raw);
        LineReader read(line, number, reason);
        if (line.tag == "info") {
            auto face = line.values.find("face");
            if (face != line.values.end()) font.face = face->second;
            if (!read.integer("size", font.size)) break;
            font.size = std::abs(font.size);  // negative sizes mean "match the cell height"
        } else if (line.tag == "common") {
            sawCommon = true;
            if (!read.integer("lineHeight", font.lineHeight) || !read.integer("base", font.base) ||
                !read.integer("scaleW", font.scaleW) || !read.integer("scaleH", font.scaleH))
                break;
        } else if (line.tag == "page") {
            int id = 0;
            if (!read.integer("id", id)) break;
            auto file = line.values.find("file");
            if (file == line.values.end() || file->second.empty()) {
                reason = "line " + std::to_string(number) + ": a page without a file";
                break;
            }
            font.pages[id] = file->second;
        } else if (line.tag == "char") {
            // Starts at -1 so that a char line without an id is rejected by the check below.
            int id = -1;
            BMGlyph glyph;
            if (!read.integer("id", id) || !read.integer("x", glyph.x) || !read.integer("y", glyph.y) ||
                !read.integer("width", glyph.width) || !read.integer("height", glyph.height) ||
                !read.integer("xoffset", glyph.xoffset) || !read.integer("yoffset", glyph.yoffset) ||
                !read.integer("xadvance", glyph.xadvance) || !read.integer("page", glyph.page))
                break;
            if (id < 0 || glyph.width < 0 || glyph.height < 0) {
                reason = "line " + std::to_string(number) + ": a character with a negative id or size";
                break;
            }
            font.glyphs[id] = glyph;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!read.integer("first", first) || !read.integer("second", second) || !read.integer("amount", amount))
                break;
            // The key is the ordered pair, so the kerning of A before V says nothing about V
            // before A.
            font.kerning[{first, second}] = amount;
        }
        // "chars", "kernings" and unknown tags only announce counts or extras.
    }
    auto failure = [error](const std::string& why) -> std::optional<BMFont> {
        // Callers may pass null when they do not want the reason.
        if (error) *error = why;
        return std::nullopt;
    };
    if (!reason.empty()) return failure(reason);
    if (!sawCommon) return failure("no \"common\" line: not a BMFont text description");
    if (font.lineHeight <= 0) return failure("the line height is not positive");
    if (font.glyphs.empty()) return failure("no characters");
    return font;
}

// Fonts are cached under the name asked for and stay for the life of the program. Failures are not
// cached, so a later call tries the file again.
std::shared_ptr<const BMFont> BMFont::load(const std::string& fntName) {
    static std::map<std::string, std::shared_ptr<const BMFont>> loaded;
    auto known = loaded.find(fntName);
    if (known != loaded.end()) return known->second;

    const std::string path = FileUtils::getInstance()->fullPathForFilename(fntName);
    const std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(fntName);
    if (path.empty()) return nullptr;  // the caller says which font is missing
    if (!text) {
        log("BMFont", "%s cannot be read", path.c_str());
        return nullptr;
    }
    std::string reason;
    std::optional<BMFont> font = parse(*text, &reason);
    if (!font) {
        log("BMFont", "%s: %s", path.c_str(), reason.c_str());
        return nullptr;
    }
    // The metrics are in pixels of the page picture; its density turns them into points.
    if (!font->pages.empty()) {
        // Page names are relative to the description's own folder. If the picture's information
        // cannot be read, the density keeps its default and the font is still returned.
        if (std::optional<ImageInfo> page = readImageInfo(directoryOf(path) + font->pages.begin()->second))
            font->density = page->density;
    }
    auto shared = std::make_shared<const BMFont>(std::move(*font));
    loaded[fntName] = shared;
    return shared;
}

// With an advance of 20 for both A and V, a kerning of -2 between them and a density of 2, the
// text AV is 20 - 2 + 20 = 38 pixels wide, or 19 points. A line break starts a new line even at
// the end of the text, so it adds one line height.
Size BMFont::measure(const std::string& text) const {
    if (text.empty()) return Size::ZERO;
    int widest = 0, lines = 1, lineWidth = 0, previous = -1;
    for (char32_t codePoint : decodeUtf8(text)) {
        if (codePoint == U'\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            // Kerning does not reach across a line break.
            previous = -1;
            ++lines;
            continue;
        }
        const int code = static_cast<int>(codePoint);
        auto glyph = glyphs.find(code);
        if (glyph == glyphs.end()) continue;  // a character the font lacks takes no room
        if (previous >= 0) {
            auto kern = kerning.find({previous, code});
            if (kern != kerning.end()) lineWidth += kern->second;
        }
        lineWidth += glyph->second.xadvance;
        // Characters without a glyph never get here, so the glyphs on either side of one are
        // kerned as neighbours.
        previous = code;
    }
    // The last line has no break after it to record its width.
    widest = std::max(widest, lineWidth);
    const float scale = density > 0 ? 1.0f / density : 1.0f;
    return {static_cast<float>(widest) * scale, static_cast<float>(lines * lineHeight) * scale};
}

}  // namespace eng

/*
 * Turns a label's font name into a font file path and keeps opened fonts for reuse. A name that
 * ends in a font extension is looked up through the search paths; any other name, and a file that
 * is not found, gets a system face. FontCache opens a path at a pixel size and remembers the
 * result, failures included, under that pair. The map and the sets of reported names are shared
 * without a lock.
 */
#include "engine/text/FontFiles.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

// Debian's fonts-liberation2: Arial's metrics. DejaVu Sans is wider (about 18%),
// so it is only the stand-in for a system without it.
constexpr const char* LIBERATION = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* LIBERATION_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool firstTime(std::set<std::string>& seen, const std::string& what) { return seen.insert(what).second; }

bool readable(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Both paths are picked on the first call and then kept, so a font installed while the program
// runs goes unnoticed. The DejaVu paths are not tested here; if such a file is missing, the open
// in FontCache::font fails.
const std::string& systemFace(bool bold) {
    static const std::string regular = [] {
        if (readable(LIBERATION)) return std::string(LIBERATION);
        log("Fonts", "Liberation Sans is not installed (Debian's fonts-liberation2); text is drawn wider, with DejaVu Sans");
        return std::string(DEJAVU);
    }();
    static const std::string boldFace = readable(LIBERATION_BOLD) ? LIBERATION_BOLD : DEJAVU_BOLD;
    return bold ? boldFace : regular;
}

}  // namespace

std::string fontFileFor(const std::string& font) {
    const std::string lower = lowerCase(font);
    if (endsWith(lower, ".ttf") || endsWith(lower, ".otf") || endsWith(lower, ".ttc")) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(font);
        if (!path.empty()) return path;
        static std::set<std::string> missing;
        if (firstTime(missing, font))
            log("Fonts", "no font file \"%s\" in the search paths; using the regular face", font.c_str());
        return systemFace(false);
    }
    // "Arial Bold" and "arial-BOLD" give the bold face, "Arial" the regular one.
    return systemFace(lower.find("bold") != std::string::npos);
}

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) log("Fonts", "the font engine did not start: %s", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts are closed before TTF_Quit, which shuts down the library they depend on. Null entries
    // are remembered failures.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

// The cache owns the returned font and closes it in its destructor, so callers must not close it.
TTF_Font* FontCache::font(const std::string& path, int pixelSize) {
    if (!ready_ || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(path, pixelSize);
    // A stored null counts as found, so a file that failed to open is not tried again at that
    // size.
    if (auto known = fonts_.find(key); known != fonts_.end()) return known->second;
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
    if (opened) {
        // Light hinting keeps the glyph shapes (and so the text widths) close
        // to proportional across sizes, which keeps labels the size they measured.
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    } else {
        static std::set<std::string> unreadable;
        if (firstTime(unreadable, path)) log("Fonts", "cannot open the font \"%s\": %s", path.c_str(), TTF_GetError());
    }
    fonts_[key] = opened;
    return opened;
}

}  // namespace eng

#pragma once
// The TrueType fonts of system-font labels. "Arial" and "Arial Bold" (and any
// other family name) are drawn with Liberation Sans or Liberation Sans Bold,
// which have Arial's metrics, so text takes the room the layouts were made
// for; a font file name ("fonts/advertregular.ttf") is found through the
// search paths. Without Liberation Sans installed, DejaVu Sans stands in.
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// The font file for a label's font name; a file that is not in the search paths
// falls back to the regular face (said once per name on stderr).
std::string fontFileFor(const std::string& font);

// Open fonts by file and pixel size, shared by text measuring and drawing.
class FontCache {
public:
    static FontCache& shared();
    ~FontCache();
    // nullptr when the file cannot be opened (said once per file).
    TTF_Font* font(const std::string& path, int pixelSize);
    TTF_Font* fontFor(const std::string& fontName, int pixelSize) { return font(fontFileFor(fontName), pixelSize); }

private:
    FontCache();
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace eng

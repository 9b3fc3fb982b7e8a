#pragma once
// The list of everything artgen writes: pictures (drawn on a canvas and
// saved as PNG or JPEG) and other files (fonts, sounds), each under its path
// relative to the resource root.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Where the game looks a name up: pictures below "gfx", promotion art below
// "ads1", fonts below the root ("fonts/..."), sounds below "sfx".
inline const char* const GFX = "gfx/";
inline const char* const ADS = "ads1/";

// Densities: cards, icons and text at 3x; large smooth backgrounds lower.
constexpr double SHARP = 3.0;

struct Picture {
    std::string path;  // relative to the resource root, e.g. "gfx/undo.png"
    double width = 0, height = 0;  // content size in points
    double density = SHARP;
    std::function<void(Canvas&)> draw;
    bool jpeg = false;
};

struct DataFile {
    std::string path;
    // Writes the file at the full path (and any companions next to it);
    // false with a reason on failure.
    std::function<bool(const std::string& fullPath, std::string* error)> write;
    std::vector<std::string> companions;  // other paths the same write makes
};

class ArtSet {
public:
    void picture(const std::string& folder, const std::string& name, double w, double h,
                 std::function<void(Canvas&)> draw, double density = SHARP);
    void jpeg(const std::string& folder, const std::string& name, double w, double h,
              std::function<void(Canvas&)> draw, double density);
    void file(const std::string& path, std::function<bool(const std::string&, std::string*)> write,
              std::vector<std::string> companions = {});

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<DataFile>& files() const { return files_; }

private:
    std::vector<Picture> pictures_;
    std::vector<DataFile> files_;
};

// Each area of the game adds its art.
void addCardArt(ArtSet& set);
void addTableArt(ArtSet& set);
void addDialogArt(ArtSet& set);
void addMenuArt(ArtSet& set);
void addSettingsArt(ArtSet& set);
void addLeaderboardArt(ArtSet& set);
void addPromotionArt(ArtSet& set);
void addFontFiles(ArtSet& set);
void addSoundFiles(ArtSet& set);

}  // namespace artgen

/*
 * Collects the descriptions of pictures and data files in the order they are added; the drawing
 * and writing functions are stored here, not run.
 */
#include "ArtSet.h"

#include <utility>

namespace artgen {

// The folder must bring its own slash, as the two strings are simply joined: "gfx/" and "undo.png"
// give "gfx/undo.png".
void ArtSet::picture(const std::string& folder, const std::string& name, double w, double h,
                     std::function<void(Canvas&)> draw, double density) {
    pictures_.push_back(Picture{folder + name, w, h, density, std::move(draw), false});
}

void ArtSet::jpeg(const std::string& folder, const std::string& name, double w, double h,
                  std::function<void(Canvas&)> draw, double density) {
    pictures_.push_back(Picture{folder + name, w, h, density, std::move(draw), true});
}

void ArtSet::file(const std::string& path, std::function<bool(const std::string&, std::string*)> write,
                  std::vector<std::string> companions) {
    files_.push_back(DataFile{path, std::move(write), std::move(companions)});
}

}  // namespace artgen

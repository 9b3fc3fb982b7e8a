#pragma once
// A contact sheet: the generated pictures side by side, each at its content
// size on a checkerboard (to show transparency), with its name below; for
// looking at the art without starting the game.
#include <string>
#include <vector>

namespace artgen {

// Reads DIR/manifest.txt and lays out every PNG whose path contains one of
// `filters` (all when empty) into OUT, enlarged by `zoom`.
bool writeContactSheet(const std::string& resourceDir, const std::string& out, const std::vector<std::string>& filters,
                       double zoom, std::string* error);

}  // namespace artgen

#pragma once
// What a test of a game table looks for beyond its piles: the dialog open over
// it, where a player taps one of the dialog's buttons, and the sound effects
// played so far.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class ExitLayer;

namespace eng {
class Node;
}

namespace tablequery {

// The dialog opened last over `table` (a direct child), or null.
ExitLayer* openDialog(eng::Node* table);
// The screen point (top-left design points) of the dialog's button `name`
// ("yes", "no", "restart", "menu", "cancel"); false when it has none.
bool dialogButtonPoint(const ExitLayer* dialog, const std::string& name, eng::Vec2& point);
// The effect files played since the last call, in order ("cardplace.wav", ...).
std::vector<std::string> takeEffectsPlayed();

}  // namespace tablequery

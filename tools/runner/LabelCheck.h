#pragma once
// Checks that every label on the screen fits: inside the design area, and
// inside its frame, the picture drawn under the label's centre (a display
// frame, a button, a tile, a dialog). What must fit is the text as drawn: its
// lines' width, and for one line its letters' height (a dimensions box may
// be larger than its text). Labels partly cut off by a scroll view are left
// out: they are on their way in or out.
//
// A label can be checked at the widest text it can show: `widest` maps a text
// on the screen ("Score: 0") to that text ("Score: 999999"), measured with the
// label's font and placed by its anchor point.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace runner {

// One line per label that does not fit, saying where it is and what it crosses.
std::vector<std::string> labelsOutOfPlace(eng::Node* root, const eng::Size& designSize,
                                          const std::map<std::string, std::string>& widest);

}  // namespace runner

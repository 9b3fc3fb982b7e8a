#pragma once
// A picture stretched to any size with its corners kept as drawn: the picture
// is cut in thirds each way; the corners keep their size, the edges stretch
// along their length and the middle both ways. Made of clipped copies of the
// one picture, so every renderer draws it.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace online {

// A node of content size `size`, anchored at its bottom-left corner; null when
// the picture cannot be loaded.
eng::Node* createNineSlice(const std::string& file, const eng::Size& size);

}  // namespace online

#pragma once
// The drawing order of a scene, shared by every renderer and by the state dump:
// visible nodes in tree order (children by local z-order, a node's negative-z
// children before it), then stably sorted by global z-order.
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Node;

struct DrawItem {
    Node* node;
    AffineTransform toWorld;  // node space -> engine (world) coordinates
    uint8_t opacity;          // the product of the node's and its ancestors' opacities
    // Set when the node or an ancestor clips to its bounds: only this part of the
    // world (engine coordinates) may be drawn.
    bool clipped = false;
    Rect clip;
};

std::vector<DrawItem> buildDrawList(Node* root);

}  // namespace eng

#pragma once
// Finding what a player sees: nodes by name in the scene, and the point of the
// screen (top-left design points) where a player taps one.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace scenequery {

// The first node named `name` in `root`'s tree, depth first; null when none.
eng::Node* findByName(eng::Node* root, const std::string& name);
// Every node in `root`'s tree whose class is T.
template <typename T>
void collect(eng::Node* root, std::vector<T*>& found);
// The centre of the node's drawn box as a player sees it (top-left design points).
eng::Vec2 screenCentre(const eng::Node* node);

}  // namespace scenequery

#include "engine/scene/Node.h"

template <typename T>
void scenequery::collect(eng::Node* root, std::vector<T*>& found) {
    if (!root) return;
    if (auto* match = dynamic_cast<T*>(root)) found.push_back(match);
    for (eng::Node* child : root->getChildren()) collect(child, found);
}

/*
 * Searches a node tree by name and converts a node's centre from the engine's bottom-up world
 * coordinates to top-left screen points.
 */
#include "tests/support/SceneQuery.h"

#include "engine/core/Director.h"

namespace scenequery {

eng::Node* findByName(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    // Tested before the children, so a parent wins over a descendant of the same name.
    if (root->getName() == name) return root;
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* found = findByName(child, name)) return found;
    }
    return nullptr;
}

eng::Vec2 screenCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 world = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    return {world.x, eng::Director::getInstance()->getWinSize().height - world.y};
}

}  // namespace scenequery

/*
 * Flattens a node tree into draw items that carry their own world transform, opacity and clip, so
 * drawing an item needs nothing from its ancestors. One recursive walk hands this state down and
 * appends the items in tree order; the sort by global z-order runs once on the finished list. For
 * a transition the two scenes are built and sorted separately and then joined, so a high global
 * z-order in the outgoing scene does not lift an item above the incoming one.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/Transition.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

struct Clip {
    bool active = false;
    Rect rect;
};

// Rectangles that do not meet give a zero size, not a negative one: x spans 0 to 10 and 20 to 30
// give minX 20, maxX 10 and width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX()), maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

void visit(Node* node, const AffineTransform& parentToWorld, unsigned parentOpacity, Clip clip,
           std::vector<DrawItem>& out) {
    // Ends the walk for the whole subtree, whatever the children's own visibility.
    if (!node->isVisible()) return;
    const AffineTransform toWorld = parentToWorld.concat(node->getNodeToParentTransform());
    // Whole-number product, rounded down: 128 under 128 gives 16384 / 255 = 64.
    const unsigned opacity = parentOpacity * node->getOpacity() / 255;
    if (node->isClippingToBounds()) {
        const Size size = node->getContentSize();
        const Rect bounds = toWorld.apply(Rect(0, 0, size.width, size.height));
        // The clip was passed by value, so narrowing it here reaches this node and its descendants
        // but not its siblings.
        clip.rect = clip.active ? intersection(clip.rect, bounds) : bounds;
        clip.active = true;
    }
    // Children are mostly added in z-order already: sorted only when they are not.
    const std::vector<Node*>& inOrder = node->getChildren();
    const bool sorted = std::is_sorted(inOrder.begin(), inOrder.end(), [](const Node* a, const Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    // Declared outside the branch because the reference below may point to it until the last loop
    // ends.
    std::vector<Node*> resorted;
    if (!sorted) resorted = node->sortedChildren();
    const std::vector<Node*>& children = sorted ? inOrder : resorted;
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child)
        visit(*child, toWorld, opacity, clip, out);
    out.push_back(DrawItem{node, toWorld, static_cast<uint8_t>(opacity), clip.active, clip.rect});
    for (; child != children.end(); ++child) visit(*child, toWorld, opacity, clip, out);
}

}  // namespace

std::vector<DrawItem> buildDrawList(Node* root) {
    std::vector<DrawItem> items;
    if (!root) return items;
    // A transition shows the outgoing scene and, over it, the incoming one.
    if (auto* transition = dynamic_cast<TransitionScene*>(root)) {
        items = buildDrawList(transition->getOutScene());
        std::vector<DrawItem> incoming = buildDrawList(transition->getInScene());
        items.insert(items.end(), incoming.begin(), incoming.end());
        return items;
    }
    const AffineTransform parentToWorld =
        root->getParent() ? root->getParent()->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    visit(root, parentToWorld, 255, Clip{}, items);
    // Must be stable: items of equal global z-order keep the tree order the walk gave them.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    return items;
}

}  // namespace eng

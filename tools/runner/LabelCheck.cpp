#include "tools/runner/LabelCheck.h"

#include <cstdio>

#include "engine/render/DrawList.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BMFont.h"

namespace runner {
namespace {

// A point of slack: boxes are measured in whole font pixels and placed in floats.
constexpr float SLACK = 1.0f;

bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - SLACK && inner.getMaxX() <= outer.getMaxX() + SLACK &&
           inner.getMinY() >= outer.getMinY() - SLACK && inner.getMaxY() <= outer.getMaxY() + SLACK;
}

bool contains(const eng::Rect& rect, const eng::Vec2& point) {
    return point.x >= rect.getMinX() && point.x <= rect.getMaxX() && point.y >= rect.getMinY() &&
           point.y <= rect.getMaxY();
}

// [left, top, width, height] in top-left design coordinates, as a dump gives boxes.
std::string describe(const eng::Rect& world, float designHeight) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f, %.0f, %.0f, %.0f]", world.getMinX(), designHeight - world.getMaxY(),
                  world.size.width, world.size.height);
    return text;
}

// The text a label shows and the size it takes at its widest text; false for
// a node that is not a label or shows nothing.
bool labelText(const eng::Node& node, const std::map<std::string, std::string>& widest, std::string& text,
               eng::Size& size) {
    auto widestOf = [&widest](const std::string& shown) {
        auto found = widest.find(shown);
        return found == widest.end() ? shown : found->second;
    };
    if (auto* label = dynamic_cast<const eng::Label*>(&node)) {
        if (label->getString().empty()) return false;
        text = widestOf(label->getString());
        size = text == label->getString() ? label->getContentSize() : label->sizeFor(text);
        return true;
    }
    if (auto* label = dynamic_cast<const eng::BMFontLabel*>(&node)) {
        if (label->getString().empty()) return false;
        text = widestOf(label->getString());
        size = text == label->getString() || !label->getFont() ? label->getContentSize() : label->getFont()->measure(text);
        return true;
    }
    return false;
}

eng::Rect worldBox(const eng::DrawItem& item, const eng::Size& size) {
    // The label keeps its anchor point where it is; its box grows around it.
    const eng::Size now = item.node->getContentSize();
    const eng::Vec2 anchor = item.node->getAnchorPoint();
    const eng::Rect local(anchor.x * (now.width - size.width), anchor.y * (now.height - size.height), size.width,
                          size.height);
    return item.toWorld.apply(local);
}

// The picture drawn last under `centre` before item `index`, that is not the
// whole screen's background; nullptr when there is none.
const eng::DrawItem* frameUnder(const std::vector<eng::DrawItem>& items, std::size_t index, const eng::Vec2& centre,
                                const eng::Size& design, eng::Rect& frame) {
    for (std::size_t i = index; i-- > 0;) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(items[i].node);
        if (!sprite || !sprite->getTexture() || items[i].opacity == 0) continue;
        const eng::Size size = sprite->getContentSize();
        const eng::Rect box = items[i].toWorld.apply(eng::Rect(0, 0, size.width, size.height));
        if (box.size.width >= design.width - SLACK && box.size.height >= design.height - SLACK) continue;
        if (!contains(box, centre)) continue;
        frame = box;
        return &items[i];
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> labelsOutOfPlace(eng::Node* root, const eng::Size& designSize,
                                          const std::map<std::string, std::string>& widest) {
    std::vector<std::string> faults;
    const std::vector<eng::DrawItem> items = eng::buildDrawList(root);
    const eng::Rect design(0, 0, designSize.width, designSize.height);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const eng::DrawItem& item = items[i];
        std::string text;
        eng::Size size;
        if (item.opacity == 0 || !labelText(*item.node, widest, text, size)) continue;
        const eng::Rect box = worldBox(item, size);
        if (item.clipped && !inside(box, item.clip)) continue;
        const std::string name = "the label \"" + text + "\" " + describe(box, designSize.height);
        if (!inside(box, design)) faults.push_back(name + " leaves the design area");
        eng::Rect frame;
        const eng::Vec2 centre(box.getMidX(), box.getMidY());
        if (const eng::DrawItem* under = frameUnder(items, i, centre, designSize, frame); under && !inside(box, frame)) {
            const std::string picture = static_cast<const eng::Sprite*>(under->node)->getTextureName();
            faults.push_back(name + " crosses its frame \"" + picture + "\" " + describe(frame, designSize.height));
        }
    }
    return faults;
}

}  // namespace runner

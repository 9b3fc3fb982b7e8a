#include "tools/runner/LabelCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BMFont.h"
#include "engine/text/TextMeasure.h"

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

// Where a label's text is drawn, in the label's node space, at the widest
// text it can show: the block its lines take (placed in a dimensions box by
// the alignments), and for one line from its letters' tops to their bottoms.
// False for a node that is not a label or shows nothing.
bool textRect(const eng::Node& node, const std::map<std::string, std::string>& widest, std::string& text,
              eng::Rect& rect) {
    auto widestOf = [&widest](const std::string& shown) {
        auto found = widest.find(shown);
        return found == widest.end() ? shown : found->second;
    };
    const eng::Size now = node.getContentSize();
    const eng::Vec2 anchor = node.getAnchorPoint();
    if (auto* label = dynamic_cast<const eng::BMFontLabel*>(&node)) {
        if (label->getString().empty()) return false;
        text = widestOf(label->getString());
        const eng::Size size = text == label->getString() || !label->getFont() ? now : label->getFont()->measure(text);
        // The label keeps its anchor point where it is; its box grows around it.
        rect = eng::Rect(anchor.x * (now.width - size.width), anchor.y * (now.height - size.height), size.width,
                         size.height);
        return true;
    }
    auto* label = dynamic_cast<const eng::Label*>(&node);
    if (!label || label->getString().empty()) return false;
    text = widestOf(label->getString());
    float fontSize = label->getShownFontSize();
    const eng::Size box = text == label->getString() ? now : label->sizeFor(text, &fontSize);
    eng::Platform& platform = eng::Platform::current();
    const eng::Size& dimensions = label->getDimensions();
    eng::Rect block(anchor.x * (now.width - box.width), anchor.y * (now.height - box.height), box.width, box.height);
    bool oneLine = text.find('\n') == std::string::npos;
    if (dimensions.width > 0 || dimensions.height > 0) {
        const eng::Size natural = platform.measureText(text, label->getSystemFontName(), fontSize, eng::Size::ZERO);
        float width = natural.width, height = natural.height;
        if (dimensions.width > 0 && width > box.width) {  // wraps at the box
            oneLine = false;
            width = box.width;
            height = platform.measureText(text, label->getSystemFontName(), fontSize, eng::Size(box.width, 0)).height;
        }
        height = std::min(height, box.height);
        float x = 0, y = 0;
        switch (label->getHorizontalAlignment()) {
            case eng::TextHAlignment::LEFT: x = 0; break;
            case eng::TextHAlignment::CENTER: x = (box.width - width) / 2; break;
            case eng::TextHAlignment::RIGHT: x = box.width - width; break;
        }
        switch (label->getVerticalAlignment()) {
            case eng::TextVAlignment::TOP: y = box.height - height; break;
            case eng::TextVAlignment::CENTER: y = (box.height - height) / 2; break;
            case eng::TextVAlignment::BOTTOM: y = 0; break;
        }
        block = eng::Rect(block.origin.x + x, block.origin.y + y, width, height);
    }
    float inkTop = 0, inkBottom = 0;
    if (oneLine && eng::systemTextInk(text, label->getSystemFontName(), fontSize, inkTop, inkBottom)) {
        const float top = block.getMaxY();
        block = eng::Rect(block.origin.x, top - inkBottom, block.size.width, inkBottom - inkTop);
    }
    rect = block;
    return true;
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
        // The table, or a board reaching past the screen, is a background, not a frame.
        if (box.size.width >= design.width - SLACK && box.size.height >= design.height - SLACK) continue;
        if (!inside(box, eng::Rect(0, 0, design.width, design.height))) continue;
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
        eng::Rect local;
        if (item.opacity == 0 || !textRect(*item.node, widest, text, local)) continue;
        const eng::Rect box = item.toWorld.apply(local);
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

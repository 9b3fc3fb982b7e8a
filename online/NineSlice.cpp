/*
 * Builds a stretched picture out of up to nine clipped pieces. The picture is loaded once for its
 * size and texture, each axis is divided into three spans on its own, and every pairing of a
 * column with a row becomes a clipping node holding a scaled, shifted copy of the whole picture.
 */
#include "online/NineSlice.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace online {
namespace {

// One axis: where each of the three slices lies in the picture and on the target.
struct Span {
    float sourceStart, sourceLength, targetStart, targetLength;
};

// A picture 90 wide on a target of 200 gets corners of 30 and a middle stretched from 30 to 140.
// On a target of 40 the corners shrink to 20 and the middle has no width left.
void spans(float source, float target, Span out[3]) {
    // Corners are a third of the picture, less when the target is too small for two.
    const float corner = std::min(source / 3, target / 2);
    const float middleSource = source - 2 * corner, middleTarget = target - 2 * corner;
    out[0] = {0, corner, 0, corner};
    out[1] = {corner, middleSource, corner, middleTarget};
    out[2] = {source - corner, corner, target - corner, corner};
}

}  // namespace

eng::Node* createNineSlice(const std::string& file, const eng::Size& size) {
    eng::Sprite* probe = eng::Sprite::create(file);
    // Written as a negated comparison so that NaN is refused along with zero.
    if (!probe || !(probe->getContentSize().width > 0) || !(probe->getContentSize().height > 0)) return nullptr;
    const eng::Size picture = probe->getContentSize();
    eng::Node* whole = eng::Node::create();
    whole->setAnchorPoint(eng::Vec2::ZERO);
    whole->setContentSize(size);

    Span columns[3], rows[3];
    spans(picture.width, size.width, columns);
    spans(picture.height, size.height, rows);
    for (const Span& column : columns) {
        for (const Span& row : rows) {
            // Empty spans are skipped, which also keeps the divisions below from dividing by zero.
            if (!(column.targetLength > 0) || !(row.targetLength > 0) || !(column.sourceLength > 0) ||
                !(row.sourceLength > 0))
                continue;
            eng::Node* slice = eng::Node::create();
            slice->setAnchorPoint(eng::Vec2::ZERO);
            slice->setContentSize(eng::Size(column.targetLength, row.targetLength));
            slice->setPosition(eng::Vec2(column.targetStart, row.targetStart));
            slice->setClippingToBounds(true);
            eng::Sprite* copy = eng::Sprite::createWithTexture(probe->getTexture());
            const float sx = column.targetLength / column.sourceLength, sy = row.targetLength / row.sourceLength;
            copy->setAnchorPoint(eng::Vec2::ZERO);
            copy->setScale(sx, sy);
            // Shifts the copy so that its span starts at the slice's edge: a source start of 30
            // scaled by 140/30 moves it left by 140.
            copy->setPosition(eng::Vec2(-column.sourceStart * sx, -row.sourceStart * sy));
            slice->addChild(copy);
            whole->addChild(slice);
        }
    }
    return whole;
}

}  // namespace online

/*
 * Does the arithmetic behind layout and hit tests: distances, rectangle overlap and union, and
 * affine transforms. Rectangles are kept as origin and size, and the tests compare their edges,
 * which presumes sizes that are not negative. Transforms are chained with concat and undone with
 * inverted.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace eng {

const Vec2 Vec2::ZERO{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::YELLOW{255, 255, 0};
const AffineTransform AffineTransform::IDENTITY{};

float Vec2::distance(Vec2 o) const { return std::hypot(x - o.x, y - o.y); }

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Touching edges count as overlap: spans 0..10 and 10..20 intersect, because 10 < 10 is false.
bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point: ZERO united with {5, 5, 2, 2} gives {0, 0, 7, 7}.
Rect Rect::unionWithRect(const Rect& other) const {
    const float minX = std::min(getMinX(), other.getMinX()), minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX()), maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one. A
    // quarter turn (a=0, b=1, c=-1, d=0) takes {0, 0, 2, 1} to {-1, 0, 1, 2}.
    const Vec2 corners[] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                            apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& in) const {
    AffineTransform t;
    t.a = a * in.a + c * in.b;
    t.b = b * in.a + d * in.b;
    t.c = a * in.c + c * in.d;
    t.d = b * in.c + d * in.d;
    // The inner offset passes through this matrix before this offset is added: scale 2 with tx 10
    // around an inner tx of 3 gives 2*3 + 10 = 16.
    t.tx = a * in.tx + c * in.ty + tx;
    t.ty = b * in.tx + d * in.ty + ty;
    return t;
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) {
        // A node scaled to nothing covers no point: send every point far outside.
        AffineTransform nowhere;
        nowhere.a = nowhere.b = nowhere.c = nowhere.d = 0;
        nowhere.tx = nowhere.ty = -FLT_MAX;
        return nowhere;
    }
    AffineTransform t;
    t.a = d / det;
    t.b = -b / det;
    t.c = -c / det;
    t.d = a / det;
    // The offset is undone after the scale: for a=d=2 and tx=10, det is 4 and tx becomes -20/4 =
    // -5, so 16 maps back to 16*0.5 - 5 = 3.
    t.tx = (c * ty - d * tx) / det;
    t.ty = (b * tx - a * ty) / det;
    return t;
}

}  // namespace eng

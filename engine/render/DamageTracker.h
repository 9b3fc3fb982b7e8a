#pragma once
// Which parts of the output a frame must draw again. Each frame's drawn items
// are compared with those of the last frame drawn: an item added, removed,
// moved, re-textured, re-coloured, re-clipped, with other text, or drawn in
// another order against the rest. The output rectangles such items covered
// then and cover now are merged into a few that do not overlap. Nothing
// changed: nothing to draw.
//
// An item that is not drawn by plain copies and fills (a stretched or turned
// picture) is drawn whole or not at all, so that drawing only a part of the
// output gives, pixel for pixel, what drawing all of it gives.
#include <string>
#include <vector>

namespace eng {

// Output pixels, y downward.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    bool intersects(const PixelRect& other) const;
    bool contains(const PixelRect& other) const;
    PixelRect united(const PixelRect& other) const;
    PixelRect intersected(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// One drawn item as the tracker sees it.
struct DrawnItem {
    const void* identity = nullptr;  // the same node from frame to frame
    std::string look;                // everything that decides its pixels, as bytes
    PixelRect bounds;                // the output pixels it may touch
    bool exact = true;               // plain copies and fills: a clip changes none of its pixels
};

class DamageTracker {
public:
    static constexpr std::size_t MOST_RECTANGLES = 8;

    // The next frame is drawn whole: a new scene, a transition, a lost surface.
    void invalidate() { known_ = false; }
    // The rectangles of `output` the frame of `items` must draw; the whole
    // output when the last frame is not known or was of another size.
    std::vector<PixelRect> changes(std::vector<DrawnItem> items, const PixelRect& output);

private:
    std::vector<PixelRect> compare(const std::vector<DrawnItem>& items) const;
    std::vector<DrawnItem> last_;
    PixelRect lastOutput_;
    bool known_ = false;
};

// Overlapping or nearly touching rectangles become one; when more than `most`
// are left, the pairs whose union adds the least area are merged too.
std::vector<PixelRect> mergeRectangles(std::vector<PixelRect> rects, std::size_t most);

}  // namespace eng

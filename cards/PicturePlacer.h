#pragma once
// Where the card table puts the pictures it makes: a layer that places a picture
// by its top-left corner in its own design points. The table kit's base layer
// is one; the card table needs nothing else of it.
namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace cards {

class PicturePlacer {
public:
    virtual ~PicturePlacer() = default;
    // The picture `file` with its top-left corner at (x, y), added to `parent`
    // (the placer itself when null); null when the picture cannot be made.
    virtual eng::Sprite* addGraphics(float x, float y, const char* file, eng::Node* parent = nullptr) = 0;
};

}  // namespace cards

#pragma once
// A picture. Its content size is its texture's content size (pixels / density).
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Sprite : public Node {
public:
    // A missing file gives an empty picture (size 0) and one line on stderr.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* create();  // no picture
    bool init(Texture* texture);
    bool init() override { return init(nullptr); }
    ~Sprite() override;

    // Re-textures through the texture cache; the content size follows.
    void setTexture(const std::string& fileName);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    // The file name the texture was asked for ("" without one).
    std::string getTextureName() const;
    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }

private:
    Texture* texture_ = nullptr;
    bool flippedX_ = false;
};

}  // namespace eng

/*
 * Ties a node's content size to the texture it shows. Every way of creating a sprite leads through
 * init to setTexture, which holds one reference to the texture until it is replaced or the sprite
 * is destroyed.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Director.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

Texture* textureNamed(const std::string& fileName) {
    // The cache reports a missing picture once per name.
    return fileName.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(fileName);
}

}  // namespace

Sprite* Sprite::create(const std::string& fileName) { return createWithTexture(textureNamed(fileName)); }

Sprite* Sprite::createWithTexture(Texture* texture) { return createAutoreleased<Sprite>(texture); }

Sprite* Sprite::create() { return createWithTexture(nullptr); }

bool Sprite::init(Texture* texture) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    return true;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

void Sprite::setTexture(const std::string& fileName) { setTexture(textureNamed(fileName)); }

void Sprite::setTexture(Texture* texture) {
    if (texture != texture_) {
        // Retain before release, so the old texture's release cannot destroy the new one.
        if (texture) texture->retain();
        if (texture_) texture_->release();
        texture_ = texture;
        markDirty();
    }
    // Runs even when the texture is unchanged, so setting the same picture again undoes a content
    // size set by hand.
    setContentSize(texture_ ? texture_->getContentSize() : Size::ZERO);
}

std::string Sprite::getTextureName() const { return texture_ ? texture_->getName() : std::string(); }

void Sprite::setFlippedX(bool flipped) {
    if (flipped == flippedX_) return;
    flippedX_ = flipped;
    markDirty();
}

}  // namespace eng

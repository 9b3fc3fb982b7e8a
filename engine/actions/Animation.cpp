/*
 * Plays a list of picture names on a sprite. Animation holds the names, the delay and the loop
 * count; Animate retains one and turns its own elapsed time into a frame index at each update. The
 * texture is set when that index changes, not at every update. Clones share the same Animation,
 * while a reverse builds a new one with the names in opposite order.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace eng {

Animation* Animation::create(const std::vector<std::string>& frameFiles, float delayPerFrame, unsigned loops) {
    return createAutoreleased<Animation>(frameFiles, delayPerFrame, loops);
}

bool Animation::init(const std::vector<std::string>& frameFiles, float delayPerFrame, unsigned loops) {
    // Written as !(delay > 0) so that NaN is refused along with zero and negative delays.
    if (frameFiles.empty() || !(delayPerFrame > 0) || loops == 0) return false;
    frames_ = frameFiles;
    delay_ = delayPerFrame;
    loops_ = loops;
    return true;
}

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    animation_->retain();
    return initWithDuration(animation->getDuration());
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the update below sets a texture even on a restart.
    shownFrame_ = -1;
    update(0);  // the first frame shows from the start
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    const long total = static_cast<long>(frames.size() * animation_->getLoops());
    // Frame i shows during [i * delay, (i + 1) * delay); counted from the elapsed
    // time so that a frame boundary on a frame step is not lost to rounding.
    const double position = t >= 1 ? static_cast<double>(total) : elapsed_ / animation_->getDelayPerUnit() + 1e-6;
    // With 3 frames, 2 loops and a delay of 0.1, total is 6: position 4 gives frame 4 % 3 = 1. At
    // the end position is 6, which the clamp turns into 5, so the last picture stays.
    const long index = std::clamp(static_cast<long>(std::floor(position)), 0L, total - 1);
    const int frame = static_cast<int>(index % static_cast<long>(frames.size()));
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    sprite->setTexture(frames[static_cast<std::size_t>(frame)]);
}

Animate* Animate::clone() const { return create(animation_); }

Animate* Animate::reverse() const {
    std::vector<std::string> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    return create(Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops()));
}

}  // namespace eng

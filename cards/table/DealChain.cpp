/*
 * Deals cards in sequence as a loop of callbacks: start() calls next(), which sends one card off,
 * and its landing calls landed(), which advances the index and schedules next() under the chain's
 * key. Once the index has passed the last step, next() ends the chain and reports it.
 */
#include "cards/table/DealChain.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int DEAL_TAG = 0x4445;
}

std::vector<DealChain::Step> DealChain::toLayoutPlaces(const eng::Array& cards, float height, eng::Vec2 centre) {
    std::vector<Step> steps;
    for (eng::Object* element : cards) {
        auto* details = static_cast<cardDetails*>(element);
        // Layout y grows downwards and the table's y upwards: with height 640, layoutY 100 and
        // centre.y 50 the target y is 490.
        steps.push_back({details, eng::Vec2(static_cast<float>(details->layoutX) + centre.x,
                                            height - (static_cast<float>(details->layoutY) + centre.y))});
    }
    return steps;
}

void DealChain::start(eng::Node& node, std::vector<Step> steps, CardDealt before, Done done) {
    stop(node);
    steps_ = std::move(steps);
    before_ = std::move(before);
    done_ = std::move(done);
    index_ = 0;
    running_ = true;
    next(node);
}

void DealChain::stop(eng::Node& node) {
    if (!running_) return;
    running_ = false;
    // Landing callbacks created before this carry the old number, so the comparison in next()
    // drops them even if another deal has started since.
    ++generation_;
    node.unschedule(key_);
    for (Step& step : steps_) {
        if (step.card && step.card->sprite) step.card->sprite->stopActionByTag(DEAL_TAG);
    }
    steps_.clear();
}

void DealChain::next(eng::Node& node) {
    if (!running_) return;
    if (static_cast<std::size_t>(index_) >= steps_.size()) {
        // Cleared before `done_` is called, so running() is already false inside it. An empty list
        // of steps comes here straight from start().
        running_ = false;
        steps_.clear();
        if (done_) done_();
        return;
    }
    Step& step = steps_[static_cast<std::size_t>(index_)];
    if (before_) before_(step.card.get(), index_);
    if (!step.card || !step.card->sprite) {
        // A card without a picture cannot fly, but it still uses up its turn; otherwise no landing
        // would come and the chain would stall.
        landed(node);
        return;
    }
    const unsigned generation = generation_;
    eng::Action* flight = eng::Sequence::create(eng::MoveTo::create(seconds_, step.target),
                                                eng::CallFunc::create([this, &node, generation]() {
                                                    if (generation == generation_) landed(node);
                                                }));
    flight->setTag(DEAL_TAG);
    step.card->sprite->runAction(flight);
}

void DealChain::landed(eng::Node& node) {
    ++index_;
    // The next card takes off after the table's pause (the next frame when it
    // has none); the end of the deal comes on the frame after the last landing.
    const bool last = static_cast<std::size_t>(index_) >= steps_.size();
    node.scheduleOnce([this, &node](float) { next(node); }, last ? 0 : pause_, key_);
}

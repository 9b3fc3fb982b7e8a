#pragma once
// Cards dealt one by one: each flies to its place, and the next takes off on
// the frame after it lands (or a pause after it, for a table that asks for one).
// The table is told of each card and of the end.
#include <functional>
#include <vector>

#include "cards/CardRecords.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class DealChain {
public:
    struct Step {
        eng::RefPtr<cardDetails> card;
        eng::Vec2 target;  // in the picture's parent's coordinates
    };
    using CardDealt = std::function<void(cardDetails* card, int index)>;
    using Done = std::function<void()>;

    // Each flight takes `seconds`; the next card takes off `pause` seconds after
    // the last one landed (0: on the next frame).
    DealChain(const char* key, float seconds, float pause = 0) : key_(key), seconds_(seconds), pause_(pause) {}

    // A step for each card of `cards` (in order) to its layout place: its
    // layoutX/layoutY are the top-left design points of the card, its centre
    // `centre` points right of and below them, on a table `height` points high.
    static std::vector<Step> toLayoutPlaces(const eng::Array& cards, float height, eng::Vec2 centre);

    // Starts the chain on `node` (which schedules the next flight). `before`
    // runs as each card takes off, `done` after the last has landed.
    void start(eng::Node& node, std::vector<Step> steps, CardDealt before, Done done);
    // Stops the chain where it is (a restart); the cards stay where they are.
    void stop(eng::Node& node);
    bool running() const { return running_; }
    int dealt() const { return index_; }

private:
    void next(eng::Node& node);
    void landed(eng::Node& node);
    const char* key_;
    float seconds_;
    float pause_;
    std::vector<Step> steps_;
    CardDealt before_;
    Done done_;
    int index_ = 0;
    bool running_ = false;
    unsigned generation_ = 0;  // a stopped chain's late landing is ignored
};

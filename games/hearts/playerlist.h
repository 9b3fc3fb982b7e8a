#pragma once
// One seat of the Hearts table for one hand: its name and total on the screen,
// the cards in its hand and the card it has put into the current trick.
#include <string>

#include "cards/CardRecords.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

namespace eng {
class Label;
}

class playerlist : public eng::Object {
public:
    static playerlist* create();
    bool init();

    std::string name;                  // "You" for seat 0
    eng::Label* totalLabel = nullptr;  // "(%d)"
    eng::Label* nameLabel = nullptr;   // green while the seat leads the trick
    int seat = 0;
    int total = 0;                      // penalty points of the game so far
    eng::RefPtr<eng::Array> hand;       // cardDetails, in dealt order: the order on the screen
    eng::RefPtr<eng::Array> trickCards; // the card put into the current trick (at most one)
};

#pragma once
// One row of a leaderboard list, as the service sent it.
#include <string>

#include "engine/base/Object.h"

class score : public eng::Object {
public:
    // Empty texts and a score of 0.
    static score* create();
    bool init() { return true; }

    std::string name;  // the display name
    std::string city;
    std::string country;
    std::string pid;   // the player's public id
    float scr = 0;
};

#pragma once
// A scene (or layer) that can describe its game for the scripted runner's dump:
// piles, score, whose turn it is. The runner embeds the JSON object as "game".
#include <string>

class GameStateSource {
public:
    virtual ~GameStateSource() = default;
    // One JSON object.
    virtual std::string gameStateJson() const = 0;
};

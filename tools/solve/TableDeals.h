#pragma once
// Deals made by the games' own tables: the headless engine, the table of a game
// made by its name with the random source seeded, and its position read off.
#include <optional>
#include <string>

#include "cards/model/Table.h"

namespace solve {

// Sets up the headless engine once (its store in a directory of its own).
bool startEngine(std::string* error);
// The deal a new table of `game` makes with the random source seeded with `seed`.
std::optional<model::Table> dealOf(const std::string& game, uint32_t seed);
void stopEngine();

}  // namespace solve

#pragma once
// The solitaires the solver knows, by the name a program starts them with:
// each one's rules over the card model, the solver's knowledge of it, and its
// deal made with the table's own shuffle (so a seed names the same deal).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/model/Rules.h"
#include "cards/solver/Solver.h"

struct SolvableGame {
    std::string name;
    std::function<std::unique_ptr<model::Rules>()> rules;
    std::function<std::unique_ptr<solver::GameTraits>()> traits;
    std::function<model::Table(CardTable&)> deal;
};

const std::vector<SolvableGame>& solvableGames();
// The game of that name, or null.
const SolvableGame* findSolvableGame(const std::string& name);

#pragma once
// The solitaires the solver knows, by the name a program starts them with
// ("--scene vegas"): each one's rules over the card model and the solver's
// knowledge of it. Their deals come from their own tables.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/model/Rules.h"
#include "cards/solver/Solver.h"

struct SolvableGame {
    std::string name;
    std::function<std::unique_ptr<model::Rules>()> rules;
    std::function<std::unique_ptr<solver::GameTraits>()> traits;
};

const std::vector<SolvableGame>& solvableGames();
// The game of that name, or null.
const SolvableGame* findSolvableGame(const std::string& name);

/*
 * Keeps one table that ties a game's name to two factories, one for its rules and one for its
 * solver traits. The table is built on first use, and lookups by name walk it in order. Nothing is
 * shared between callers but the table itself, as each factory call makes a new object that the
 * caller owns.
 */
#include "menus/SolvableGames.h"

#include "games/freecell/FreeCellRules.h"
#include "games/freecell/FreeCellSolverTraits.h"
#include "games/klondike/KlondikeModelRules.h"
#include "games/klondike/KlondikeSolverTraits.h"
#include "games/pyramid/PyramidModelRules.h"
#include "games/pyramid/PyramidSolverTraits.h"
#include "games/spider/SpiderModelRules.h"
#include "games/spider/SpiderSolverTraits.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksSolverTraits.h"

namespace {

// Both klondike entries use the same classes and differ only in scoring. It is captured by value
// because the factories outlive this call.
SolvableGame klondikeGame(const char* name, klondike::Scoring scoring) {
    return {name, [scoring] { return std::make_unique<klondike::ModelRules>(scoring); },
            [scoring] { return std::make_unique<klondike::SolverTraits>(scoring); }};
}

}  // namespace

const std::vector<SolvableGame>& solvableGames() {
    // Built once and never changed afterwards, so references and pointers to its entries stay
    // valid until the program ends.
    static const std::vector<SolvableGame> games = {
        klondikeGame("klondike", klondike::Scoring::Standard),
        klondikeGame("vegas", klondike::Scoring::Vegas),
        {"freecell", [] { return std::make_unique<freecell::FreeCellRules>(); },
         [] { return std::make_unique<freecell::SolverTraits>(); }},
        {"spider", [] { return std::make_unique<spider::ModelRules>(); },
         [] { return std::make_unique<spider::SolverTraits>(); }},
        {"pyramid", [] { return std::make_unique<pyramid::ModelRules>(); },
         [] { return std::make_unique<pyramid::SolverTraits>(); }},
        {"tripeaks", [] { return std::make_unique<tripeaks::ModelRules>(); },
         [] { return std::make_unique<tripeaks::SolverTraits>(); }},
    };
    return games;
}

const SolvableGame* findSolvableGame(const std::string& name) {
    for (const SolvableGame& game : solvableGames()) {
        // The match is exact, including case. The pointer leads into the static table and must not
        // be deleted.
        if (game.name == name) return &game;
    }
    return nullptr;
}

// The solver at the FreeCell table: the verdict of every deal, the hint (H),
// winnable deals only (W), and dealing again while a winnable deal is sought.
#include "games/freecell/FreeCellLayout.h"
#include "games/freecell/FreeCellRules.h"
#include "games/freecell/FreeCellSolverTraits.h"
#include "games/freecell/FreecelGameScene.h"

using namespace freecell::layout;

namespace {
constexpr float VERDICT_X = 1140, VERDICT_Y = 785;
}

void FreecelGameScene::attachSolver() {
    SolverPlay::Game game;
    game.rules = std::make_shared<freecell::FreeCellRules>();
    game.traits = std::make_shared<freecell::SolverTraits>();
    game.snapshot = [this] { return snapshot(); };
    game.dealAgain = [this] { dealAgain(); };
    game.showMove = [this](const model::Move& move) { SolverPlay::pointAt(piles, move); };
    solverPlay.attach(*this, std::move(game), VERDICT_X, VERDICT_Y);
}

// The cards go back and a new deal comes from new random values; nothing else changes.
void FreecelGameScene::dealAgain() {
    for (eng::Array* group : {foundations.get(), freeCells.get(), tableau.get()}) {
        for (eng::Object* pile : *group) EmptyList(static_cast<eng::Array*>(pile));
    }
    suffelCards();
    dealColumns(RESTART_DEAL_Y);
    cardTable.topZ += static_cast<int64_t>(getChildrenCount()) + 10;
}

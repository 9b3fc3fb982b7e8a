// The solver at the Spider table: the verdict of every deal, the hint (H),
// winnable deals only (W), and dealing again while a winnable deal is sought.
#include "games/spider/SpiderGameScene.h"
#include "games/spider/SpiderLayout.h"
#include "games/spider/SpiderModelRules.h"
#include "games/spider/SpiderSolverTraits.h"

using namespace spider::layout;

namespace {
constexpr float VERDICT_X = 1140, VERDICT_Y = 785;
}

void SpiderGameScene::attachSolver() {
    SolverPlay::Game game;
    game.rules = std::make_shared<spider::ModelRules>();
    game.traits = std::make_shared<spider::SolverTraits>();
    game.snapshot = [this] { return snapshot(); };
    game.dealAgain = [this] { dealAgain(); };
    game.showMove = [this](const model::Move& move) { SolverPlay::pointAt(piles, move); };
    solverPlay.attach(*this, std::move(game), VERDICT_X, VERDICT_Y);
}

// The cards go back and a new deal comes from new random values; nothing else changes.
void SpiderGameScene::dealAgain() {
    removeStockAndRuns();
    for (eng::Object* pile : *tableau) EmptyList(static_cast<eng::Array*>(pile));
    suffelCards();
    Darwcards(static_cast<int>(COLUMN_X), static_cast<int>(COLUMN_Y));
    cardTable.topZ += static_cast<int64_t>(getChildrenCount()) + 1;
}

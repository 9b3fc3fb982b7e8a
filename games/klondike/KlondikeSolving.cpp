// The solver at the Klondike table: the verdict of every deal, the hint (H),
// winnable deals only (W), and dealing again while a winnable deal is sought.
#include "games/klondike/KlondikeSolverTraits.h"
#include "games/klondike/SolitairbasicGameScene.h"

using namespace klondike::layout;

namespace {
constexpr float VERDICT_X = 1140, VERDICT_Y = 785;
}  // namespace

void SolitairbasicGameScene::attachSolver() {
    SolverPlay::Game game;
    game.rules = std::make_shared<klondike::ModelRules>(scoring());
    game.traits = std::make_shared<klondike::SolverTraits>(scoring());
    game.snapshot = [this] { return snapshot(); };
    game.dealAgain = [this] { dealAgain(); };
    game.showMove = [this](const model::Move& move) { showHintMove(move); };
    solverPlay.attach(*this, std::move(game), VERDICT_X, VERDICT_Y);
}

// The cards go back and a new deal comes from new random values; the score,
// the clock and the counters are those of the deal it replaces.
void SolitairbasicGameScene::dealAgain() {
    for (eng::Object* pile : *foundations) EmptyList(static_cast<eng::Array*>(pile));
    EmptyList(stockPile);
    EmptyList(wastePile);
    for (eng::Object* pile : *tableau) EmptyList(static_cast<eng::Array*>(pile));
    suffelCards();
    dealColumns(RESTART_DEAL_Y);
    dealStock();
    cardTable.topZ += static_cast<int64_t>(cardLayer->getChildrenCount()) + 1;
}

// The card that moves and its pile pulse; a draw points at the stock, turning
// the waste over at the empty stock.
void SolitairbasicGameScene::showHintMove(const model::Move& move) {
    const bool turnOver = move.from.role == model::PileRole::Waste && move.to.role == model::PileRole::Stock;
    if (turnOver) {
        SolverPlay::pointAt(piles, {move.to, move.to, 1});
        return;
    }
    const bool draw = move.from.role == model::PileRole::Stock;
    SolverPlay::pointAt(piles, draw ? model::Move{move.from, move.from, 1} : move);
}

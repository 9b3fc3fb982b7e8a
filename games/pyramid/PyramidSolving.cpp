// The solver at the Pyramid table: the verdict of every deal, the hint (H),
// winnable deals only (W), and dealing again while a winnable deal is sought.
#include "games/pyramid/PyramidModelRules.h"
#include "games/pyramid/PyramidScene.h"
#include "games/pyramid/PyramidSolverTraits.h"

using namespace pyramid::layout;

namespace {
// Under the pyramid, between the undo and pause buttons.
constexpr float VERDICT_X = 640, VERDICT_Y = 770;
}  // namespace

void PyramidScene::attachSolver() {
    SolverPlay::Game game;
    game.rules = std::make_shared<pyramid::ModelRules>();
    game.traits = std::make_shared<pyramid::SolverTraits>();
    game.snapshot = [this] { return snapshot(); };
    game.dealAgain = [this] { dealAgain(); };
    game.showMove = [this](const model::Move& move) { showHintMove(move); };
    solverPlay.attach(*this, std::move(game), VERDICT_X, VERDICT_Y);
}

// The cards go back and a new deal comes from new random values, dealt as any
// new game (the countdown starts when its pyramid is in place).
void PyramidScene::dealAgain() {
    clearTable();
    dealCards();
}

// A pair: both its cards pulse; a King: the King; a draw, a King from the
// stock or a turn of the waste: the stock.
void PyramidScene::showHintMove(const model::Move& move) {
    const bool fromTalon = move.from.role == model::PileRole::Stock || move.to.role == model::PileRole::Stock;
    if (fromTalon) {
        SolverPlay::pulse(topOf({model::PileRole::Stock, 0}));
        return;
    }
    SolverPlay::pulse(topOf(move.from));
    if (move.to.role == model::PileRole::Row) SolverPlay::pulse(topOf(move.to));
}

cardDetails* PyramidScene::topOf(model::PileId pile) const {
    switch (pile.role) {
        case model::PileRole::Stock: return stockPile->last<cardDetails>();
        case model::PileRole::Waste: return wastePile->last<cardDetails>();
        case model::PileRole::Row: {
            for (int row = 0; row < ROWS; ++row) {
                const int first = model::CoverLayout::pyramidPlace(row, 0);
                if (pile.index < first || pile.index > first + row) continue;
                const eng::Array* cards = rowAt(row);
                const auto k = static_cast<std::size_t>(pile.index - first);
                return k < cards->count() ? cards->at<cardDetails>(k) : nullptr;
            }
            return nullptr;
        }
        default: return nullptr;
    }
}

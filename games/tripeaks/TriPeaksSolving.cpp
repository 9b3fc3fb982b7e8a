// The solver at the TriPeaks table: the verdict of every deal, the hint (H),
// winnable deals only (W), and dealing again while a winnable deal is sought.
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksSolverTraits.h"
#include "games/tripeaks/TripeakScene.h"

namespace {
// Centred under the stock and the waste, above nothing but the table's cloth
// (the undo and pause buttons are in the corners).
constexpr float VERDICT_Y = 770;
}  // namespace

void TripeakScene::attachSolver() {
    SolverPlay::Game game;
    game.rules = std::make_shared<tripeaks::ModelRules>();
    game.traits = std::make_shared<tripeaks::SolverTraits>();
    game.snapshot = [this] { return snapshot(); };
    game.dealAgain = [this] { dealAgain(); };
    game.showMove = [this](const model::Move& move) { showHintMove(move); };
    solverPlay.attach(*this, std::move(game), static_cast<float>(screenWidth) / 2, VERDICT_Y);
}

// The cards go back and a new deal comes from new random values, dealt as any
// new game (the clock starts with its first touch).
void TripeakScene::dealAgain() {
    clearTable();
    dealCards();
}

// A table card: it and the waste's top card pulse; a draw: the stock.
void TripeakScene::showHintMove(const model::Move& move) {
    if (move.from.role == model::PileRole::Stock) {
        SolverPlay::pulse(topOf(move.from));
        return;
    }
    SolverPlay::pulse(topOf(move.from));
    SolverPlay::pulse(topOf(move.to));
}

cardDetails* TripeakScene::topOf(model::PileId pile) const {
    switch (pile.role) {
        case model::PileRole::Stock: return stockCount() > 0 ? stockPile->last<cardDetails>() : nullptr;
        case model::PileRole::Waste: return wastePile->count() > 1 ? wastePile->last<cardDetails>() : nullptr;
        case model::PileRole::Row:
            for (eng::Object* row : *rows) {
                for (eng::Object* element : *static_cast<eng::Array*>(row)) {
                    auto* details = static_cast<cardDetails*>(element);
                    if (placeOf(details) == pile.index) return details;
                }
            }
            return nullptr;
        default: return nullptr;
    }
}

// The solver at the Klondike table: the verdict of every deal, the hint (H),
// winnable deals only (W), and dealing again while a winnable deal is sought.
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "games/klondike/KlondikeSolverTraits.h"
#include "games/klondike/SolitairbasicGameScene.h"

using namespace klondike::layout;

namespace {
constexpr int HINT_TAG = 0x4849;
constexpr float HINT_GROWTH = 1.12f, HINT_BEAT_SECONDS = 0.15f;
constexpr unsigned HINT_BEATS = 2;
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

void SolitairbasicGameScene::showHintMove(const model::Move& move) {
    const auto pulse = [](cardDetails* details) {
        if (!details || !details->sprite) return;
        eng::Sprite* picture = details->sprite;
        picture->stopActionByTag(HINT_TAG);
        picture->setScale(details->isBase() ? BASE_SCALE : CARD_SCALE);
        eng::Action* beat = eng::Repeat::create(
            eng::Sequence::create(eng::ScaleBy::create(HINT_BEAT_SECONDS, HINT_GROWTH),
                                  eng::ScaleBy::create(HINT_BEAT_SECONDS, 1.0f / HINT_GROWTH)),
            HINT_BEATS);
        beat->setTag(HINT_TAG);
        picture->runAction(beat);
    };
    eng::Array* from = piles.pileOf(move.from);
    eng::Array* to = piles.pileOf(move.to);
    if (!from || !to) return;
    // The card that moves (the stock's top for a draw), and where it goes.
    const std::size_t count = static_cast<std::size_t>(move.count);
    const bool turnOver = move.from.role == model::PileRole::Waste && move.to.role == model::PileRole::Stock;
    if (turnOver || from->count() <= count) pulse(from->at<cardDetails>(0));
    else pulse(from->at<cardDetails>(from->count() - count));
    if (move.to.role != model::PileRole::Waste) pulse(to->last<cardDetails>());
}

// The solver at the Klondike table: a seed's deal solved without a scene is
// the deal the table shows, its winning line played by touch wins the game,
// the verdict line, the hint, and winnable deals only.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "games/klondike/KlondikeModelRules.h"
#include "games/klondike/KlondikeSolverTraits.h"
#include "tests/games/KlondikeFixture.h"
#include "tests/support/table/SolverBounds.h"

namespace klondiketest {
namespace {

using model::PileRole;

// Deals the solver finds lost and won, by the seed of the random source.
constexpr uint32_t LOST_SEED = 1002, WON_SEED = 1005;

class KlondikeSolverTest : public KlondikeTest {
protected:
    PositionBoundedSolving bounds;

    // The table of that deal, made but not yet run for a frame.
    SolitairbasicGameScene* createSeeded(uint32_t seed) {
        eng::random::seed(seed);
        SolitairbasicGameScene::scoringType = 1;
        table = SolitairbasicGameScene::create();
        return table;
    }
    SolitairbasicGameScene* startSeeded(uint32_t seed) {
        runScene(createSeeded(seed));
        return table;
    }

    solver::Answer solveSeed(uint32_t seed) {
        const model::Table deal = startSeeded(seed)->snapshot();
        return solver::solve(klondike::ModelRules(klondike::Scoring::Standard),
                             klondike::SolverTraits(klondike::Scoring::Standard), deal, {2'000'000, 1e9});
    }

    eng::Array* pileOf(model::PileId id) const { return table->piles.pileOf(id); }
};

TEST_F(KlondikeSolverTest, TheWinningLinePlayedByTouchWinsTheGame) {
    const solver::Answer answer = solveSeed(WON_SEED);
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable);
    startSeeded(WON_SEED);

    for (const model::Move& move : answer.line) {
        if (table->bPopup) break;  // the offer: the rest goes home by itself
        if (move.from.role == PileRole::Stock) {
            for (int draw = 0; draw < move.count; ++draw) {  // one card a tap
                tapStock();
                waitForCards();
            }
        } else if (move.to.role == PileRole::Stock) {
            tapStock();  // the waste turned over
        } else {
            eng::Array* from = pileOf(move.from);
            const cardDetails* first = from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count));
            drag(first, top(pileOf(move.to)));
        }
        waitForCards();
    }
    if (table->bPopup) {
        pressDialogButton("yes");
        advance(6);
    }
    std::size_t home = 0;
    for (int k = 0; k < 4; ++k) home += cardsOf(foundation(k)).size();
    EXPECT_EQ(home, 52u);
}

TEST_F(KlondikeSolverTest, ADealIsProvedLostOrWonAndTheTableSaysSo) {
    EXPECT_EQ(solveSeed(LOST_SEED).verdict, solver::Verdict::NotWinnable);
    // The answer comes through the frames' main-thread queue: none has run yet, so
    // nothing can show, however fast the search (this deal is proved lost at once).
    createSeeded(LOST_SEED);
    EXPECT_EQ(table->solverPlay.verdictText(), "") << "nothing while the search goes on";
    runScene(table);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CANNOT_BE_WON);

    startSeeded(WON_SEED);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
}

TEST_F(KlondikeSolverTest, TheHintPointsAtTheOneGoodMove) {
    // Only the Ace of Spades can go anywhere: home.
    startTable(1, {{{{}, {}, {}, {"AS"}}}, {}});
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    cardDetails* ace = find("AS");
    const float resting = ace->sprite->getScale();
    eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
    keys->dispatchKey(eng::KeyCode::H, true);
    keys->dispatchKey(eng::KeyCode::H, false);
    EXPECT_TRUE(advanceUntil([&] { return ace->sprite->getScale() > resting; })) << "the card pulses";
    advance(1);
    EXPECT_FLOAT_EQ(ace->sprite->getScale(), resting) << "and comes back to its size";
    EXPECT_EQ(cardsOf(column(3)).back(), "AS") << "a hint moves nothing";
}

TEST_F(KlondikeSolverTest, WinnableOnlyDealsAgainUntilTheDealCanBeWon) {
    const model::Table lost = startSeeded(LOST_SEED)->snapshot();
    eng::KeyValueStore::getInstance()->setBoolForKey(SolverPlay::WINNABLE_ONLY_KEY, true);
    startSeeded(LOST_SEED);
    EXPECT_TRUE(table->solverPlay.searching());
    tap(find("AS"));  // touches wait for the search
    EXPECT_EQ(table->moves, 0);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.searching(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
    EXPECT_NE(table->snapshot(), lost) << "the lost deal was drawn again";
    const solver::Answer answer =
        solver::solve(klondike::ModelRules(klondike::Scoring::Standard),
                      klondike::SolverTraits(klondike::Scoring::Standard), table->snapshot(), {2'000'000, 1e9});
    EXPECT_EQ(answer.verdict, solver::Verdict::Winnable);

    // The W key turns it off again.
    eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
    keys->dispatchKey(eng::KeyCode::W, true);
    keys->dispatchKey(eng::KeyCode::W, false);
    EXPECT_FALSE(SolverPlay::winnableOnly());
}

}  // namespace
}  // namespace klondiketest

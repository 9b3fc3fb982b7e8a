// The rules object over the card model answers as the Pyramid table does: the
// same legal pairs and Kings, the same points, the same position after each move.
#include <gtest/gtest.h>

#include <random>

#include "cards/model/CoverLayout.h"
#include "engine/Engine.h"
#include "games/pyramid/PyramidModelRules.h"
#include "games/pyramid/PyramidRules.h"
#include "record/gameData.h"
#include "tests/games/PyramidFixture.h"

namespace pyramidtest {
namespace {

using model::PileId;
using model::PileRole;

struct Place {
    int row = -1, k = -1;
};

Place placeOf(PileId pile) {
    if (pile.role != PileRole::Row) return {};
    for (int row = 0; row < 7; ++row) {
        const int first = model::CoverLayout::pyramidPlace(row, 0);
        if (pile.index >= first && pile.index <= first + row) return {row, pile.index - first};
    }
    return {};
}

class PyramidModelTest : public PyramidTest {
protected:
    cardDetails* cardOf(PileId pile) const {
        if (pile.role == PileRole::Waste) return waste()->count() > 1 ? top(waste()) : nullptr;
        const Place place = placeOf(pile);
        return place.row < 0 ? nullptr : at(place.row, place.k);
    }

    // The table's own answer: its free-card test and its pair test, as its touches use them.
    bool sceneAllows(const model::Move& move) const {
        cardDetails* moving = cardOf(move.from);
        if (!moving) return false;
        const Place from = placeOf(move.from);
        if (from.row >= 0 && !table->isFree(from.row, from.k)) return false;
        if (move.to.role == PileRole::Discard) return from.row >= 0 && moving->value == 12;
        const Place to = placeOf(move.to);
        if (to.row < 0 || !table->isFree(to.row, to.k) || (to.row == from.row && to.k == from.k)) return false;
        eng::RefPtr<eng::Array> stack = eng::Array::create();
        stack->addObject(moving);
        return table->canMove(stack, at(to.row, to.k));
    }

    // Pairs between places and from the waste, and Kings from places.
    static std::vector<model::Move> candidateMoves() {
        std::vector<model::Move> moves;
        const PileId waste{PileRole::Waste, 0}, discard{PileRole::Discard, 0};
        for (int p = 0; p < 28; ++p) {
            const PileId from = model::CoverLayout::pileOf(p);
            moves.push_back({from, discard, 1});
            moves.push_back({waste, from, 1});
            for (int q = 0; q < 28; ++q) moves.push_back({from, model::CoverLayout::pileOf(q), 1});
        }
        return moves;
    }

    // As a player makes it: a drag onto the partner, a touch on a King or on the stock.
    void play(const model::Move& move) {
        if (move.from.role == PileRole::Stock || move.to.role == PileRole::Stock) tapStock();
        else if (move.to.role == PileRole::Discard) tap(cardOf(move.from));
        else drag(cardOf(move.from), cardOf(move.to));
        waitForCards();
    }
};

TEST_F(PyramidModelTest, RulesAgreeWithTheTableOverRandomPlay) {
    const pyramid::ModelRules rules;
    for (const unsigned seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        eng::random::seed(seed);
        table = PyramidScene::create();
        runScene(table);
        waitForDeal();
        std::mt19937 choose(seed);
        int played = 0, pairs = 0;
        for (int step = 0; step < 200 && !table->resultShown; ++step) {
            const model::Table before = table->snapshot();
            ASSERT_EQ(before.cardCount(), 52u);
            for (const model::Move& move : candidateMoves()) {
                ASSERT_EQ(rules.canMove(before, move), sceneAllows(move))
                    << "from " << static_cast<int>(move.from.role) << ":" << move.from.index << " to "
                    << static_cast<int>(move.to.role) << ":" << move.to.index;
            }
            const std::vector<model::Move> legal = rules.legalMoves(before);
            if (legal.empty()) break;
            // Pairs and Kings first when there are some, so that the play gets somewhere.
            std::vector<model::Move> scoring;
            for (const model::Move& move : legal) {
                if (rules.scoreOf(before, move).points > 0) scoring.push_back(move);
            }
            const std::vector<model::Move>& pool = !scoring.empty() && choose() % 3 != 0 ? scoring : legal;
            const model::Move move = pool[choose() % pool.size()];
            const int earned = rules.scoreOf(before, move).points;
            const int runningTotal = gameData::getData()->score;
            play(move);
            model::Table expected = before;
            rules.apply(expected, move);
            ASSERT_EQ(table->snapshot(), expected) << "after move " << step;
            // The move that clears the pyramid also earns the time bonus.
            const int bonus = table->resultShown ? pyramid::timeBonus(table->timeLeft) : 0;
            EXPECT_EQ(gameData::getData()->score - runningTotal, earned + bonus);
            pairs += earned == 20 ? 1 : 0;
            ++played;
        }
        EXPECT_GT(played, 40) << "the play must go somewhere";
        EXPECT_EQ(rules.isWon(table->snapshot()), table->resultShown);
        EXPECT_GT(pairs, 3);
    }
}

}  // namespace
}  // namespace pyramidtest

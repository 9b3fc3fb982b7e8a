// The rules object over the card model answers as the TriPeaks table does: the
// same playable cards, the same points, the same position after each move.
#include <gtest/gtest.h>

#include <random>

#include "cards/model/CoverLayout.h"
#include "engine/Engine.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "record/gameData.h"
#include "tests/games/TriPeaksFixture.h"

namespace tripeakstest {
namespace {

using model::PileId;
using model::PileRole;

class TriPeaksModelTest : public TriPeaksTest {
protected:
    // The table card dealt to place `pile`, while it is still in its row.
    cardDetails* onTable(PileId pile) const {
        for (int row = 0; row < 4; ++row) {
            for (eng::Object* object : *table->rowAt(row)) {
                auto* card = static_cast<cardDetails*>(object);
                if (table->placeOf(card) == pile.index) return card;
            }
        }
        return nullptr;
    }

    bool sceneAllows(const model::Move& move) const {
        if (move.from.role == PileRole::Stock) return table->stockCount() > 0;
        const cardDetails* card = onTable(move.from);
        return card && card->faceUp && table->fitsOnWaste(card);
    }

    void play(const model::Move& move) {
        if (move.from.role == PileRole::Stock) tapStock();
        else tap(onTable(move.from));
        waitForCards();
    }
};

TEST_F(TriPeaksModelTest, RulesAgreeWithTheTableOverRandomPlay) {
    const tripeaks::ModelRules rules;
    for (const unsigned seed : {4u, 21u}) {
        SCOPED_TRACE(seed);
        eng::random::seed(seed);
        table = TripeakScene::create();
        runScene(table);
        waitForDeal();
        std::mt19937 choose(seed);
        int played = 0, plays = 0;
        for (int step = 0; step < 120 && !table->tableCleared(); ++step) {
            const model::Table before = table->snapshot();
            ASSERT_EQ(before.cardCount(), 52u);
            std::vector<model::Move> candidates{{{PileRole::Stock, 0}, {PileRole::Waste, 0}, 1}};
            for (int place = 0; place < 28; ++place) {
                candidates.push_back({model::CoverLayout::pileOf(place), {PileRole::Waste, 0}, 1});
            }
            for (const model::Move& move : candidates) {
                ASSERT_EQ(rules.canMove(before, move), sceneAllows(move)) << "from place " << move.from.index;
            }
            const std::vector<model::Move> legal = rules.legalMoves(before);
            if (legal.empty()) break;
            // Table cards first when there are some, so that the play gets somewhere.
            const model::Move move = legal.size() > 1 && choose() % 4 != 0 ? legal[choose() % (legal.size() - 1)]
                                                                            : legal[choose() % legal.size()];
            const int earned = rules.scoreOf(before, move).points;
            const int runningTotal = gameData::getData()->score;
            play(move);
            if (table->tableCleared()) break;  // the win adds its bonuses
            model::Table expected = before;
            rules.apply(expected, move);
            ASSERT_EQ(table->snapshot(), expected) << "after move " << step;
            EXPECT_EQ(gameData::getData()->score - runningTotal, earned);
            plays += earned > 0 ? 1 : 0;
            ++played;
        }
        EXPECT_GT(played, 23);
        EXPECT_GT(plays, 5);
    }
}

}  // namespace
}  // namespace tripeakstest

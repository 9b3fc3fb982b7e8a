// The rules object over the card model answers as the FreeCell table does:
// the same pick-ups, the same legal moves, the same position after each move,
// the same offer.
#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "engine/Engine.h"
#include "games/freecell/FreeCellRules.h"
#include "tests/games/FreeCellFixture.h"

namespace freecelltest {
namespace {

using model::PileId;
using model::PileRole;

class FreeCellModelTest : public FreeCellTest {
protected:
    eng::Array* pileOf(PileId id) const {
        switch (id.role) {
            case PileRole::Column: return column(id.index);
            case PileRole::FreeCell: return freeCell(id.index);
            default: return foundation(id.index);
        }
    }

    // How many cards the table picks up for a touch on element `index` of the pile.
    int scenePickUp(eng::Array* pile, std::size_t index) {
        table->getMoveStack(pile->at<cardDetails>(index));
        const int count = static_cast<int>(table->cardTable.moveStack->count());
        table->emptymoveStack();
        return count;
    }

    // The table's answer for moving the `count` top cards of one pile onto another.
    bool sceneAllows(const model::Move& move) {
        eng::Array* from = pileOf(move.from);
        if (static_cast<int>(from->count()) - 1 < move.count) return false;
        table->getMoveStack(from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count)));
        const bool allowed = static_cast<int>(table->cardTable.moveStack->count()) == move.count &&
                             table->canMove(table->cardTable.moveStack, pileOf(move.to));
        table->emptymoveStack();
        return allowed;
    }

    static std::vector<PileId> allPiles() {
        std::vector<PileId> ids;
        for (int i = 0; i < 8; ++i) ids.push_back({PileRole::Column, i});
        for (int i = 0; i < 4; ++i) ids.push_back({PileRole::FreeCell, i});
        for (int k = 0; k < 4; ++k) ids.push_back({PileRole::Foundation, k});
        return ids;
    }

    // Makes the move as a player would: a drag of its lowest card onto the pile.
    void play(const model::Move& move) {
        eng::Array* from = pileOf(move.from);
        drag(from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count)), top(pileOf(move.to)));
    }
};

TEST_F(FreeCellModelTest, RulesAgreeWithTheTableOverRandomPlay) {
    const freecell::FreeCellRules rules;
    int played = 0;
    for (unsigned deal = 1; deal <= 2; ++deal) {
        SCOPED_TRACE(deal);
        eng::random::seed(deal * 101);
        table = FreecelGameScene::create();
        ASSERT_NE(table, nullptr);
        runScene(table);
        std::mt19937 choose(deal);
        for (int step = 0; step < 120; ++step) {
            const model::Table before = table->snapshot();
            ASSERT_EQ(before.cardCount(), 52u);
            std::vector<model::Move> allowed;
            for (const PileId id : allPiles()) {
                eng::Array* pile = pileOf(id);
                for (std::size_t i = 1; i < pile->count(); ++i) {
                    ASSERT_EQ(rules.pickUp(before, id, static_cast<int>(i) - 1), scenePickUp(pile, i));
                }
                for (int count = 1; count < static_cast<int>(pile->count()); ++count) {
                    for (const PileId to : allPiles()) {
                        const model::Move move{id, to, count};
                        if (rules.canMove(before, move)) allowed.push_back(move);
                        ASSERT_EQ(rules.canMove(before, move), sceneAllows(move))
                            << "from " << static_cast<int>(id.role) << id.index << " to " << static_cast<int>(to.role)
                            << to.index << " count " << count;
                    }
                }
            }
            const std::vector<model::Move> legal = rules.legalMoves(before);
            // The listed moves are exactly the moves allowed, each once.
            ASSERT_EQ(legal.size(), allowed.size());
            for (const model::Move& move : allowed) {
                ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end());
            }
            if (legal.empty()) break;
            const model::Move move = legal[choose() % legal.size()];
            const bool decided = table->gameState == 2;
            play(move);
            model::Table expected = before;
            rules.apply(expected, move);
            ASSERT_EQ(table->snapshot(), expected) << "after move " << step;
            // The offer comes with the move that decides the game, and only then.
            EXPECT_EQ(table->gameState == 2, decided || rules.offersAutoComplete(expected));
            if (!decided && table->gameState == 2) {
                ASSERT_NE(dialog(), nullptr);
                pressDialogButton("no");
                advance(0.35);
            }
            ++played;
        }
    }
    EXPECT_GT(played, 150) << "the play must go somewhere";
}

}  // namespace
}  // namespace freecelltest

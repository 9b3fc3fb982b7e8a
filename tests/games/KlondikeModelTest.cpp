// The rules object over the card model answers as the Klondike table does:
// the same legal moves, the same points, the same position after each move.
#include <gtest/gtest.h>

#include <random>

#include "engine/Engine.h"
#include "games/klondike/KlondikeModelRules.h"
#include "tests/games/KlondikeFixture.h"

namespace klondiketest {
namespace {

using model::PileId;
using model::PileRole;

// Sets two judges side by side: the running scene, asked through pileOf and sceneAllows, and the
// model's rules, asked about a snapshot of the same table. A model move names piles by role and
// index, so each helper here first translates it into the scene's arrays.
class KlondikeModelTest : public KlondikeTest {
protected:
    // The index counts only for columns and foundations; for the waste and the stock it is
    // ignored.
    eng::Array* pileOf(PileId id) const {
        switch (id.role) {
            case PileRole::Column: return column(id.index);
            case PileRole::Foundation: return foundation(id.index);
            case PileRole::Waste: return waste();
            default: return stock();
        }
    }

    // The scene's answer for moving the `count` top cards of one pile onto another.
    bool sceneAllows(const model::Move& move) const {
        eng::Array* from = pileOf(move.from);
        // The array's first entry is the base record, so a pile with count() 4 holds three cards
        // and a move of four is refused here. Without this check the loop below would pick up the
        // base record or start at a wrapped index.
        if (static_cast<int>(from->count()) - 1 < move.count) return false;
        eng::RefPtr<eng::Array> stack = eng::Array::create();
        for (std::size_t i = from->count() - static_cast<std::size_t>(move.count); i < from->count(); ++i) {
            const cardDetails* element = from->at<cardDetails>(i);
            if (!element->faceUp) return false;  // nothing face down is picked up
            stack->addObject(from->objectAtIndex(i));
        }
        // The source's own limits are settled before the scene is asked: nothing is dragged off
        // the stock, and the waste and foundations give up one card at a time.
        if (move.from.role == PileRole::Stock || (move.from.role != PileRole::Column && move.count != 1)) return false;
        return table->canMove(stack, pileOf(move.to));
    }

    // Every move between the piles that take cards, of every face-up run.
    static std::vector<model::Move> candidateMoves(const model::Table& position) {
        // The waste is added as a source only, and stock moves are left out. Counts go up to the
        // whole pile, so runs reaching into face-down cards are asked about too, and both judges
        // must refuse them. A column of three cards gives 3 x 10 = 30 candidates, a waste of two
        // gives 2 x 11 = 22.
        std::vector<model::Move> moves;
        std::vector<PileId> targets;
        for (int i = 0; i < 7; ++i) targets.push_back({PileRole::Column, i});
        for (int k = 0; k < 4; ++k) targets.push_back({PileRole::Foundation, k});
        std::vector<PileId> sources = targets;
        sources.push_back({PileRole::Waste, 0});
        for (const PileId from : sources) {
            const model::Pile* pile = position.find(from);
            for (int count = 1; pile && count <= static_cast<int>(pile->cards.size()); ++count) {
                for (const PileId to : targets) {
                    if (!(to == from)) moves.push_back({from, to, count});
                }
            }
        }
        return moves;
    }

    // Makes the move as a player would: a tap on the stock, or a drag onto the pile.
    void play(const model::Move& move) {
        // Drawing and turning the waste back over are the same gesture, a tap on the stock, so
        // either end of the move being the stock leads here.
        if (move.from.role == PileRole::Stock || move.to.role == PileRole::Stock) {
            tapStock();
        } else {
            eng::Array* from = pileOf(move.from);
            // The lowest card of the moving run, the one a player grabs. With the base record and
            // five cards, count() is 6, and a move of two starts at index 4. The drop point is the
            // target's last entry, which is the base record when that pile is empty.
            const cardDetails* first = from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count));
            drag(first, top(pileOf(move.to)));
        }
        waitForCards();
    }
};

// Model and scene advance in lockstep: each step compares legality for the candidates, plays one
// legal move on the scene, applies it to a copy of the snapshot and expects equal positions.
TEST_F(KlondikeModelTest, RulesAgreeWithTheTableOverRandomPlay) {
    for (int scoring : {1, 2}) {
        SCOPED_TRACE(scoring);
        // The engine's seed fixes the deal, so it has to come before startTable. The choice of
        // moves uses its own generator below and does not disturb the engine's.
        eng::random::seed(scoring == 1 ? 7 : 11);
        startTable(scoring, {});
        const klondike::ModelRules rules(scoring == 2 ? klondike::Scoring::Vegas : klondike::Scoring::Standard);
        std::mt19937 choose(static_cast<unsigned>(scoring));
        int played = 0;
        for (int step = 0; step < 150 && table->gameState == 0 && !table->bPopup; ++step) {
            const model::Table before = table->snapshot();
            ASSERT_EQ(before.cardCount(), 52u);
            for (const model::Move& move : candidateMoves(before)) {
                // Refusals are compared as well as permissions, so a rule that is too strict fails
                // just like one that is too loose.
                ASSERT_EQ(rules.canMove(before, move), sceneAllows(move))
                    << "from " << static_cast<int>(move.from.role) << move.from.index << " to "
                    << static_cast<int>(move.to.role) << move.to.index << " count " << move.count;
            }
            const std::vector<model::Move> legal = rules.legalMoves(before);
            // Must come before the pick, since a modulo by zero is undefined.
            if (legal.empty()) break;
            const model::Move move = legal[choose() % legal.size()];
            const model::MoveScore earned = rules.scoreOf(before, move);
            const int score = table->score, moves = table->moves;
            play(move);
            // Leaves before the comparison, so the deciding move is neither checked nor counted in
            // played.
            if (table->bPopup) break;  // the offer opened: the move decided the game
            model::Table expected = before;
            rules.apply(expected, move);
            ASSERT_EQ(table->snapshot(), expected) << "after move " << step;
            EXPECT_EQ(table->score - score, earned.points);
            EXPECT_EQ(table->moves - moves, earned.moves);
            ++played;
        }
        // The loop has several early exits; this keeps a run that stopped at once from passing
        // with almost nothing compared.
        EXPECT_GT(played, 20) << "the play must go somewhere";
    }
}

TEST_F(KlondikeModelTest, AnswersForAPositionWithoutATable) {
    // The piles have to be added first, because the card assignments below dereference what find
    // returns.
    model::Table position;
    for (int i = 0; i < 7; ++i) position.add({PileRole::Column, i});
    for (int k = 0; k < 4; ++k) position.add({PileRole::Foundation, k});
    position.add({PileRole::Stock, 0});
    position.add({PileRole::Waste, 0});
    // Column 0: a face-down Five under the red Ace of Hearts; column 1: the black Deuce of Spades.
    position.find({PileRole::Column, 0})->cards = {{3, 4, 0, true, false}, {25, model::ACE, 1, false, true}};
    position.find({PileRole::Column, 1})->cards = {{27, model::DEUCE, 2, true, true}};
    const klondike::ModelRules rules(klondike::Scoring::Standard);

    const model::Move aceHome{{PileRole::Column, 0}, {PileRole::Foundation, 2}, 1};
    const model::Move aceOnDeuce{{PileRole::Column, 0}, {PileRole::Column, 1}, 1};
    EXPECT_TRUE(rules.canMove(position, aceHome));
    EXPECT_TRUE(rules.canMove(position, aceOnDeuce));
    // A run of two would start at the face-down Five.
    EXPECT_FALSE(rules.canMove(position, {{PileRole::Column, 0}, {PileRole::Column, 1}, 2})) << "face down";
    // Model piles have no base record, so index 0 is already the Five. It yields no cards, while
    // index 1 yields the Ace alone.
    EXPECT_EQ(rules.pickUp(position, {PileRole::Column, 0}, 0), 0);
    EXPECT_EQ(rules.pickUp(position, {PileRole::Column, 0}, 1), 1);
    // Ten for a column card going home plus five for the card it uncovers.
    EXPECT_EQ(rules.scoreOf(position, aceHome).points, 15) << "home, and the Five is turned";
    EXPECT_FALSE(rules.offersAutoComplete(position));
    // Changes the position in place. The Five is turned by the same call, and with no face-down
    // card left the answer about the offer flips from false to true.
    rules.apply(position, aceHome);
    EXPECT_TRUE(position.find({PileRole::Column, 0})->cards.back().faceUp);
    EXPECT_TRUE(rules.offersAutoComplete(position));
    // The Five and the Deuce still lie in columns, so an offer is not yet a win.
    EXPECT_FALSE(rules.isWon(position));
}

}  // namespace
}  // namespace klondiketest

// The rules object over the card model answers as the Spider table does: the
// same legal moves, the same points, the same position after each move.
#include <gtest/gtest.h>

#include <random>

#include "engine/Engine.h"
#include "games/spider/SpiderModelRules.h"
#include "tests/games/SpiderFixture.h"

namespace spidertest {
namespace {

using model::PileId;
using model::PileRole;

// Runs King ... Three wait on columns 0 to 3 for the Deuce and Ace on columns
// 4 to 7 (as in the game won by touch), so that play completes runs.
const Layout EASY_GAME = {
    {"KQJT98", "KQJT98", "KQJT98", "KQJT98", "KQJT9", "KQJT9", "KQJT9", "KQJT9", "A2345", "A2345"},
    {"7777888855", "6666777744", "5555666633", "4444222222", "3333AAAAAA"},
};

// Puts each question to a live table and to the rules object over a snapshot of it, and expects
// one answer. candidateMoves lists the questions, sceneAllows gets the table's answer without
// moving a card, and play then makes one legal move for real. The questions must come before the
// move, since both sides have to speak of the same position.
class SpiderModelTest : public SpiderTest {
protected:
    eng::Array* pileOf(PileId id) const { return table->piles.pileOf(id); }

    // The table's answer for the move, asked as a touch would ask it.
    bool sceneAllows(const model::Move& move) const {
        if (move.from.role == PileRole::StockGroup) {
            // A deal counts as legal only from the last group, with all its cards, and with column
            // 0 named as its target. The test for an empty stock comes first, so that last is not
            // asked of an empty array.
            eng::Array* group = pileOf(move.from);
            return !table->stockGroups->empty() && group == table->stockGroups->last<eng::Array>() &&
                   move.to == PileId{PileRole::Column, 0} && move.count == static_cast<int>(group->count());
        }
        eng::Array* from = pileOf(move.from);
        // A column's array holds a base record at index 0, which is not a card: six cards give a
        // count of 7, so moves of 1 to 6 pass here and a move of 7 is refused.
        if (!from || static_cast<int>(from->count()) - 1 < move.count) return false;
        // Counts back from the top: with an array of 7 and a move of 2 this is index 5, the lower
        // of the two cards.
        cardDetails* touched = from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count));
        if (!touched->faceUp) return false;  // a face-down card does not answer
        table->getMoveStack(touched);
        // The touch decides how many cards come along. If the stack does not hold exactly
        // move.count cards, a player could not make this move, wherever it goes.
        const bool allowed = static_cast<int>(table->cardTable.moveStack->count()) == move.count &&
                             table->canMove(table->cardTable.moveStack, pileOf(move.to));
        // The stack belongs to the table, so it is emptied before the next candidate or the real
        // drag uses it.
        table->emptymoveStack();
        return allowed;
    }

    // Every move between columns of every length, and a deal from every group.
    static std::vector<model::Move> candidateMoves(const model::Table& position) {
        // Illegal moves belong in the list, so that refusals are compared too. A column of six
        // cards gives 6 lengths times 9 targets, 54 moves; an empty one gives none.
        std::vector<model::Move> moves;
        for (int i = 0; i < 10; ++i) {
            const model::Pile* pile = position.find({PileRole::Column, i});
            for (int count = 1; pile && count <= static_cast<int>(pile->cards.size()); ++count) {
                for (int j = 0; j < 10; ++j) {
                    if (j != i) moves.push_back({{PileRole::Column, i}, {PileRole::Column, j}, count});
                }
            }
        }
        for (const model::Pile* group : position.piles(PileRole::StockGroup)) {
            if (group) moves.push_back({group->id, {PileRole::Column, 0}, static_cast<int>(group->cards.size())});
        }
        return moves;
    }

    // Makes the move as a player would: a touch on the stock, or a drag onto the column.
    void play(const model::Move& move) {
        // The caller takes a snapshot right after this returns, so a drag also waits for a
        // completed run to leave its column.
        if (move.from.role == PileRole::StockGroup) {
            dealStock();
        } else {
            dragRun(move.from.index, move.count, move.to.index);
            waitForRun();
        }
    }
};

TEST_F(SpiderModelTest, RulesAgreeWithTheTableOverRandomPlay) {
    const spider::ModelRules rules;
    const struct {
        const char* name;
        bool easyGame;
        bool runsFirst;  // play a move that completes a run whenever there is one
    } plays[] = {{"a random deal", false, false}, {"a deal that completes runs", true, true}};
    for (const auto& how : plays) {
        SCOPED_TRACE(how.name);
        if (how.easyGame) {
            startTable(EASY_GAME);
        } else {
            // Seeded before the scene is made and run, so that the random deal is the same each
            // time.
            eng::random::seed(23);
            table = SpiderGameScene::create();
            runScene(table);
        }
        // The choice of moves has its own generator and does not draw on the engine's random
        // numbers. The fixed seed makes a failing step come back at the same place.
        std::mt19937 choose(5);
        int played = 0, runs = 0;
        for (int step = 0; step < 120 && !table->bPopup; ++step) {
            const model::Table before = table->snapshot();
            ASSERT_EQ(before.cardCount(), 104u);
            for (const model::Move& move : candidateMoves(before)) {
                ASSERT_EQ(rules.canMove(before, move), sceneAllows(move))
                    << "from " << static_cast<int>(move.from.role) << move.from.index << " to " << move.to.index
                    << " count " << move.count;
            }
            const std::vector<model::Move> legal = rules.legalMoves(before);
            if (legal.empty()) break;
            model::Move move = legal[choose() % legal.size()];
            for (const model::Move& candidate : legal) {
                // With several completing moves the last one in the list wins; with none the
                // random choice stands.
                if (how.runsFirst && spider::ModelRules::completesRun(before, candidate)) move = candidate;
            }
            const model::MoveScore earned = rules.scoreOf(before, move);
            // Read before the move, because the rules give the change a move makes while the table
            // keeps running totals.
            const int score = table->score, moves = table->moves;
            play(move);
            // The expected position grows from the snapshot by the rules alone, so it owes nothing
            // to what the table did.
            model::Table expected = before;
            rules.apply(expected, move);
            ASSERT_EQ(table->snapshot(), expected) << "after move " << step;
            EXPECT_EQ(table->score - score, earned.points);
            EXPECT_EQ(table->moves - moves, earned.moves);
            EXPECT_EQ(rules.isWon(expected), table->bPopup);
            // An ordinary move earns -1 and one that completes a run 99, so points above zero mark
            // a run.
            runs += earned.points > 0 ? 1 : 0;
            ++played;
        }
        // Without this a play that broke off at once, with no legal move, would pass having
        // compared almost nothing.
        EXPECT_GT(played, 20) << "the play must go somewhere";
        if (how.runsFirst) {
            EXPECT_GE(runs, 2) << "runs must leave";
        }
    }
}

TEST_F(SpiderModelTest, AnswersForAPositionWithoutATable) {
    model::Table position;
    for (int i = 0; i < 10; ++i) position.add({PileRole::Column, i});
    for (int k = 0; k < 5; ++k) position.add({PileRole::StockGroup, k});
    const auto card = [](char rank, bool faceUp) { return model::Card{0, valueOf(rank), 0, true, faceUp}; };
    // Column 0: King ... Three over a face-down Five; column 1: the Deuce and Ace.
    auto& first = position.find({PileRole::Column, 0})->cards;
    first.push_back(card('5', false));
    for (char rank : std::string("KQJT9876543")) first.push_back(card(rank, true));
    position.find({PileRole::Column, 1})->cards = {card('9', false), card('2', true), card('A', true)};
    // Only group 3 has cards, so the deal must be found there and not simply in the
    // highest-numbered group.
    position.find({PileRole::StockGroup, 3})->cards.assign(10, card('7', false));
    const spider::ModelRules rules;

    const model::Move finish{{PileRole::Column, 1}, {PileRole::Column, 0}, 2};
    // The last argument is an index from the bottom: 1 is the Deuce, which brings the Ace along,
    // and 0 is the face-down Nine.
    EXPECT_EQ(rules.pickUp(position, {PileRole::Column, 1}, 1), 2);
    EXPECT_EQ(rules.pickUp(position, {PileRole::Column, 1}, 0), 0) << "face down";
    EXPECT_EQ(rules.pickUp(position, {PileRole::StockGroup, 3}, 9), 0) << "the stock deals";
    EXPECT_TRUE(rules.canMove(position, finish));
    EXPECT_FALSE(rules.canMove(position, {{PileRole::Column, 1}, {PileRole::Column, 0}, 1})) << "an Ace on a Three";
    // The run's hundred less the point that the move itself costs.
    EXPECT_EQ(rules.scoreOf(position, finish).points, 99);
    const model::Move deal{{PileRole::StockGroup, 3}, {PileRole::Column, 0}, 10};
    ASSERT_EQ(spider::ModelRules::stockDeal(position), deal);
    EXPECT_FALSE(rules.canMove(position, {{PileRole::StockGroup, 2}, {PileRole::Column, 0}, 10}));
    EXPECT_EQ(rules.scoreOf(position, deal).moves, 0);

    // Eleven cards and the two that arrive make thirteen, so the run leaves in the same step, and
    // the cards uncovered in both columns turn face up.
    rules.apply(position, finish);
    ASSERT_EQ(position.count(PileRole::Discard), 1u);
    const model::Pile* run = position.find({PileRole::Discard, 0});
    // The discarded run lies in the reverse of its column order, with the Ace first.
    EXPECT_EQ(run->cards.front().value, model::ACE);
    EXPECT_EQ(run->cards.back().value, model::KING);
    EXPECT_EQ(position.find({PileRole::Column, 0})->cards, std::vector<model::Card>{card('5', true)});
    EXPECT_TRUE(position.find({PileRole::Column, 1})->cards.back().faceUp);
    EXPECT_FALSE(rules.isWon(position));

    rules.apply(position, deal);
    EXPECT_TRUE(position.find({PileRole::StockGroup, 3})->empty());
    // Column 9 was empty, so the card dealt to it lies there alone, and face up.
    EXPECT_EQ(position.find({PileRole::Column, 9})->cards, std::vector<model::Card>{card('7', true)});
    EXPECT_FALSE(spider::ModelRules::stockDeal(position));
}

}  // namespace
}  // namespace spidertest

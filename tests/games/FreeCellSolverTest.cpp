// The FreeCell solver on built positions whose answer is known, and at the
// table: a deal's winning line played by touch wins the game, and the hint
// points at the first move of a winning line.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "games/freecell/FreeCellRules.h"
#include "games/freecell/FreeCellSolverTraits.h"
#include "cards/table/SolverPlay.h"
#include "tests/games/FreeCellFixture.h"
#include "tests/support/table/SolverBounds.h"

namespace freecelltest {
namespace {

using model::PileId;
using model::PileRole;

constexpr int CLUBS = 0, HEARTS = 1, SPADES = 2, DIAMONDS = 3;

// The card of `suit` at `rank` in the order cards go home (Ace 1 ... King 13).
model::Card cardAt(int rank, int suit) {
    const int value = rank == 1 ? model::ACE : rank - 1;
    return {suit * 13 + value - 1, value, suit, suit == CLUBS || suit == SPADES, true};
}

// `columns` columns, `cells` free cells, and each suit home up to `homeUpTo[suit]`.
model::Table position(std::array<int, 4> homeUpTo, int cells = 4, int columns = 8) {
    model::Table table;
    for (int i = 0; i < columns; ++i) table.add({PileRole::Column, i});
    for (int i = 0; i < cells; ++i) table.add({PileRole::FreeCell, i});
    for (int k = 0; k < 4; ++k) {
        model::Pile& home = table.add({PileRole::Foundation, k});
        for (int rank = 1; rank <= homeUpTo[static_cast<std::size_t>(k)]; ++rank) home.cards.push_back(cardAt(rank, k));
    }
    return table;
}

std::vector<model::Card>& column(model::Table& table, int i) { return table.find({PileRole::Column, i})->cards; }

solver::Answer solve(const model::Table& table) {
    // Bounded by positions only: a loaded machine gives the same answers.
    return solver::solve(freecell::FreeCellRules(), freecell::SolverTraits(), table, {200'000, 1e9});
}

void expectTheLineWins(const model::Table& start, const solver::Answer& answer) {
    const freecell::FreeCellRules rules;
    model::Table replay = start;
    for (const model::Move& move : answer.line) {
        ASSERT_TRUE(rules.canMove(replay, move));
        rules.apply(replay, move);
    }
    EXPECT_TRUE(rules.isWon(replay));
}

TEST(FreeCellSolver, BuiltPositionsGetTheirKnownAnswers) {
    // Only the Kings are left, each on its own column: four moves home.
    model::Table kings = position({12, 12, 12, 12});
    for (int suit = 0; suit < 4; ++suit) column(kings, suit * 2).push_back(cardAt(13, suit));
    const solver::Answer won = solve(kings);
    ASSERT_EQ(won.verdict, solver::Verdict::Winnable);
    EXPECT_EQ(won.line.size(), 4u);
    expectTheLineWins(kings, won);

    // Each red Queen lies under the King of the other red suit, with no free
    // cell and no empty column to lift a King off: lost, though the search may
    // still take the black Kings back from home.
    model::Table locked = position({13, 11, 13, 11}, 0, 2);
    column(locked, 0) = {cardAt(12, HEARTS), cardAt(13, DIAMONDS)};
    column(locked, 1) = {cardAt(12, DIAMONDS), cardAt(13, HEARTS)};
    EXPECT_EQ(solve(locked).verdict, solver::Verdict::NotWinnable);

    // One free cell: the one way out is a red King into it, then its Queen
    // home, then the other King into the emptied column.
    model::Table narrow = position({13, 11, 13, 11}, 1, 2);
    column(narrow, 0) = column(locked, 0);
    column(narrow, 1) = column(locked, 1);
    const solver::Answer way = solve(narrow);
    ASSERT_EQ(way.verdict, solver::Verdict::Winnable);
    ASSERT_FALSE(way.line.empty());
    EXPECT_EQ(way.line.front().to.role, PileRole::FreeCell);
    expectTheLineWins(narrow, way);
}

class FreeCellSolverTableTest : public FreeCellTest {
protected:
    PositionBoundedSolving bounds;
    // The solver's answer for the dealt position, as the table asks it.
    solver::Answer answerAtTheTable() const {
        return solver::solve(freecell::FreeCellRules(), freecell::SolverTraits(), table->snapshot(),
                             SolverPlay::hintLimits);
    }
    eng::Array* pileOf(PileId id) const {
        switch (id.role) {
            case PileRole::FreeCell: return freeCell(id.index);
            case PileRole::Foundation: return foundation(id.index);
            default: return column(id.index);
        }
    }
};

TEST_F(FreeCellSolverTableTest, TheWinningLinePlayedByTouchWinsTheGame) {
    startTable();
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
    const solver::Answer answer = answerAtTheTable();
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable);
    for (const model::Move& move : answer.line) {
        if (table->bPopup) break;  // the auto-complete offer: the rest goes home by itself
        eng::Array* from = pileOf(move.from);
        const cardDetails* first = from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count));
        drag(first, top(pileOf(move.to)));
        waitForCards();
    }
    if (table->bPopup) {
        pressDialogButton("yes");
        advance(8);
    }
    EXPECT_EQ(foundationCards(), 52);
}

TEST_F(FreeCellSolverTableTest, TheHintPointsAtTheFirstMoveOfAWinningLine) {
    startTable();
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    const solver::Answer answer = answerAtTheTable();
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable);
    const model::Move first = answer.line.front();
    eng::Array* from = pileOf(first.from);
    cardDetails* card = from->at<cardDetails>(from->count() - static_cast<std::size_t>(first.count));
    const float resting = card->sprite->getScale();
    const model::Table before = table->snapshot();
    eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
    keys->dispatchKey(eng::KeyCode::H, true);
    keys->dispatchKey(eng::KeyCode::H, false);
    EXPECT_TRUE(advanceUntil([&] { return card->sprite->getScale() > resting; })) << "the card of the move pulses";
    advance(1);
    EXPECT_FLOAT_EQ(card->sprite->getScale(), resting);
    EXPECT_EQ(table->snapshot(), before) << "a hint moves nothing";
}

}  // namespace
}  // namespace freecelltest

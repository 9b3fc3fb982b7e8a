// Pyramid's rules without a table: which cards pair, the countdown's penalty
// and the time bonus, and the rules object over positions of the card model.
#include <gtest/gtest.h>

#include "cards/model/CoverLayout.h"
#include "games/pyramid/PyramidModelRules.h"
#include "games/pyramid/PyramidRules.h"
#include "tests/games/PyramidFixture.h"

namespace pyramidtest {
namespace {

using model::PileId;
using model::PileRole;

// Values: Deuce 1 ... Ten 9, Jack 10, Queen 11, King 12, Ace 13.
constexpr int SIX = 5, SEVEN = 6, TEN = 9, THREE = 2, QUEEN = 11, KING = 12, ACE = 13, DEUCE = 1, JACK = 10;

// Values run one below the face for Deuce to King, so pairs that make thirteen add up to 11 here
// (Seven 6 + Six 5), and Queen 11 with Ace 13 to 24. The false cases include the near misses: King
// with Deuce adds up to 13 and King with King to 24, so a check on those sums alone would let them
// through.
TEST(PyramidRulesTest, RanksAddingUpToThirteenPairAndKingsNeverDo) {
    const struct {
        int moving, target;
        bool pair;
    } cases[] = {
        {SEVEN, SIX, true},   {SIX, SEVEN, true}, {QUEEN, ACE, true},  {ACE, QUEEN, true},  {DEUCE, JACK, true},
        {THREE, TEN, true},   {SEVEN, SEVEN, false}, {ACE, ACE, false}, {SIX, TEN, false},  {KING, KING, false},
        {KING, DEUCE, false}, {KING, ACE, false}, {QUEEN, KING, false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(pyramid::isPair(test.moving, test.target), test.pair) << test.moving << " on " << test.target;
    }
}

// The bonuses fit timeLeft * 800 / 550 cut to a whole number: 600 gives 872.7, so 872, and 300
// gives 436.4, so 436. The penalty takes two points but stops at zero, so 1 becomes 0 and not -1.
TEST(PyramidRulesTest, TimeBonusAndPenalty) {
    const struct {
        int timeLeft, bonus;
    } bonuses[] = {{600, 872}, {550, 800}, {300, 436}, {1, 1}, {0, 0}};
    for (const auto& test : bonuses) EXPECT_EQ(pyramid::timeBonus(test.timeLeft), test.bonus) << test.timeLeft;
    EXPECT_EQ(pyramid::afterPenalty(100), 98);
    EXPECT_EQ(pyramid::afterPenalty(1), 0);
    EXPECT_EQ(pyramid::afterPenalty(0), 0);
    EXPECT_TRUE(pyramid::isPenaltyTick(570));
    EXPECT_TRUE(pyramid::isPenaltyTick(0));
    EXPECT_FALSE(pyramid::isPenaltyTick(571));
}

model::Card cardNamed(const std::string& name, bool faceUp = true) {
    const int index = deckIndexOf(name);
    // Each suit takes thirteen indices in a row: index 5 is value 6 (a Seven) in suit 0, index 13
    // is value 1 (a Deuce) in suit 1.
    return {index, index % 13 + 1, index / 13, (index / 13) % 2 == 0, faceUp, false};
}

// A position with the named cards on their places (row, k) and nothing else.
model::Table positionWith(const std::vector<std::pair<std::pair<int, int>, std::string>>& cards) {
    model::Table table = pyramid::ModelRules::emptyTable();
    for (const auto& [place, name] : cards) {
        // The pointer from find is used unchecked, so name only places that have a pile in the
        // empty table, each of them once.
        table.find(model::CoverLayout::pileOf(model::CoverLayout::pyramidPlace(place.first, place.second)))
            ->cards.push_back(cardNamed(name));
    }
    return table;
}

// The pile's index counts the places row by row, row * (row + 1) / 2 + k: (3, 0) is 6 and (6, 6)
// is 27.
PileId placeAt(int row, int k) { return model::CoverLayout::pileOf(model::CoverLayout::pyramidPlace(row, k)); }

TEST(PyramidRulesTest, ACardIsFreeOnlyOnceBothCardsBelowItHaveGone) {
    const pyramid::ModelRules rules;
    // Row 3's first card is a Seven; of the two below it only the right one is left.
    model::Table table = positionWith({{{3, 0}, "7S"}, {{4, 1}, "9H"}, {{4, 2}, "6D"}, {{6, 6}, "KD"}});
    const model::Move sevenOnSix{placeAt(3, 0), placeAt(4, 2), 1};
    EXPECT_FALSE(rules.canMove(table, sevenOnSix)) << "the Nine still lies on the Seven";
    EXPECT_EQ(rules.pickUp(table, placeAt(3, 0), 0), 0);
    EXPECT_EQ(rules.pickUp(table, placeAt(4, 2), 0), 1);
    EXPECT_EQ(rules.pickUp(table, placeAt(6, 6), 0), 0) << "a King goes at the touch";
    // The Nine is taken off without a move, so the discard is still empty when the pair arrives
    // there.
    table.find(placeAt(4, 1))->cards.clear();
    EXPECT_TRUE(rules.canMove(table, sevenOnSix));
    EXPECT_EQ(rules.scoreOf(table, sevenOnSix).points, 20);
    EXPECT_EQ(rules.scoreOf(table, {placeAt(6, 6), {PileRole::Discard, 0}, 1}).points, 10);

    // The move's target is the Six's place, yet both cards end up on the discard.
    rules.apply(table, sevenOnSix);
    EXPECT_EQ(table.find({PileRole::Discard, 0})->cards,
              (std::vector<model::Card>{cardNamed("7S"), cardNamed("6D")}))
        << "face up, in deck order";
    EXPECT_FALSE(rules.isWon(table));
    rules.apply(table, {placeAt(6, 6), {PileRole::Discard, 0}, 1});
    EXPECT_TRUE(rules.isWon(table));
}

TEST(PyramidRulesTest, TheStockDrawsKingsAwayAndTurnsOverWhileTurnsAreLeft) {
    const pyramid::ModelRules rules;
    model::Table table = positionWith({{{6, 0}, "AS"}});
    // The back of the vector is the top of the stock, so the King is drawn first and the Queen
    // lies under it.
    table.find({PileRole::Stock, 0})->cards = {cardNamed("QH", false), cardNamed("KC", false)};
    table.turnsLeft = 1;
    const PileId stock{PileRole::Stock, 0}, waste{PileRole::Waste, 0}, discard{PileRole::Discard, 0};
    EXPECT_FALSE(rules.canMove(table, {stock, waste, 1})) << "a King is not drawn onto the waste";
    EXPECT_FALSE(rules.canMove(table, {stock, waste, 2})) << "nor drawn past with the cards under it";
    ASSERT_TRUE(rules.canMove(table, {stock, discard, 1}));
    rules.apply(table, {stock, discard, 1});
    ASSERT_TRUE(rules.canMove(table, {stock, waste, 1}));
    rules.apply(table, {stock, waste, 1});
    EXPECT_TRUE(rules.canMove(table, {waste, placeAt(6, 0), 1})) << "the waste's Queen on the Ace";
    // With the stock empty, the waste may be turned over. The Queen and Ace count as one move, not
    // one for each direction.
    const std::vector<model::Move> legal = rules.legalMoves(table);
    EXPECT_EQ(legal.size(), 2u) << "the pair and the turn of the waste";
    rules.apply(table, {waste, stock, 1});
    EXPECT_EQ(table.turnsLeft, 0);
    EXPECT_EQ(table.find(stock)->cards, std::vector<model::Card>{cardNamed("QH", false)});
    EXPECT_EQ(rules.legalMoves(table).size(), 1u) << "only the draw";
}

}  // namespace
}  // namespace pyramidtest

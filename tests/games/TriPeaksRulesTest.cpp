// TriPeaks' rules without a table: the fit, the time bonus, the cover links
// and the rules object over positions of the card model.
#include <gtest/gtest.h>

#include "cards/model/CoverLayout.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "tests/games/TriPeaksFixture.h"

namespace tripeakstest {
namespace {

using model::PileId;
using model::PileRole;

// Card values run from 1 for the Deuce to 13 for the Ace, so the King and Ace are neighbours by
// number and only Ace to Deuce has to go round.
constexpr int DEUCE = 1, THREE = 2, JACK = 10, QUEEN = 11, KING = 12, ACE = 13;

// Ace and Deuce differ by 12 and must fit, King and Deuce differ by 11 and must not. A top of -1
// is no card value, and nothing fits on it.
TEST(TriPeaksRulesTest, ACardFitsOneRankAboveOrBelowWithTheAceNextToKingAndDeuce) {
    const struct {
        int card, top;
        bool fits;
    } cases[] = {
        {QUEEN, KING, true}, {QUEEN, JACK, true}, {ACE, KING, true},   {ACE, DEUCE, true},  {DEUCE, ACE, true},
        {DEUCE, THREE, true}, {KING, ACE, true},  {KING, DEUCE, false}, {DEUCE, KING, false}, {QUEEN, QUEEN, false},
        {THREE, ACE, false}, {QUEEN, -1, false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(tripeaks::fits(test.card, test.top), test.fits) << test.card << " on " << test.top;
    }
}

// The share is rounded down: after 100 seconds 200 of 300 are left, and 1000 * 200 / 300 gives
// 666. With one second left, 200 / 300 gives 0.
TEST(TriPeaksRulesTest, TheTimeBonusIsTheShareOfThe300SecondsLeft) {
    EXPECT_EQ(tripeaks::timeBonus(60, 200), 160);
    EXPECT_EQ(tripeaks::timeBonus(0, 200), 200);
    EXPECT_EQ(tripeaks::timeBonus(299, 200), 0);
    EXPECT_EQ(tripeaks::timeBonus(100, 1000), 666);
}

TEST(TriPeaksRulesTest, EachCardAboveTheLowestRowLiesUnderTwo) {
    // In row 0 card k lies under 2k and 2k + 1. Row 1 skips a card after each pair, so k lies
    // under k + k / 2 and the next: card 4 under 6 and 7. In row 2 it is k and k + 1.
    const struct {
        int row, k, left, right;
    } cases[] = {{0, 0, 0, 1}, {0, 2, 4, 5}, {1, 0, 0, 1}, {1, 1, 1, 2}, {1, 4, 6, 7}, {1, 5, 7, 8}, {2, 8, 8, 9}};
    for (const auto& test : cases) {
        EXPECT_EQ(tripeaks::coveredBy(test.row, test.k), (std::array<int, 2>{test.left, test.right}))
            << test.row << " " << test.k;
    }
    EXPECT_EQ(tripeaks::places().size(), 28);
    // Places are numbered through the rows from the peaks, while the links of coveredBy(row, k)
    // count within the next row; this checks that the two agree.
    EXPECT_EQ(tripeaks::places().place(tripeaks::placeOf(2, 3)).coveredBy,
              (std::array<int, 2>{tripeaks::placeOf(3, 3), tripeaks::placeOf(3, 4)}));
    EXPECT_EQ(tripeaks::places().place(tripeaks::placeOf(3, 9)).coveredBy,
              (std::array<int, 2>{model::CoverLayout::NONE, model::CoverLayout::NONE}));
}

// The deck index runs through 13 values for each suit: index 14 gives value 2, a Three, of suit 1.
model::Card cardOf(const std::string& name, bool faceUp) {
    const int index = deckIndexOf(name);
    return {index, index % 13 + 1, index / 13, (index / 13) % 2 == 0, faceUp, false};
}

PileId placePile(int row, int k) { return model::CoverLayout::pileOf(tripeaks::placeOf(row, k)); }

TEST(TriPeaksRulesTest, PlayingTheSecondCardOnACardTurnsItUpAndADrawStartsTheBonusAgain) {
    const tripeaks::ModelRules rules;
    model::Table table = tripeaks::ModelRules::emptyTable();
    table.find(placePile(2, 0))->cards = {cardOf("9S", false)};
    table.find(placePile(3, 0))->cards = {cardOf("4S", true)};
    table.find(placePile(3, 1))->cards = {cardOf("5S", true)};
    table.find({PileRole::Waste, 0})->cards = {cardOf("3H", true)};
    table.find({PileRole::Stock, 0})->cards = {cardOf("KD", false)};
    table.cardBonus = 5;
    const PileId waste{PileRole::Waste, 0}, stock{PileRole::Stock, 0};

    // The draw comes last in the list, an order that callers picking the draw by position rely on.
    EXPECT_EQ(rules.legalMoves(table), (std::vector<model::Move>{{placePile(3, 0), waste, 1}, {stock, waste, 1}}));
    EXPECT_EQ(rules.pickUp(table, placePile(3, 1), 0), 0) << "the Five does not fit on the Three";
    EXPECT_EQ(rules.scoreOf(table, {placePile(3, 0), waste, 1}).points, 5);
    rules.apply(table, {placePile(3, 0), waste, 1});
    EXPECT_FALSE(table.find(placePile(2, 0))->cards.back().faceUp) << "the Five still lies on the Nine";
    // The bonus pays first and then grows by 10: the Four earned 5, the Five earns 15, and 25 is
    // left waiting for a next card.
    EXPECT_EQ(rules.scoreOf(table, {placePile(3, 1), waste, 1}).points, 15);
    rules.apply(table, {placePile(3, 1), waste, 1});
    EXPECT_TRUE(table.find(placePile(2, 0))->cards.back().faceUp);
    EXPECT_EQ(table.cardBonus, 25);
    EXPECT_FALSE(rules.canMove(table, {placePile(2, 0), waste, 1})) << "a Nine on a Five";
    rules.apply(table, {stock, waste, 1});
    EXPECT_EQ(table.cardBonus, 5);
    // The stock is empty now, but the Nine is still in the peaks.
    EXPECT_FALSE(rules.isWon(table));
}

}  // namespace
}  // namespace tripeakstest

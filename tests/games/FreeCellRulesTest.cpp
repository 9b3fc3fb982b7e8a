// FreeCell's rules over the card model, without a table: what a touch picks
// up, where a card may go, when the auto-complete is offered, and the legal
// moves a solver searches.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/freecell/FreeCellRules.h"

namespace {

using model::Card;
using model::PileId;
using model::PileRole;
using Cards = std::vector<Card>;

// The values run one below the card's number: THREE is 2, TEN is 9, and JACK and QUEEN follow as
// 10 and 11. The Deuce, King and Ace come from the model.
constexpr int TWO = model::DEUCE, THREE = 2, FOUR = 3, FIVE = 4, SIX = 5, TEN = 9, JACK = 10, QUEEN = 11;
constexpr int KING = model::KING, ACE = model::ACE;
// The order matters, because card() builds the deck index from the suit's number.
constexpr int CLUBS = 0, HEARTS = 1, SPADES = 2, DIAMONDS = 3;

// Each suit takes 13 deck indices in a row: the Three of Hearts gets 1 * 13 + 2 - 1 = 14. The
// fourth field is true for Clubs and Spades, which sets the two colours apart.
Card card(int value, int suit) { return {suit * 13 + value - 1, value, suit, suit == CLUBS || suit == SPADES, true}; }

PileId column(int i) { return {PileRole::Column, i}; }
PileId freeCell(int i) { return {PileRole::FreeCell, i}; }
PileId foundation(int k) { return {PileRole::Foundation, k}; }

// The piles of a FreeCell table, all empty.
model::Table emptyTable() {
    // Adds each pile the tests look up, so that they can use the result of find without a check
    // for null.
    model::Table table;
    for (int i = 0; i < freecell::COLUMNS; ++i) table.add(column(i));
    for (int i = 0; i < freecell::FREE_CELLS; ++i) table.add(freeCell(i));
    for (int k = 0; k < freecell::FOUNDATIONS; ++k) table.add(foundation(k));
    return table;
}

// The index counts from the bottom of the pile, and the expected number is that of the cards from
// there to the top, or 0 if they are not one proper run. Touching index 2 of the four-card run
// picks up 2 cards; a broken run gives nothing rather than its good upper part.
TEST(FreeCellRules, ATouchPicksUpAProperRunOfAnyLengthOrNothing) {
    const Cards run = {card(KING, SPADES), card(QUEEN, HEARTS), card(JACK, CLUBS), card(TEN, DIAMONDS)};
    // Each of the broken runs fails for one reason: here the values step down by one but both
    // cards are black, and in the next the colours alternate but a value is skipped.
    const Cards sameColour = {card(FIVE, SPADES), card(FOUR, CLUBS)};
    const Cards notOneLower = {card(FIVE, SPADES), card(THREE, HEARTS)};
    // The Ace ranks below the Deuce in a column, and the order does not wrap round, so a King on
    // an Ace is no run.
    const Cards aceOnDeuce = {card(THREE, HEARTS), card(TWO, SPADES), card(ACE, DIAMONDS)};
    const Cards kingOnAce = {card(ACE, HEARTS), card(KING, SPADES)};
    struct Case {
        const char* what;
        PileRole role;
        Cards cards;
        int index, picked;
    } cases[] = {
        {"the whole column", PileRole::Column, run, 0, 4},
        {"from the middle", PileRole::Column, run, 2, 2},
        {"the top card", PileRole::Column, run, 3, 1},
        {"same colours", PileRole::Column, sameColour, 0, 0},
        {"a gap in values", PileRole::Column, notOneLower, 0, 0},
        {"an Ace on a Deuce", PileRole::Column, aceOnDeuce, 0, 3},
        {"a King on an Ace", PileRole::Column, kingOnAce, 0, 0},
        {"a free cell's card", PileRole::FreeCell, {card(FIVE, HEARTS)}, 0, 1},
        {"a foundation's top", PileRole::Foundation, {card(ACE, CLUBS), card(TWO, CLUBS)}, 1, 1},
        {"under a foundation's top", PileRole::Foundation, {card(ACE, CLUBS), card(TWO, CLUBS)}, 0, 0},
        {"past the top", PileRole::Column, run, 4, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(freecell::pickUpCount(test.role, test.cards, test.index), test.picked) << test.what;
    }
}

// Asks fits about one move at a time, with no table. The refused cases are built to be nearly
// right: the King of Spades on the Ace of Hearts has the colours it needs and fails by rank, and
// the Deuce of Hearts would go onto its Ace if it did not bring a second card.
TEST(FreeCellRules, WhereACardMayGo) {
    const Card fiveOfHearts = card(FIVE, HEARTS), sixOfSpades = card(SIX, SPADES);
    const Card sixOfDiamonds = card(SIX, DIAMONDS), king = card(KING, CLUBS), ace = card(ACE, HEARTS);
    const Card deuceOfSpades = card(TWO, SPADES), deuceOfHearts = card(TWO, HEARTS);
    struct Case {
        const char* what;
        // The lowest card of the run being moved, which is the one that must suit the target;
        // count is the length of the run with this card included.
        Card moving;
        int count;
        PileRole from, to;
        // The card on top of the target pile, or null when that pile is empty. It points at the
        // cards declared above, which outlive the loop.
        const Card* top;
        bool allowed;
    } cases[] = {
        {"one lower, other colour", fiveOfHearts, 3, PileRole::Column, PileRole::Column, &sixOfSpades, true},
        {"one lower, same colour", fiveOfHearts, 1, PileRole::Column, PileRole::Column, &sixOfDiamonds, false},
        {"a King's run to an empty column", king, 5, PileRole::Column, PileRole::Column, nullptr, true},
        {"anything else to an empty column", fiveOfHearts, 1, PileRole::FreeCell, PileRole::Column, nullptr, false},
        {"an Ace on a Deuce", ace, 1, PileRole::FreeCell, PileRole::Column, &deuceOfSpades, true},
        {"a King on an Ace", card(KING, SPADES), 1, PileRole::Column, PileRole::Column, &ace, false},
        {"an Ace to an empty foundation", ace, 1, PileRole::Column, PileRole::Foundation, nullptr, true},
        {"a Deuce to an empty foundation", deuceOfHearts, 1, PileRole::Column, PileRole::Foundation, nullptr, false},
        {"the Deuce on its Ace", deuceOfHearts, 1, PileRole::FreeCell, PileRole::Foundation, &ace, true},
        {"another suit's Deuce", deuceOfSpades, 1, PileRole::Column, PileRole::Foundation, &ace, false},
        {"two cards to a foundation", deuceOfHearts, 2, PileRole::Column, PileRole::Foundation, &ace, false},
        {"from one foundation to another", ace, 1, PileRole::Foundation, PileRole::Foundation, nullptr, false},
        {"one card to an empty free cell", fiveOfHearts, 1, PileRole::Column, PileRole::FreeCell, nullptr, true},
        {"a foundation's card to a free cell", ace, 1, PileRole::Foundation, PileRole::FreeCell, nullptr, true},
        {"a second card to a free cell", fiveOfHearts, 1, PileRole::Column, PileRole::FreeCell, &sixOfSpades, false},
        {"two cards to a free cell", fiveOfHearts, 2, PileRole::Column, PileRole::FreeCell, nullptr, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(freecell::fits(test.moving, test.count, test.from, test.to, test.top), test.allowed) << test.what;
    }
}

// The offer needs empty free cells, at least one column of more than one card, and each such
// column in order from bottom to top. The first column is in order in all cases but one, so there
// the second column or the free cell decides. Three, Deuce, Ace is refused here, although
// pickUpCount lifts the same three cards as one run.
TEST(FreeCellRules, TheOfferComesWhenEveryLongColumnIsInOrderAndTheFreeCellsAreEmpty) {
    const Cards inOrder = {card(KING, SPADES), card(QUEEN, HEARTS), card(JACK, CLUBS)};
    struct Case {
        const char* what;
        Cards first, second;
        bool freeCellHoldsACard;
        bool offered;
    } cases[] = {
        {"columns in order", inOrder, {card(FIVE, DIAMONDS)}, false, true},
        {"a free cell holding a card", inOrder, {}, true, false},
        {"every column at most one card", {card(KING, SPADES)}, {card(FIVE, DIAMONDS)}, false, false},
        {"an Ace on a Deuce", inOrder, {card(THREE, HEARTS), card(TWO, SPADES), card(ACE, DIAMONDS)}, false, false},
        {"a King on an Ace", inOrder, {card(ACE, HEARTS), card(KING, SPADES), card(QUEEN, DIAMONDS)}, false, false},
        {"same colours", inOrder, {card(FIVE, SPADES), card(FOUR, CLUBS)}, false, false},
    };
    const freecell::FreeCellRules rules;
    for (const Case& test : cases) {
        model::Table table = emptyTable();
        // The cards go into columns 0 and 5 and free cell 2, not just into the first places, so a
        // check that stopped early would be caught.
        table.find(column(0))->cards = test.first;
        table.find(column(5))->cards = test.second;
        if (test.freeCellHoldsACard) table.find(freeCell(2))->cards = {card(FOUR, HEARTS)};
        EXPECT_EQ(rules.offersAutoComplete(table), test.offered) << test.what;
    }
}

TEST(FreeCellRules, LegalMovesAreEveryMoveTheRulesAllowAndTheFoundationSearchFindsTheSuit) {
    model::Table table = emptyTable();
    table.find(column(0))->cards = {card(FIVE, SPADES), card(KING, CLUBS), card(QUEEN, HEARTS)};
    table.find(column(1))->cards = {card(TWO, CLUBS)};
    table.find(column(2))->cards = {card(THREE, HEARTS), card(TWO, SPADES)};
    table.find(freeCell(0))->cards = {card(ACE, DIAMONDS)};
    // The Ace of Clubs lies on foundation 1 although the suit's number is 0: a foundation takes
    // its suit from its first card, not from its index.
    table.find(foundation(1))->cards = {card(ACE, CLUBS)};
    const freecell::FreeCellRules rules;

    // Builds the expected list by brute force: each pair of piles, a pile with itself included, is
    // put to canMove. Counts up to 3 are enough because the tallest pile holds three cards.
    std::vector<model::Move> every;
    for (const model::Pile& from : table.all()) {
        for (const model::Pile& to : table.all()) {
            for (int count = 1; count <= 3; ++count) {
                const model::Move move{from.id, to.id, count};
                if (rules.canMove(table, move)) every.push_back(move);
            }
        }
    }
    const std::vector<model::Move> legal = rules.legalMoves(table);
    // The moves in the brute-force list are all different, so equal sizes together with finding
    // each of them in legal mean that the two lists hold the same moves, with no extras or
    // repeats. The order is left open, apart from the first move.
    EXPECT_EQ(legal.size(), every.size());
    for (const model::Move& move : every) {
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << static_cast<int>(move.from.role) << move.from.index << " to " << static_cast<int>(move.to.role)
            << move.to.index << " count " << move.count;
    }
    // Home first: the Deuce of Clubs onto its Ace.
    ASSERT_FALSE(legal.empty());
    EXPECT_EQ(legal.front().to.role, PileRole::Foundation);
    // The King and Queen go together to an empty column; the Five stays under them.
    EXPECT_TRUE(rules.canMove(table, {column(0), column(3), 2}));
    EXPECT_FALSE(rules.canMove(table, {column(0), column(3), 3}));

    // The Deuce of Clubs is sent to the foundation holding its Ace, and an Ace to the first empty
    // one, index 0.
    EXPECT_EQ(freecell::FreeCellRules::foundationFor(table, card(TWO, CLUBS)), 1);
    EXPECT_EQ(freecell::FreeCellRules::foundationFor(table, card(ACE, DIAMONDS)), 0);
    // Taking a card home earns no points.
    EXPECT_EQ(rules.scoreOf(table, {column(1), foundation(1), 1}).points, 0);
    // This changes the table, so it has to follow the checks on legal moves. The foundation grows
    // from one card to two.
    rules.apply(table, {column(1), foundation(1), 1});
    EXPECT_EQ(table.find(foundation(1))->cards.size(), 2u);
    EXPECT_FALSE(rules.isWon(table));
}

// Puts a full suit on each foundation, 4 * 13 = 52 cards.
TEST(FreeCellRules, TheGameIsWonWithEveryCardHome) {
    model::Table table = emptyTable();
    for (int suit = 0; suit < 4; ++suit) {
        Cards& home = table.find(foundation(suit))->cards;
        // The Ace goes in by itself at the bottom; the loop then adds the twelve cards from Deuce
        // to King.
        home.push_back(card(ACE, suit));
        for (int value = TWO; value <= KING; ++value) home.push_back(card(value, suit));
    }
    const freecell::FreeCellRules rules;
    EXPECT_TRUE(rules.isWon(table));
    // Takes the King of Clubs away again: with 51 cards home the game must no longer count as won.
    table.find(foundation(0))->cards.pop_back();
    EXPECT_FALSE(rules.isWon(table));
}

}  // namespace

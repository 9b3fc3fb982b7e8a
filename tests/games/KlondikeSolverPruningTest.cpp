// The Klondike solver's shortcuts keep every answer: a position whose cards
// block each other for good is lost without a search, the same position with
// two cards exchanged is won, and a win whose one way goes through cards
// brought out of the talon or down from a foundation, each for the next to go
// on, is still found.
// Positions are built card by card; searches are bounded by positions only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "games/klondike/KlondikeModelRules.h"
#include "games/klondike/KlondikeSolverTraits.h"

namespace klondiketest {
namespace {

using model::Card;
using model::PileId;
using model::PileRole;

constexpr int DECK = 52;
const std::string RANKS = "23456789TJQKA";  // the deck's value order: Deuce 1 ... Ace 13
const std::string SUITS = "CHSD";           // the deck's suit order

Card cardNamed(const std::string& name, bool faceUp) {
    Card card;
    const int value = static_cast<int>(RANKS.find(name[0])) + 1;
    card.suit = static_cast<int>(SUITS.find(name[1]));
    card.value = value;
    card.deckIndex = card.suit * 13 + value - 1;
    card.black = card.suit == 0 || card.suit == 2;
    card.faceUp = faceUp;
    return card;
}

// Columns bottom to top ("5H" face up, "5h" face down: a lower-case suit),
// foundations by suit up to a rank, and every other card face down in the stock.
struct Position {
    std::vector<std::vector<std::string>> columns;
    std::string foundationTops;  // e.g. "5H 2C": Ace to Five of Hearts, Ace and Deuce of Clubs

    model::Table build() const {
        model::Table table;
        std::vector<bool> placed(DECK, false);
        const auto put = [&](model::Pile& pile, const Card& card) {
            placed[static_cast<std::size_t>(card.deckIndex)] = true;
            pile.cards.push_back(card);
        };
        for (int i = 0; i < 7; ++i) {
            model::Pile& pile = table.add({PileRole::Column, i});
            if (static_cast<std::size_t>(i) >= columns.size()) continue;
            for (std::string name : columns[static_cast<std::size_t>(i)]) {
                const bool faceUp = std::isupper(static_cast<unsigned char>(name[1])) != 0;
                name[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
                put(pile, cardNamed(name, faceUp));
            }
        }
        std::vector<std::string> tops;
        for (std::size_t at = 0; at + 1 < foundationTops.size(); at += 3) tops.push_back(foundationTops.substr(at, 2));
        for (int k = 0; k < 4; ++k) {
            model::Pile& pile = table.add({PileRole::Foundation, k});
            if (static_cast<std::size_t>(k) >= tops.size()) continue;
            const std::string& top = tops[static_cast<std::size_t>(k)];
            const std::size_t last = (RANKS.find(top[0]) + 1) % RANKS.size();  // ranks from the Ace up
            for (std::size_t r = 0; r < last + 1; ++r) {
                put(pile, cardNamed(std::string(1, RANKS[(r + RANKS.size() - 1) % RANKS.size()]) + top[1], true));
            }
        }
        model::Pile& stock = table.add({PileRole::Stock, 0});
        table.add({PileRole::Waste, 0});
        for (int index = DECK - 1; index >= 0; --index) {
            if (placed[static_cast<std::size_t>(index)]) continue;
            const std::string name = std::string(1, RANKS[static_cast<std::size_t>(index % 13)]) + SUITS[static_cast<std::size_t>(index / 13)];
            stock.cards.push_back(cardNamed(name, false));
        }
        return table;
    }
};

class KlondikeSolverPruningTest : public ::testing::Test {
protected:
    const klondike::ModelRules rules{klondike::Scoring::Standard};
    const klondike::SolverTraits traits{klondike::Scoring::Standard};

    solver::Answer solve(const model::Table& table) const {
        return solver::solve(rules, traits, table, {3'000'000, 1e9});
    }

    // The line is legal move by move and wins.
    bool wins(model::Table table, const std::vector<model::Move>& line) const {
        for (const model::Move& move : line) {
            if (!rules.canMove(table, move)) return false;
            rules.apply(table, move);
        }
        return rules.isWon(table);
    }
};

TEST_F(KlondikeSolverPruningTest, TheBuiltPositionsHoldTheWholeDeck) {
    const model::Table table = Position{{{"4h", "6c", "6s", "5h", "QC"}}, "5D"}.build();
    EXPECT_EQ(table.cardCount(), 52u);
    EXPECT_EQ(table.find({PileRole::Foundation, 0})->cards.size(), 5u);
    EXPECT_EQ(table.find({PileRole::Column, 0})->cards.back(), cardNamed("QC", true));
}

TEST_F(KlondikeSolverPruningTest, CardsBlockingEachOtherForGoodAreLostWithoutASearch) {
    // The Five of Hearts lies on both black Sixes and on the Four of Hearts: it
    // can neither go home nor onto a card, and they cannot come out before it.
    const solver::Answer lost = solve(Position{{{"4h", "6c", "6s", "5h", "QC"}}, ""}.build());
    EXPECT_EQ(lost.verdict, solver::Verdict::NotWinnable);
    EXPECT_EQ(lost.positions, 0u);

    // With the Six of Spades above it, the Six comes out first and takes it.
    const model::Table open = Position{{{"4h", "6c", "5h", "6s", "QC"}}, ""}.build();
    const solver::Answer won = solve(open);
    ASSERT_EQ(won.verdict, solver::Verdict::Winnable);
    EXPECT_TRUE(wins(open, won.line));
}

TEST_F(KlondikeSolverPruningTest, AWinThroughCardsBroughtOutForOneAnotherIsFound) {
    // The Three of Diamonds must leave its column (the Deuce it needs lies under
    // it) onto a black Four. The Four of Spades is buried, so it is the Four of
    // Clubs from the talon, on a red Five: the Five of Diamonds is buried, so it
    // is the Five of Hearts, on the Six of Clubs, the one black Six that can be
    // reached. The Five comes down from its foundation, or out of the talon.
    struct Case {
        const char* foundations;
        PileRole fiveOfHeartsFrom;
    };
    for (const Case& c : {Case{"5H 2C 3S AD", PileRole::Foundation}, Case{"4H 2C 3S AD", PileRole::Waste}}) {
        SCOPED_TRACE(c.foundations);
        const model::Table table = Position{{{"6s", "4s", "5d", "2d", "3c", "3D"}, {"6C"}}, c.foundations}.build();
        const solver::Answer answer = solve(table);
        ASSERT_EQ(answer.verdict, solver::Verdict::Winnable);
        EXPECT_TRUE(wins(table, answer.line));
        // The first move onto the Six of Clubs' column brings the Five of Hearts.
        const auto ontoSix = std::find_if(answer.line.begin(), answer.line.end(), [](const model::Move& move) {
            return move.to == PileId{PileRole::Column, 1};
        });
        ASSERT_NE(ontoSix, answer.line.end());
        EXPECT_EQ(ontoSix->from.role, c.fiveOfHeartsFrom);
    }
}

}  // namespace
}  // namespace klondiketest

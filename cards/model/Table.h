#pragma once
// The card model: a table of piles as plain data, with no pictures, engine or
// scene. Play, hints, the solver and the tests reason about positions with it.
//
// Card values run Deuce = 1 ... King = 12, Ace = 13 in every game; a suit is
// its position 0..3 in the game's own suit order.
#include <cstddef>
#include <optional>
#include <vector>

namespace model {

constexpr int DEUCE = 1;
constexpr int KING = 12;
constexpr int ACE = 13;

struct Card {
    int deckIndex = 0;
    int value = 0;
    int suit = 0;
    bool black = false;
    bool faceUp = false;
    bool scored = false;  // has earned its move points (a card earns them once)

    bool operator==(const Card&) const = default;
};

// What a pile is for. Its index tells piles of one role apart (column 0..6).
enum class PileRole { Column, Foundation, FreeCell, Stock, Waste, Discard, Row, StockGroup };

struct PileId {
    PileRole role = PileRole::Column;
    int index = 0;

    bool operator==(const PileId&) const = default;
};

struct Pile {
    PileId id;
    std::vector<Card> cards;  // bottom to top: back() is the top card

    bool empty() const { return cards.empty(); }
    const Card* top() const { return cards.empty() ? nullptr : &cards.back(); }

    bool operator==(const Pile&) const = default;
};

// A move of the `count` top cards of `from` onto `to`.
struct Move {
    PileId from;
    PileId to;
    int count = 1;

    bool operator==(const Move&) const = default;
};

// Every pile of a position, in the order the table lists them.
class Table {
public:
    Pile& add(PileId id);
    Pile* find(PileId id);
    const Pile* find(PileId id) const;
    // The piles of one role, by index.
    std::vector<const Pile*> piles(PileRole role) const;
    std::size_t count(PileRole role) const;
    const std::vector<Pile>& all() const { return piles_; }
    std::vector<Pile>& all() { return piles_; }
    // Cards on the table, in every pile.
    std::size_t cardCount() const;

    // Counts of a position that its piles do not show, for the games whose rules
    // read them: how often the waste may still go back onto the stock (Pyramid),
    // and the points the next card played from the table earns (TriPeaks).
    int turnsLeft = 0;
    int cardBonus = 0;

    bool operator==(const Table&) const = default;

private:
    std::vector<Pile> piles_;
};

}  // namespace model

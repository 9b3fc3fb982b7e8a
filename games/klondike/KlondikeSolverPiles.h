#pragma once
// One pass over a Klondike position for the solver: the columns, the
// foundations, the stock and the waste found once, with each suit's home rank
// and where each card lies, so the traits never look a pile up by its id.
#include <array>
#include <cstdint>

#include "cards/model/Table.h"

namespace klondike {

// Ace 1, Deuce 2 ... King 13: the order cards go home in.
inline int homeRankOf(int value) { return value == model::ACE ? 1 : value + 1; }
// A card by suit and home rank, 0..51, whatever its place in the deck.
inline int cardIdOf(int suit, int rank) { return (suit & 3) * 13 + rank - 1; }
inline int cardIdOf(const model::Card& card) { return cardIdOf(card.suit, homeRankOf(card.value)); }
// Suits 0 and 2 are black (Clubs, Spades), 1 and 3 red (Hearts, Diamonds).
inline bool suitIsBlack(int suit) { return (suit & 1) == 0; }

struct SolverPiles {
    static constexpr int MAX_COLUMNS = 16;
    static constexpr int SUITS = 4;

    std::array<const model::Pile*, MAX_COLUMNS> columns{};
    int columnCount = 0;
    std::array<const model::Pile*, SUITS> foundations{};  // in the table's order
    int foundationCount = 0;
    const model::Pile* stock = nullptr;
    const model::Pile* waste = nullptr;
    std::array<int, SUITS> homeRank{};                       // per suit: rank of its foundation's top, 0 when none
    std::array<const model::Pile*, SUITS> foundationOfSuit{};  // per suit: the foundation it is built on
    std::array<int, SUITS> foundationIndexOfSuit{-1, -1, -1, -1};  // the same as an index into `foundations`
    const model::Pile* firstEmptyFoundation = nullptr;

    // Where each card lies, by card id (filled by indexCards(): the choices need
    // it, the hash does not): its column and place in it, or -1; the talon's
    // cards as bits.
    std::array<int8_t, 52> columnOf{};
    std::array<int8_t, 52> placeOf{};
    uint64_t inTalon = 0;

    explicit SolverPiles(const model::Table& table);
    void indexCards();

    // The foundation `card` can go onto now, or null.
    const model::Pile* homeFor(const model::Card& card) const;
};

// Whether `moving` may go onto `column` (a King onto an empty one, else one
// lower in the other colour on its face-up top card).
bool fitsOnColumn(const model::Card& moving, const model::Pile& column);
// Whether `moving` is one lower than `target` in the other colour.
bool fitsOnCard(const model::Card& moving, const model::Card& target);

}  // namespace klondike

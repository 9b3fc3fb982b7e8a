/*
 * Sorts a table's piles by role in one pass, keeping pointers into the table, so the result holds
 * only while that table lives unchanged. The constructor gathers what homeFor reads. columnOf,
 * placeOf and inTalon mean nothing until indexCards has run: they start as zeros, which would read
 * as column 0, place 0.
 */
#include "games/klondike/KlondikeSolverPiles.h"

namespace klondike {

using model::Pile;
using model::PileRole;

SolverPiles::SolverPiles(const model::Table& table) {
    for (const Pile& pile : table.all()) {
        switch (pile.id.role) {
            case PileRole::Column:
                if (columnCount < MAX_COLUMNS) columns[static_cast<std::size_t>(columnCount++)] = &pile;
                break;
            case PileRole::Foundation:
                if (foundationCount >= SUITS) break;
                foundations[static_cast<std::size_t>(foundationCount++)] = &pile;
                if (const model::Card* top = pile.top()) {
                    const auto suit = static_cast<std::size_t>(top->suit & 3);
                    homeRank[suit] = homeRankOf(top->value);
                    foundationOfSuit[suit] = &pile;
                    foundationIndexOfSuit[suit] = foundationCount - 1;
                } else if (!firstEmptyFoundation) {
                    firstEmptyFoundation = &pile;
                }
                break;
            case PileRole::Stock: stock = &pile; break;
            case PileRole::Waste: waste = &pile; break;
            default: break;
        }
    }
}

void SolverPiles::indexCards() {
    columnOf.fill(-1);
    placeOf.fill(-1);
    inTalon = 0;
    for (int c = 0; c < columnCount; ++c) {
        const auto& cards = columns[static_cast<std::size_t>(c)]->cards;
        // Places are stored as int8_t, so 127 is the highest index that fits.
        for (std::size_t i = 0; i < cards.size() && i < 128; ++i) {
            const int id = cardIdOf(cards[i]);
            if (id < 0 || id >= 52) continue;
            columnOf[static_cast<std::size_t>(id)] = static_cast<int8_t>(c);
            placeOf[static_cast<std::size_t>(id)] = static_cast<int8_t>(i);
        }
    }
    for (const Pile* pile : {stock, waste}) {
        if (!pile) continue;
        for (const model::Card& card : pile->cards) {
            const int id = cardIdOf(card);
            if (id >= 0 && id < 52) inTalon |= uint64_t{1} << id;
        }
    }
}

const Pile* SolverPiles::homeFor(const model::Card& card) const {
    const int rank = homeRankOf(card.value);
    // An Ace has no foundation of its suit yet, so it takes the first empty one, or null if none
    // is left.
    if (rank == 1) return firstEmptyFoundation;
    const auto suit = static_cast<std::size_t>(card.suit & 3);
    // A Five (rank 5) needs its suit at 4. A suit not yet started stands at 0, which no card from
    // the Deuce up can match.
    return homeRank[suit] == rank - 1 ? foundationOfSuit[suit] : nullptr;
}

bool fitsOnCard(const model::Card& moving, const model::Card& target) {
    // Home ranks make the Ace 1, so Ace on Deuce is plain 2 == 1 + 1, and a King (13) fits on
    // nothing.
    return moving.black != target.black && homeRankOf(target.value) == homeRankOf(moving.value) + 1;
}

bool fitsOnColumn(const model::Card& moving, const Pile& column) {
    if (column.empty()) return moving.value == model::KING;
    return column.cards.back().faceUp && fitsOnCard(moving, column.cards.back());
}

}  // namespace klondike

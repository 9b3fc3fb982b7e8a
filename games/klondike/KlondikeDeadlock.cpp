#include "games/klondike/KlondikeDeadlock.h"

#include <array>

namespace klondike {
namespace {

constexpr int DECK = 52;
constexpr int NOWHERE = -1;
constexpr int MOVERS_PER_COLUMN = 24;  // a dealt column has at most 7; more only in built positions

// The cards that leave their column by themselves, per column bottom to top,
// and for each card the column it lies in (NOWHERE for every other card).
struct Movers {
    std::array<std::array<int, MOVERS_PER_COLUMN>, SolverPiles::MAX_COLUMNS> ids;
    std::array<int, SolverPiles::MAX_COLUMNS> left;  // movers still in place: ids[c][0 .. left[c]-1]
    std::array<int, DECK> column;
    std::array<bool, DECK> gone;
};

bool isGone(const Movers& movers, int card) {
    return movers.column[static_cast<std::size_t>(card)] == NOWHERE || movers.gone[static_cast<std::size_t>(card)];
}

// Whether `card` can leave now, given which movers have gone (the movers above
// it have: it is the top one of its column):
// - home needs every lower card of its suit home first, so gone from its column;
// - a King needs an empty column: one whose movers have all gone;
// - any other card needs one of its two parents (one higher, other colour)
//   open: gone from its column, or the top mover left in another column.
bool canLeave(const Movers& movers, int columns, int card) {
    const int suit = card / 13, rank = card % 13 + 1;
    const int column = movers.column[static_cast<std::size_t>(card)];
    bool lowerHome = true;
    for (int lower = 1; lower < rank && lowerHome; ++lower) lowerHome = isGone(movers, cardIdOf(suit, lower));
    if (lowerHome) return true;
    if (rank == 13) {
        for (int c = 0; c < columns; ++c) {
            if (c != column && movers.left[static_cast<std::size_t>(c)] == 0) return true;
        }
        return false;
    }
    for (const int otherSuit : {(suit + 1) & 3, (suit + 3) & 3}) {
        const int parent = cardIdOf(otherSuit, rank + 1);
        if (isGone(movers, parent)) return true;
        // Still in its column: open once every mover above it has gone. (A
        // parent under `card` in its own column is never the top one.)
        const auto where = static_cast<std::size_t>(movers.column[static_cast<std::size_t>(parent)]);
        if (static_cast<int>(where) != column &&
            movers.ids[where][static_cast<std::size_t>(movers.left[where] - 1)] == parent) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool provedLost(const SolverPiles& piles) {
    Movers movers;
    movers.column.fill(NOWHERE);
    movers.left.fill(0);
    movers.gone.fill(false);
    bool faceDown = false;
    for (int c = 0; c < piles.columnCount; ++c) {
        const auto& cards = piles.columns[static_cast<std::size_t>(c)]->cards;
        const auto cs = static_cast<std::size_t>(c);
        faceDown = faceDown || (!cards.empty() && !cards.front().faceUp);
        for (std::size_t i = 0; i < cards.size() && i < DECK; ++i) {
            // Face down, or the lowest face-up card: cards above it in its run are carried.
            if (cards[i].faceUp && i > 0 && cards[i - 1].faceUp) continue;
            const int id = cardIdOf(cards[i]);
            // Not a Klondike deck, or a column longer than a game makes: claim nothing.
            if (id < 0 || id >= DECK || movers.left[cs] >= MOVERS_PER_COLUMN) return false;
            movers.ids[cs][static_cast<std::size_t>(movers.left[cs]++)] = id;
            movers.column[static_cast<std::size_t>(id)] = c;
        }
    }
    // With every card open, each column's lowest card is its only mover, never
    // under another: some card can always leave.
    if (!faceDown) return false;
    // Departures only ever open more ways for others, so taking any card that
    // can leave, until none can, reaches every card some order could free.
    bool progress = true;
    while (progress) {
        progress = false;
        for (int c = 0; c < piles.columnCount; ++c) {
            const auto cs = static_cast<std::size_t>(c);
            while (movers.left[cs] > 0) {
                const int top = movers.ids[cs][static_cast<std::size_t>(movers.left[cs] - 1)];
                if (!canLeave(movers, piles.columnCount, top)) break;
                movers.gone[static_cast<std::size_t>(top)] = true;
                --movers.left[cs];
                progress = true;
            }
        }
    }
    for (int c = 0; c < piles.columnCount; ++c) {
        if (movers.left[static_cast<std::size_t>(c)] > 0) return true;
    }
    return false;
}

}  // namespace klondike

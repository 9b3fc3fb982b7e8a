#include "games/klondike/KlondikeDeadlock.h"

#include <array>

namespace klondike {
namespace {

constexpr int DECK = 52;
constexpr int NOWHERE = -1;
constexpr int MOVERS_PER_COLUMN = 24;  // a dealt column has at most 7; more only in built positions

// The cards that leave their column by themselves, per column bottom to top;
// for each card the column it lies in as a mover (NOWHERE for every other
// card), whether it is carried in a column's run, and for the cards of the
// talon and the foundations whether they could be put on a column by now.
struct Movers {
    std::array<std::array<int, MOVERS_PER_COLUMN>, SolverPiles::MAX_COLUMNS> ids;
    std::array<int, SolverPiles::MAX_COLUMNS> left;  // movers still in place: ids[c][0 .. left[c]-1]
    std::array<int, DECK> column;
    std::array<bool, DECK> gone;
    std::array<bool, DECK> carried;
    std::array<bool, DECK> placeable;
    int columns = 0;
};

int suitOf(int card) { return card / 13; }
int rankOf(int card) { return card % 13 + 1; }

bool isMover(const Movers& movers, int card) { return movers.column[static_cast<std::size_t>(card)] != NOWHERE; }

bool isGone(const Movers& movers, int card) {
    return !isMover(movers, card) || movers.gone[static_cast<std::size_t>(card)];
}

bool isTopMover(const Movers& movers, int card) {
    const auto where = static_cast<std::size_t>(movers.column[static_cast<std::size_t>(card)]);
    return movers.left[where] > 0 && movers.ids[where][static_cast<std::size_t>(movers.left[where] - 1)] == card;
}

// Some column other than `except` whose movers have all gone: it may be empty by now.
bool mayBeEmpty(const Movers& movers, int except) {
    for (int c = 0; c < movers.columns; ++c) {
        if (c != except && movers.left[static_cast<std::size_t>(c)] == 0) return true;
    }
    return false;
}

// Whether `card` may lie open on top of a column by now, for another card to
// go on it, while column `blocked` still holds the card asking. A mover must be
// its column's top mover (then gone as a column of its own: a mover under the
// one asking never is) or have left; a card carried in a run is there already;
// a talon or foundation card must first be put on a column itself.
bool mayBeOpen(const Movers& movers, int card, int blocked) {
    if (isMover(movers, card)) {
        return movers.gone[static_cast<std::size_t>(card)] ||
               (movers.column[static_cast<std::size_t>(card)] != blocked && isTopMover(movers, card));
    }
    return movers.carried[static_cast<std::size_t>(card)] || movers.placeable[static_cast<std::size_t>(card)];
}

// A talon or foundation card reaches a column onto one of its parents (one
// higher, other colour) open by then, or a King into an empty column. Parents
// rank higher, so one pass from the Kings down settles every card.
void updatePlaceable(Movers& movers) {
    for (int rank = 13; rank >= 1; --rank) {
        for (int suit = 0; suit < 4; ++suit) {
            const int card = cardIdOf(suit, rank);
            if (isMover(movers, card) || movers.carried[static_cast<std::size_t>(card)]) continue;
            bool open = rank == 13 && mayBeEmpty(movers, NOWHERE);
            for (const int otherSuit : {(suit + 1) & 3, (suit + 3) & 3}) {
                open = open || (rank < 13 && mayBeOpen(movers, cardIdOf(otherSuit, rank + 1), NOWHERE));
            }
            movers.placeable[static_cast<std::size_t>(card)] = open;
        }
    }
}

// Whether `card`, its column's top mover, can leave now, given which movers
// have gone:
// - home needs every lower card of its suit home first, so gone from its column;
// - a King needs an empty column: one whose movers have all gone;
// - any other card needs one of its two parents (one higher, other colour) open.
bool canLeave(const Movers& movers, int card) {
    const int suit = suitOf(card), rank = rankOf(card);
    const int column = movers.column[static_cast<std::size_t>(card)];
    bool lowerHome = true;
    for (int lower = 1; lower < rank && lowerHome; ++lower) lowerHome = isGone(movers, cardIdOf(suit, lower));
    if (lowerHome) return true;
    if (rank == 13) return mayBeEmpty(movers, column);
    for (const int otherSuit : {(suit + 1) & 3, (suit + 3) & 3}) {
        if (mayBeOpen(movers, cardIdOf(otherSuit, rank + 1), column)) return true;
    }
    return false;
}

}  // namespace

bool provedLost(const SolverPiles& piles) {
    Movers movers;
    movers.column.fill(NOWHERE);
    movers.left.fill(0);
    movers.gone.fill(false);
    movers.carried.fill(false);
    movers.placeable.fill(false);
    movers.columns = piles.columnCount;
    bool faceDown = false;
    for (int c = 0; c < piles.columnCount; ++c) {
        const auto& cards = piles.columns[static_cast<std::size_t>(c)]->cards;
        const auto cs = static_cast<std::size_t>(c);
        faceDown = faceDown || (!cards.empty() && !cards.front().faceUp);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const int id = cardIdOf(cards[i]);
            if (id < 0 || id >= DECK) return false;  // not a Klondike deck: claim nothing
            // Face down, or the lowest face-up card: cards above it in its run are carried.
            if (cards[i].faceUp && i > 0 && cards[i - 1].faceUp) {
                movers.carried[static_cast<std::size_t>(id)] = true;
                continue;
            }
            if (movers.left[cs] >= MOVERS_PER_COLUMN) return false;  // longer than a game makes: claim nothing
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
        updatePlaceable(movers);
        for (int c = 0; c < piles.columnCount; ++c) {
            const auto cs = static_cast<std::size_t>(c);
            while (movers.left[cs] > 0) {
                const int top = movers.ids[cs][static_cast<std::size_t>(movers.left[cs] - 1)];
                if (!canLeave(movers, top)) break;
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

#include "games/freecell/FreeCellRules.h"

namespace freecell {
namespace {

using model::PileId;
using model::PileRole;

constexpr model::AceRank ACE_LOW = model::AceRank::Low;

PileId column(int i) { return {PileRole::Column, i}; }
PileId freeCell(int i) { return {PileRole::FreeCell, i}; }
PileId foundation(int k) { return {PileRole::Foundation, k}; }

}  // namespace

int pickUpCount(PileRole role, const std::vector<model::Card>& cards, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size()) return 0;
    const int count = static_cast<int>(cards.size()) - index;
    switch (role) {
        case PileRole::Column:
            return model::isDescendingRun(cards, static_cast<std::size_t>(index), RUN) ? count : 0;
        case PileRole::FreeCell:
        case PileRole::Foundation:
            return count == 1 ? 1 : 0;
        default:
            return 0;
    }
}

bool fits(const model::Card& moving, int count, PileRole from, PileRole to, const model::Card* top) {
    if (count < 1) return false;
    switch (to) {
        case PileRole::Column:
            if (!top) return moving.value == model::KING;
            return model::fitsDownAlternating(moving, *top, ACE_LOW);
        case PileRole::Foundation:
            // One card at a time, and a card at home stays at home.
            return count == 1 && from != PileRole::Foundation && model::fitsFoundationUpInSuit(moving, top, ACE_LOW);
        case PileRole::FreeCell:
            return count == 1 && !top;
        default:
            return false;
    }
}

bool columnInOrder(const std::vector<model::Card>& cards) {
    if (cards.empty()) return true;
    if (cards.front().value == model::ACE) return false;
    return model::isDescendingRun(cards, 0, {model::AceRank::ValuesOnly, true, false});
}

int FreeCellRules::pickUp(const model::Table& table, PileId pile, int cardIndex) const {
    const model::Pile* found = table.find(pile);
    return found ? pickUpCount(pile.role, found->cards, cardIndex) : 0;
}

bool FreeCellRules::canMove(const model::Table& table, const model::Move& move) const {
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to || from == to || move.count < 1) return false;
    const int first = static_cast<int>(from->cards.size()) - move.count;
    if (first < 0 || pickUp(table, move.from, first) != move.count) return false;
    return fits(from->cards[static_cast<std::size_t>(first)], move.count, move.from.role, move.to.role, to->top());
}

std::vector<model::Move> FreeCellRules::legalMoves(const model::Table& table) const {
    std::vector<model::Move> moves;
    const auto tryMove = [&](const model::Move& move) {
        if (canMove(table, move)) moves.push_back(move);
    };
    std::vector<PileId> singles;  // piles whose top card moves alone
    for (int i = 0; i < FREE_CELLS; ++i) singles.push_back(freeCell(i));
    for (int i = 0; i < COLUMNS; ++i) singles.push_back(column(i));

    // Cards home first, then runs between the columns, then cards out of the
    // free cells and off the foundations, then cards into the free cells.
    for (const PileId from : singles) {
        for (int k = 0; k < FOUNDATIONS; ++k) tryMove({from, foundation(k), 1});
    }
    for (int i = 0; i < COLUMNS; ++i) {
        const model::Pile* from = table.find(column(i));
        if (!from) continue;
        for (int count = static_cast<int>(from->cards.size()); count >= 1; --count) {
            for (int j = 0; j < COLUMNS; ++j) {
                if (j != i) tryMove({column(i), column(j), count});
            }
        }
    }
    for (int k = 0; k < FOUNDATIONS; ++k) {
        for (int j = 0; j < COLUMNS; ++j) tryMove({foundation(k), column(j), 1});
    }
    for (int i = 0; i < FREE_CELLS; ++i) {
        for (int j = 0; j < COLUMNS; ++j) tryMove({freeCell(i), column(j), 1});
    }
    for (int k = 0; k < FOUNDATIONS; ++k) {
        for (int i = 0; i < FREE_CELLS; ++i) tryMove({foundation(k), freeCell(i), 1});
    }
    for (const PileId from : singles) {
        for (int i = 0; i < FREE_CELLS; ++i) tryMove({from, freeCell(i), 1});
    }
    return moves;
}

bool FreeCellRules::offersAutoComplete(const model::Table& table) const {
    for (const model::Pile* cell : table.piles(PileRole::FreeCell)) {
        if (cell && !cell->empty()) return false;
    }
    bool cardsLeft = false;
    for (const model::Pile* pile : table.piles(PileRole::Column)) {
        if (!pile || pile->cards.size() < 2) continue;
        if (!columnInOrder(pile->cards)) return false;
        cardsLeft = true;
    }
    return cardsLeft;
}

bool FreeCellRules::isWon(const model::Table& table) const {
    std::size_t home = 0;
    for (const model::Pile* pile : table.piles(PileRole::Foundation)) home += pile ? pile->cards.size() : 0;
    return home == DECK;
}

int FreeCellRules::foundationFor(const model::Table& table, const model::Card& card) {
    const std::vector<const model::Pile*> homes = table.piles(PileRole::Foundation);
    for (std::size_t k = 0; k < homes.size(); ++k) {
        const model::Pile* home = homes[k];
        if (home && !home->empty() && model::fitsFoundationUpInSuit(card, home->top(), ACE_LOW)) {
            return static_cast<int>(k);
        }
    }
    for (std::size_t k = 0; k < homes.size(); ++k) {
        if (homes[k] && homes[k]->empty()) return static_cast<int>(k);
    }
    return -1;
}

}  // namespace freecell

#include "games/freecell/FreeCellRules.h"

#include <algorithm>
#include <utility>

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

namespace {

// Ace 1, Deuce 2 ... King 13: the order of the ranks in a run.
int homeRank(int value) { return value == model::ACE ? 1 : value + 1; }

// The cards a touch on a column picks up at most: the run at its top.
int topRun(const std::vector<model::Card>& cards) {
    if (cards.empty() || !cards.back().faceUp) return 0;
    int length = 1;
    for (std::size_t i = cards.size() - 1; i > 0; --i) {
        const model::Card& lower = cards[i - 1];
        const model::Card& upper = cards[i];
        if (!lower.faceUp || !model::isOneAbove(lower.value, upper.value, RUN.ace) ||
            !model::differentColours(lower, upper)) {
            break;
        }
        ++length;
    }
    return length;
}

}  // namespace

// The same moves, in the same order, as asking canMove of every pair of piles
// and every count, with each pile looked up once and each column's run measured
// once: the solver asks this for every position it meets.
std::vector<model::Move> FreeCellRules::legalMoves(const model::Table& table) const {
    std::vector<model::Move> moves;
    moves.reserve(48);
    const model::Pile* columns[COLUMNS];
    const model::Pile* cells[FREE_CELLS];
    const model::Pile* homes[FOUNDATIONS];
    int runs[COLUMNS];
    for (int i = 0; i < COLUMNS; ++i) {
        columns[i] = table.find(column(i));
        runs[i] = columns[i] ? topRun(columns[i]->cards) : 0;
    }
    for (int i = 0; i < FREE_CELLS; ++i) cells[i] = table.find(freeCell(i));
    for (int k = 0; k < FOUNDATIONS; ++k) homes[k] = table.find(foundation(k));

    // The top card of a pile that gives one card (a free cell, a foundation, or
    // a column whose top card is face up), or null.
    const auto single = [](const model::Pile* pile, PileRole role) -> const model::Card* {
        if (!pile || pile->empty()) return nullptr;
        return pickUpCount(role, pile->cards, static_cast<int>(pile->cards.size()) - 1) == 1 ? pile->top() : nullptr;
    };
    const auto tryMove = [&](const model::Pile* from, const model::Card* moving, int count, const model::Pile* to) {
        if (moving && to && from != to && fits(*moving, count, from->id.role, to->id.role, to->top())) {
            moves.push_back({from->id, to->id, count});
        }
    };
    const model::Pile* singles[FREE_CELLS + COLUMNS];  // piles whose top card moves alone
    std::copy(cells, cells + FREE_CELLS, singles);
    std::copy(columns, columns + COLUMNS, singles + FREE_CELLS);

    // Cards home first, then runs between the columns, then cards out of the
    // free cells and off the foundations, then cards into the free cells.
    for (const model::Pile* from : singles) {
        const model::Card* moving = from ? single(from, from->id.role) : nullptr;
        for (const model::Pile* to : homes) tryMove(from, moving, 1, to);
    }
    for (int i = 0; i < COLUMNS; ++i) {
        if (!columns[i] || runs[i] == 0) continue;
        const std::vector<model::Card>& cards = columns[i]->cards;
        // Going down the run the ranks rise by one, so a target takes at most
        // one of its lengths: the one whose lowest card is one rank below the
        // target's top card (a King for an empty column).
        std::pair<int, int> fitting[COLUMNS];  // (count, target column)
        int found = 0;
        const int topRank = homeRank(cards.back().value);
        for (int j = 0; j < COLUMNS; ++j) {
            if (j == i || !columns[j]) continue;
            const model::Card* target = columns[j]->top();
            const int count = (target ? homeRank(target->value) : homeRank(model::KING) + 1) - topRank;
            if (count < 1 || count > runs[i]) continue;
            const model::Card& moving = cards[cards.size() - static_cast<std::size_t>(count)];
            if (fits(moving, count, PileRole::Column, PileRole::Column, target)) fitting[found++] = {count, j};
        }
        // Longer runs first, then by target, as the rules list them.
        std::sort(fitting, fitting + found, [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (int k = 0; k < found; ++k) moves.push_back({columns[i]->id, column(fitting[k].second), fitting[k].first});
    }
    for (const model::Pile* from : homes) {
        const model::Card* moving = single(from, PileRole::Foundation);
        for (const model::Pile* to : columns) tryMove(from, moving, 1, to);
    }
    for (const model::Pile* from : cells) {
        const model::Card* moving = single(from, PileRole::FreeCell);
        for (const model::Pile* to : columns) tryMove(from, moving, 1, to);
    }
    for (const model::Pile* from : homes) {
        const model::Card* moving = single(from, PileRole::Foundation);
        for (const model::Pile* to : cells) tryMove(from, moving, 1, to);
    }
    for (const model::Pile* from : singles) {
        const model::Card* moving = from ? single(from, from->id.role) : nullptr;
        for (const model::Pile* to : cells) tryMove(from, moving, 1, to);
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

#include "games/freecell/FreeCellSolverTraits.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cards/model/SequenceRules.h"

namespace freecell {
namespace {

using model::PileRole;

// Ace 1, Deuce 2 ... King 13: the order cards go home in.
int homeRank(int value) { return value == model::ACE ? 1 : value + 1; }

std::array<int, 4> foundationRanks(const model::Table& table) {
    std::array<int, 4> ranks = {0, 0, 0, 0};
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Foundation && pile.top()) {
            ranks[static_cast<std::size_t>(pile.top()->suit & 3)] = homeRank(pile.top()->value);
        }
    }
    return ranks;
}

const model::Card* movingCard(const model::Table& table, const model::Move& move) {
    const model::Pile* from = table.find(move.from);
    if (!from || move.count < 1 || static_cast<int>(from->cards.size()) < move.count) return nullptr;
    return &from->cards[from->cards.size() - static_cast<std::size_t>(move.count)];
}

bool goesHome(const model::Table& table, const model::Card& card) {
    return foundationRanks(table)[static_cast<std::size_t>(card.suit & 3)] + 1 == homeRank(card.value);
}

}  // namespace

uint64_t SolverTraits::hash(const model::Table& table) const {
    std::vector<uint64_t> columns;
    std::vector<int> cells;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Column) {
            model::Pile anonymous = pile;
            anonymous.id.index = 0;
            columns.push_back(solver::hashPile(anonymous));
        } else if (pile.id.role == PileRole::FreeCell) {
            cells.push_back(pile.top() ? pile.top()->deckIndex : -1);
        }
    }
    std::sort(columns.begin(), columns.end());
    std::sort(cells.begin(), cells.end());
    uint64_t hash = 0;
    for (uint64_t column : columns) hash = solver::mixHash(hash, column);
    for (int cell : cells) hash = solver::mixHash(hash, static_cast<uint64_t>(cell + 1));
    return hash;
}

// An Ace or a Deuce, or a card whose rank below is home in both suits of the
// other colour: no card left could need it to build on.
bool SolverTraits::isSafe(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    if (step.size() != 1 || move.to.role != PileRole::Foundation || move.from.role == PileRole::Foundation) {
        return false;
    }
    const model::Card* card = movingCard(table, move);
    if (!card) return false;
    const int rank = homeRank(card->value);
    if (rank <= 2) return true;
    const std::array<int, 4> ranks = foundationRanks(table);
    int otherColourLow = 99;
    for (int suit = 0; suit < 4; ++suit) {
        const bool black = suit == 0 || suit == 2;  // Clubs and Spades in the deck's suit order
        if (black != card->black) otherColourLow = std::min(otherColourLow, ranks[static_cast<std::size_t>(suit)]);
    }
    return otherColourLow >= rank - 1;
}

bool SolverTraits::isUseless(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to || static_cast<int>(from->cards.size()) < move.count) return true;
    if (move.from.role == PileRole::Foundation) return true;  // a card home stays home
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    // From one empty place to another: a cell to a cell, a whole column to an empty column or a cell.
    if (move.from.role == PileRole::FreeCell && to->empty() && to->id.role == PileRole::FreeCell) return true;
    if (move.from.role == PileRole::Column && first == 0 && to->empty()) return true;
    if (move.from.role != PileRole::Column || first == 0 || to->id.role == PileRole::Foundation) return false;
    const model::Card& below = from->cards[first - 1];
    // Off the card it continues: the run only changes its place, unless that card goes home.
    return model::fitsDownAlternating(from->cards[first], below, model::AceRank::Low) && !goesHome(table, below);
}

int SolverTraits::priority(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    const model::Pile* to = table.find(move.to);
    if (move.to.role == PileRole::Foundation) return 100;
    if (!to) return 0;
    int score = 0;
    if (move.from.role == PileRole::FreeCell) score += 30;  // a cell freed
    if (move.to.role == PileRole::Column) score += to->empty() ? -10 : 40;
    if (move.to.role == PileRole::FreeCell) score -= 20;
    if (move.from.role == PileRole::Column) {
        const model::Pile* from = table.find(move.from);
        if (from && static_cast<int>(from->cards.size()) == move.count) score += 15;  // a column laid bare
    }
    return score;
}

}  // namespace freecell

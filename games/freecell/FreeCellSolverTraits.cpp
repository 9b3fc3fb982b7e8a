#include "games/freecell/FreeCellSolverTraits.h"

#include <algorithm>
#include <array>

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

// The lowest rank among the cards in the columns and the free cells (14 when none is left).
int lowestRankOnTable(const model::Table& table) {
    int lowest = 14;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Foundation) continue;
        for (const model::Card& card : pile.cards) lowest = std::min(lowest, homeRank(card.value));
    }
    return lowest;
}

const model::Card* movingCard(const model::Table& table, const model::Move& move) {
    const model::Pile* from = table.find(move.from);
    if (!from || move.count < 1 || static_cast<int>(from->cards.size()) < move.count) return nullptr;
    return &from->cards[from->cards.size() - static_cast<std::size_t>(move.count)];
}

// An empty pile of `to`'s role listed before it: the same move to that pile
// gives the same position up to the order of interchangeable piles.
bool anEarlierEmptyPile(const model::Table& table, const model::Pile& to) {
    for (const model::Pile& pile : table.all()) {
        if (&pile == &to) return false;
        if (pile.id.role == to.id.role && pile.empty()) return true;
    }
    return false;
}

// A well-mixed 64-bit value of a pile's cards in order.
uint64_t sequenceHash(const model::Pile& pile) {
    uint64_t hash = pile.cards.size() + 1;
    for (const model::Card& card : pile.cards) {
        hash = hash * 0x100000001b3ULL + static_cast<uint64_t>(card.deckIndex) * 2 + (card.faceUp ? 1 : 0) + 1;
    }
    return solver::mixHash(hash, 0x51ed27);
}

}  // namespace

// Columns and free cells are sets: the sum of their mixed values does not
// depend on their order (a column and a cell of the same cards differ by role).
uint64_t SolverTraits::hash(const model::Table& table) const {
    uint64_t columns = 0, cells = 0;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Column) {
            columns += sequenceHash(pile);
        } else if (pile.id.role == PileRole::FreeCell) {
            cells += sequenceHash(pile);
        }
    }
    return solver::mixHash(columns, cells);
}

// A card of rank r goes home when every card of rank below r is home. Why no
// won game is lost by that: take any winning line from the position before the
// move. The only cards that can ever lie on this card, or on a card lying on
// it, are of lower ranks, and those are all home; any of them on the table
// later came back from home. Strike from the line every stay of those cards
// away from home and every move of this card: what is left is a line from the
// position after the move (a run loses only its top cards, which still leaves
// a run; places only become free sooner), and it still wins.
bool SolverTraits::isSafe(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    if (step.size() != 1 || move.to.role != PileRole::Foundation || move.from.role == PileRole::Foundation) {
        return false;
    }
    const model::Card* card = movingCard(table, move);
    if (!card) return false;
    const std::array<int, 4> ranks = foundationRanks(table);
    const int rank = homeRank(card->value);
    if (bold_) {
        if (rank <= 2) return true;
        int otherColourLow = 99;
        for (int suit = 0; suit < 4; ++suit) {
            const bool black = suit == 0 || suit == 2;  // Clubs and Spades in the deck's suit order
            if (black != card->black) otherColourLow = std::min(otherColourLow, ranks[static_cast<std::size_t>(suit)]);
        }
        return otherColourLow >= rank - 1;
    }
    return *std::min_element(ranks.begin(), ranks.end()) >= homeRank(card->value) - 1;
}

bool SolverTraits::isUseless(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (step.size() != 1 || !from || !to || static_cast<int>(from->cards.size()) < move.count) return false;
    // Interchangeable places: a free cell to a free cell, a whole column to an
    // empty column, or any move to an empty place that is not the first empty one.
    if (to->empty() && anEarlierEmptyPile(table, *to)) return true;
    if (move.from.role == PileRole::FreeCell && to->empty() && to->id.role == PileRole::FreeCell) return true;
    if (move.from.role == PileRole::Column && static_cast<int>(from->cards.size()) == move.count && to->empty() &&
        to->id.role == PileRole::Column) {
        return true;
    }
    // A card taken back from home is only of use to build on, directly or
    // through other cards taken back, and only cards of lower ranks can be
    // built on it. With none of them left on the table, any winning line that
    // takes it back still wins with its stay, and the stays of the lower cards
    // taken back after it, struck out (as for a safe move home).
    if (move.from.role == PileRole::Foundation && from->top()) {
        return bold_ || lowestRankOnTable(table) > homeRank(from->top()->value);
    }
    if (bold_ && move.from.role == PileRole::Column && to->id.role != PileRole::Foundation &&
        static_cast<int>(from->cards.size()) > move.count) {
        const model::Card& below = from->cards[from->cards.size() - static_cast<std::size_t>(move.count) - 1];
        const model::Card& moving = from->cards[from->cards.size() - static_cast<std::size_t>(move.count)];
        const std::array<int, 4> ranks = foundationRanks(table);
        const bool belowGoesHome = ranks[static_cast<std::size_t>(below.suit & 3)] + 1 == homeRank(below.value);
        return model::fitsDownAlternating(moving, below, model::AceRank::Low) && !belowGoesHome;
    }
    return false;
}

// For a depth-first search: cards home, then builds, then the cells; a card
// taken back from home last.
int SolverTraits::priority(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    const model::Pile* to = table.find(move.to);
    if (move.from.role == PileRole::Foundation) return -100;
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

// A little less than half a card home for a step of the bold search, less
// still for the search proper (its moves home and back are more steps).
int SolverTraits::stepCost() const { return bold_ ? 16 : 12; }

const solver::GameTraits* SolverTraits::boldTraits() const {
    static const SolverTraits bold(true);
    return bold_ ? nullptr : &bold;
}

// Cards home count most; a card lying above a lower card of its own suit holds
// that card back, and every card above the next card of a suit to go home
// delays it; free cells and columns left empty give room. (Weights found by
// trying them on a thousand deals.)
int SolverTraits::estimate(const model::Table& table) const {
    constexpr int CARD_HOME = 40, EMPTY_CELL = 6, EMPTY_COLUMN = 10, ABOVE_LOWER_OF_SUIT = 15, ABOVE_NEXT_HOME = 6;
    int score = 0;
    const std::array<int, 4> home = foundationRanks(table);
    for (const model::Pile& pile : table.all()) {
        switch (pile.id.role) {
            case PileRole::Foundation:
                score += CARD_HOME * static_cast<int>(pile.cards.size());
                break;
            case PileRole::FreeCell:
                if (pile.empty()) score += EMPTY_CELL;
                break;
            case PileRole::Column: {
                if (pile.empty()) {
                    score += EMPTY_COLUMN;
                    break;
                }
                std::array<int, 4> lowestBelow = {99, 99, 99, 99};
                for (std::size_t i = 0; i < pile.cards.size(); ++i) {
                    const model::Card& card = pile.cards[i];
                    const int rank = homeRank(card.value);
                    int& lowest = lowestBelow[static_cast<std::size_t>(card.suit & 3)];
                    if (lowest < rank) score -= ABOVE_LOWER_OF_SUIT;
                    if (rank == home[static_cast<std::size_t>(card.suit & 3)] + 1) {
                        score -= ABOVE_NEXT_HOME * static_cast<int>(pile.cards.size() - 1 - i);
                    }
                    lowest = std::min(lowest, rank);
                }
                break;
            }
            default:
                break;
        }
    }
    return score;
}

}  // namespace freecell

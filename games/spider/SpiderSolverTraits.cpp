#include "games/spider/SpiderSolverTraits.h"

#include <algorithm>
#include <optional>

#include "games/spider/SpiderModelRules.h"
#include "games/spider/SpiderRules.h"

namespace spider {
namespace {

using model::PileId;
using model::PileRole;

constexpr int COLUMNS = 10;

// continuesRun, inline: the search asks it for every card of every run.
inline bool follows(int lower, int upper) {
    return lower == model::DEUCE ? upper == model::ACE : lower != model::ACE && upper == lower - 1;
}

// The columns by index, read in one pass over the table.
struct Columns {
    const model::Pile* at[COLUMNS] = {};
    bool stockLeft = false;
};

Columns columnsOf(const model::Table& table) {
    Columns columns;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Column && pile.id.index >= 0 && pile.id.index < COLUMNS) {
            columns.at[pile.id.index] = &pile;
        } else if (pile.id.role == PileRole::StockGroup && !pile.empty()) {
            columns.stockLeft = true;
        }
    }
    return columns;
}

// The first card of the group a touch picks up whole at the top of the pile
// (its size when the pile is empty or its top card lies face down).
std::size_t runStart(const model::Pile& pile) {
    const std::vector<model::Card>& cards = pile.cards;
    if (cards.empty() || !cards.back().faceUp) return cards.size();
    std::size_t first = cards.size() - 1;
    while (first > 0 && cards[first - 1].faceUp && follows(cards[first - 1].value, cards[first].value)) --first;
    return first;
}

// The cards at the top of the pile that follow each other by value, face up
// or not: a completed run is found by values alone.
std::size_t valueRunLength(const model::Pile& pile) {
    const std::vector<model::Card>& cards = pile.cards;
    if (cards.empty()) return 0;
    std::size_t length = 1;
    while (length < cards.size() &&
           follows(cards[cards.size() - length - 1].value, cards[cards.size() - length].value)) {
        ++length;
    }
    return length;
}

// What a column move does, read before it is made.
struct Shape {
    const model::Pile* from = nullptr;
    const model::Pile* to = nullptr;
    bool split = false;      // the group lies on a face-up card it continues
    bool turnsCard = false;  // the card under the group lies face down
    bool laysBare = false;   // the group is the whole column
    bool completes = false;  // a completed run leaves `to`
};

std::optional<Shape> shapeOf(const Columns& columns, const model::Move& move) {
    if (move.from.role != PileRole::Column || move.to.role != PileRole::Column) return std::nullopt;
    if (move.from.index < 0 || move.from.index >= COLUMNS || move.to.index < 0 || move.to.index >= COLUMNS) {
        return std::nullopt;
    }
    Shape shape;
    shape.from = columns.at[move.from.index];
    shape.to = columns.at[move.to.index];
    if (!shape.from || !shape.to || move.count < 1 || shape.from->cards.size() < static_cast<std::size_t>(move.count)) {
        return std::nullopt;
    }
    const std::vector<model::Card>& cards = shape.from->cards;
    const std::size_t first = cards.size() - static_cast<std::size_t>(move.count);  // the group's first card
    shape.laysBare = first == 0;
    if (!shape.laysBare) {
        const model::Card& below = cards[first - 1];
        shape.turnsCard = !below.faceUp;
        shape.split = below.faceUp && follows(below.value, cards[first].value);
    }
    shape.completes = cards.back().value == model::ACE &&
                      valueRunLength(*shape.to) + static_cast<std::size_t>(move.count) >= RUN_LENGTH;
    return shape;
}

bool isStockDeal(const solver::Step& step) { return step.front().from.role == PileRole::StockGroup; }

// Another empty column, before the move's target, could take the group just as well.
bool anEarlierEmptyColumn(const Columns& columns, const model::Move& move) {
    for (int i = 0; i < move.to.index; ++i) {
        if (i != move.from.index && columns.at[i] && columns.at[i]->empty()) return true;
    }
    return false;
}

// Five bits a card (its value and face), twelve cards to a word, one mix a word.
uint64_t hashColumn(const model::Pile& pile) {
    uint64_t hash = pile.cards.size() + 1;
    uint64_t word = 0;
    int packed = 0;
    for (const model::Card& card : pile.cards) {
        word = (word << 5) | (static_cast<uint64_t>(card.value) << 1) | (card.faceUp ? 1 : 0);
        if (++packed == 12) {
            hash = solver::mixHash(hash, word);
            word = 0;
            packed = 0;
        }
    }
    return packed > 0 ? solver::mixHash(hash, word) : hash;
}

// Every legal move: each column's top group, or the part of it that fits, onto
// every other column, then the stock deal.
void columnMoves(const model::Table& table, std::vector<solver::Step>& out) {
    const Columns columns = columnsOf(table);
    for (int i = 0; i < COLUMNS; ++i) {
        const model::Pile* from = columns.at[i];
        if (!from) continue;
        const std::size_t start = runStart(*from);
        const std::size_t size = from->cards.size();
        if (start == size) continue;
        for (int j = 0; j < COLUMNS; ++j) {
            const model::Pile* to = columns.at[j];
            if (j == i || !to) continue;
            const PileId source{PileRole::Column, i}, target{PileRole::Column, j};
            if (to->empty()) {
                for (std::size_t first = start; first < size; ++first) {
                    out.push_back({model::Move{source, target, static_cast<int>(size - first)}});
                }
                continue;
            }
            // Cards of a run fall by one: at most one of them fits the target.
            for (std::size_t first = start; first < size; ++first) {
                if (follows(to->cards.back().value, from->cards[first].value)) {
                    out.push_back({model::Move{source, target, static_cast<int>(size - first)}});
                    break;
                }
            }
        }
    }
    if (const std::optional<model::Move> deal = ModelRules::stockDeal(table)) out.push_back({*deal});
}

// Once the stock is gone the columns are alike but for their cards: the
// position is hashed as the set of its columns.
uint64_t positionHash(const model::Table& table) {
    uint64_t columnHashes[COLUMNS] = {};
    int stockGroups = 0;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Column && pile.id.index >= 0 && pile.id.index < COLUMNS) {
            columnHashes[pile.id.index] = hashColumn(pile);
        } else if (pile.id.role == PileRole::StockGroup && !pile.empty()) {
            ++stockGroups;  // the groups are dealt in a fixed order: their count tells them
        }
    }
    if (stockGroups == 0) std::sort(columnHashes, columnHashes + COLUMNS);
    uint64_t hash = static_cast<uint64_t>(stockGroups) + 1;
    for (const uint64_t column : columnHashes) hash = solver::mixHash(hash, column);
    return hash;
}

// Higher first: completing a run, turning a card, laying a column bare,
// joining runs (the longer the run made, the more with a larger
// `joinWeight`); moving into an empty column only to turn a card; the stock last.
int movePriority(const model::Table& table, const solver::Step& step, int joinWeight) {
    if (isStockDeal(step)) return -1000;
    const Columns columns = columnsOf(table);
    const std::optional<Shape> shape = shapeOf(columns, step.front());
    if (!shape) return 0;
    if (shape->completes) return 1000;
    int score = 0;
    if (shape->turnsCard) {
        int faceDown = 0;
        for (const model::Card& card : shape->from->cards) faceDown += card.faceUp ? 0 : 1;
        score += 400 - 10 * faceDown;  // a column nearly bare first
    }
    if (shape->to->empty()) return score - 200;
    if (shape->laysBare) score += 300;
    // The run the group makes on its target, against the run it lies in now.
    const int count = step.front().count;
    const int joined = static_cast<int>(shape->to->cards.size() - runStart(*shape->to)) + count;
    const int current = static_cast<int>(shape->from->cards.size() - runStart(*shape->from));
    if (shape->split) score += joined > current ? 20 : -20;
    else score += 100 + joinWeight * joined;
    return score;
}

}  // namespace

void LikelyMoveTraits::choices(const model::Rules&, const model::Table& table, std::vector<solver::Step>& out) const {
    columnMoves(table, out);
}

uint64_t LikelyMoveTraits::hash(const model::Table& table) const { return positionHash(table); }

bool LikelyMoveTraits::isUseless(const model::Table& table, const solver::Step& step) const {
    if (isStockDeal(step)) return false;
    const Columns columns = columnsOf(table);
    const std::optional<Shape> shape = shapeOf(columns, step.front());
    if (!shape) return true;
    if (shape->completes) return false;
    if (shape->split) return true;
    return shape->to->empty() && (shape->laysBare || anEarlierEmptyColumn(columns, step.front()));
}

// A join that turns a card, or a move that completes a run.
bool LikelyMoveTraits::isSafe(const model::Table& table, const solver::Step& step) const {
    if (!order_.turnsAlone || isStockDeal(step)) return false;
    const std::optional<Shape> shape = shapeOf(columnsOf(table), step.front());
    return shape && (shape->completes || (shape->turnsCard && !shape->to->empty()));
}

int LikelyMoveTraits::priority(const model::Table& table, const solver::Step& step) const {
    const int score = movePriority(table, step, order_.joinWeight);
    if (order_.shuffle == 0 || score <= -1000 || score >= 1000) return score;
    // Moves of close priorities change places, the same way every time.
    const model::Move& move = step.front();
    const uint64_t mixed = solver::mixHash(
        solver::mixHash(order_.shuffle, static_cast<uint64_t>(move.from.index * 16 + move.to.index)),
        static_cast<uint64_t>(move.count));
    return score + static_cast<int>((mixed >> 20) % 50);
}

// The likely moves in a few orders, each within a share of the bounds; most
// deals are won in the first within a few hundred positions. Measured on a
// thousand seeded deals, 30,000 positions each: the first order wins 993; of
// the seven it misses the second wins six, and the fourth the last.
SolverTraits::SolverTraits()
    : likely_{LikelyMoveTraits({10, false, 0}), LikelyMoveTraits({1, false, 1}), LikelyMoveTraits({1, false, 2}),
              LikelyMoveTraits({1, true, 3}),   LikelyMoveTraits({10, false, 4}), LikelyMoveTraits({1, true, 5}),
              LikelyMoveTraits({1, false, 6}),  LikelyMoveTraits({10, true, 7})} {}

std::vector<solver::FirstPass> SolverTraits::firstPasses() const {
    std::vector<solver::FirstPass> passes;
    for (const LikelyMoveTraits& pass : likely_) passes.push_back({&pass, passes.empty() ? 0.15 : 0.05});
    return passes;
}

void SolverTraits::choices(const model::Rules&, const model::Table& table, std::vector<solver::Step>& out) const {
    columnMoves(table, out);
}

uint64_t SolverTraits::hash(const model::Table& table) const { return positionHash(table); }

// Only with the stock gone, when no rule looks at a column's place: a group
// goes into an empty column as well as into any other, and a whole column
// shifted into an empty one leaves the same position (unless it completes a
// run there, which carries the run off).
bool SolverTraits::isUseless(const model::Table& table, const solver::Step& step) const {
    if (isStockDeal(step)) return false;
    const Columns columns = columnsOf(table);
    if (columns.stockLeft) return false;
    const std::optional<Shape> shape = shapeOf(columns, step.front());
    if (!shape) return true;
    if (!shape->to->empty() || shape->completes) return false;
    return shape->laysBare || anEarlierEmptyColumn(columns, step.front());
}

int SolverTraits::priority(const model::Table& table, const solver::Step& step) const {
    return movePriority(table, step, 1);
}

}  // namespace spider

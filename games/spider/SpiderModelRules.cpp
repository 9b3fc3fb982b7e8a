/*
 * Decides which Spider moves are legal, what they score and how they change a model::Table, with
 * no state of its own. legalMoves() tries candidates through canMove(), which leans on pickUp()
 * for the group and on fitsColumn() for the target. apply() does not check legality itself, so
 * callers pass it moves that canMove() accepts. scoreOf() and completesRun() look at the position
 * before the move and must be asked before apply() changes it.
 */
#include "games/spider/SpiderModelRules.h"

#include "games/spider/SpiderRules.h"

namespace spider {
namespace {

using model::PileId;
using model::PileRole;

constexpr int COLUMNS = 10;

PileId column(int i) { return {PileRole::Column, i}; }

std::vector<int> valuesOf(const std::vector<model::Card>& cards) {
    std::vector<int> values;
    values.reserve(cards.size());
    for (const model::Card& card : cards) values.push_back(card.value);
    return values;
}

bool isColumnMove(const model::Move& move) {
    return move.from.role == PileRole::Column && move.to.role == PileRole::Column && !(move.from == move.to);
}

// An empty pile is left alone, and a top card that is already face up stays so.
void turnUpTop(model::Pile& pile) {
    if (!pile.empty()) pile.cards.back().faceUp = true;
}

}  // namespace

// Returns how many cards come along from cardIndex to the top, or 0 when they cannot be lifted
// together. In a face-up column 9 8 7, index 1 gives 2; in 9 8 6, index 0 gives 0 because 6 does
// not follow 8.
int ModelRules::pickUp(const model::Table& table, PileId pileId, int cardIndex) const {
    if (pileId.role != PileRole::Column) return 0;  // a touch on the stock deals; it picks nothing up
    const model::Pile* pile = table.find(pileId);
    if (!pile || cardIndex < 0 || static_cast<std::size_t>(cardIndex) >= pile->cards.size()) return 0;
    const std::size_t from = static_cast<std::size_t>(cardIndex);
    // One look at the lowest card is enough: cards are turned up only at the top and land face up,
    // so nothing above a face-up card is face down.
    if (!pile->cards[from].faceUp) return 0;
    for (std::size_t i = from + 1; i < pile->cards.size(); ++i) {
        if (!continuesRun(pile->cards[i - 1].value, pile->cards[i].value)) return 0;
    }
    return static_cast<int>(pile->cards.size() - from);
}

std::optional<model::Move> ModelRules::stockDeal(const model::Table& table) {
    const std::vector<const model::Pile*> groups = table.piles(PileRole::StockGroup);
    // Testing before the decrement lets the unsigned index count down to 0 and stop, also when
    // there are no groups. With groups 4 and 3 already dealt, the result is group 2 with its ten
    // cards.
    for (std::size_t k = groups.size(); k-- > 0;) {
        if (groups[k] && !groups[k]->empty()) {
            return model::Move{groups[k]->id, column(0), static_cast<int>(groups[k]->cards.size())};
        }
    }
    return std::nullopt;
}

bool ModelRules::canMove(const model::Table& table, const model::Move& move) const {
    if (move.from.role == PileRole::StockGroup) {
        const std::optional<model::Move> deal = stockDeal(table);
        // Only the one deal on offer passes, so a lower group or a part of a group is refused.
        // More cards than columns are refused too, because apply() places one per column and then
        // clears the group. Empty columns do not prevent a deal.
        return deal && *deal == move && move.count <= COLUMNS;
    }
    if (!isColumnMove(move) || move.count < 1) return false;
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to) return false;
    // With 7 cards and a count of 3, the group starts at index 4; a count above the pile's size
    // gives a negative index and is refused.
    const int first = static_cast<int>(from->cards.size()) - move.count;
    if (first < 0 || pickUp(table, move.from, first) != move.count) return false;
    // An empty column has no top value to compare, so fitsColumn() gets nothing instead of a
    // number.
    const std::optional<int> top = to->empty() ? std::nullopt : std::optional<int>(to->top()->value);
    return fitsColumn(from->cards[static_cast<std::size_t>(first)].value, top);
}

bool ModelRules::completesRun(const model::Table& table, const model::Move& move) {
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to || move.count < 1 || static_cast<int>(from->cards.size()) < move.count) return false;
    std::vector<int> after = valuesOf(to->cards);
    const std::vector<int> moving = valuesOf(from->cards);
    // Joins the moved values to the target's: a column ending King down to 4 that receives 3, 2,
    // Ace then ends in a full run.
    after.insert(after.end(), moving.end() - move.count, moving.end());
    return endsWithCompletedRun(after);
}

model::MoveScore ModelRules::scoreOf(const model::Table& table, const model::Move& move) const {
    if (move.from.role == PileRole::StockGroup) return {};  // a deal is not a move
    // A plain move gives -1 and a move that completes a run -1 + 100 = 99; either counts as one
    // move.
    return {-MOVE_COST + (completesRun(table, move) ? RUN_POINTS : 0), 1};
}

void ModelRules::apply(model::Table& table, const model::Move& move) const {
    if (move.from.role == PileRole::StockGroup) {
        model::Pile* group = table.find(move.from);
        if (!group) return;
        for (std::size_t i = 0; i < group->cards.size() && i < static_cast<std::size_t>(COLUMNS); ++i) {
            model::Pile* target = table.find(column(static_cast<int>(i)));
            if (!target) continue;
            model::Card dealt = group->cards[i];
            dealt.faceUp = true;
            target->cards.push_back(dealt);
        }
        group->cards.clear();
        return;
    }
    // Must be worked out before moveCards(), because completesRun() still expects the moving cards
    // on their old column.
    const bool completes = completesRun(table, move);
    if (!model::moveCards(table, move)) return;
    turnUpTop(*table.find(move.from));
    if (!completes) return;
    // The run leaves its column top card first, so its pile lies Ace ... King,
    // every card face up.
    const int runs = static_cast<int>(table.count(PileRole::Discard));
    // The count is taken before the pile is added, so the first run becomes pile 0 and the third
    // pile 2.
    model::Pile& carried = table.add({PileRole::Discard, runs});
    model::Pile& runColumn = *table.find(move.to);  // found after add(), which may move the piles
    for (int n = 0; n < RUN_LENGTH; ++n) {
        carried.cards.push_back(runColumn.cards.back());
        carried.cards.back().faceUp = true;
        runColumn.cards.pop_back();
    }
    // The run may have covered a face-down card, which is now on top; if the run was the whole
    // column, nothing is left to turn.
    turnUpTop(runColumn);
}

// Moves onto other cards come first, moves onto empty columns after them and the stock deal last.
// Shifting a whole column onto an empty one is listed as well.
std::vector<model::Move> ModelRules::legalMoves(const model::Table& table) const {
    std::vector<model::Move> moves;
    std::vector<model::Move> ontoEmpty;
    for (int i = 0; i < COLUMNS; ++i) {
        const model::Pile* from = table.find(column(i));
        if (!from) continue;
        // Longest groups first.
        for (int count = static_cast<int>(from->cards.size()); count >= 1; --count) {
            for (int j = 0; j < COLUMNS; ++j) {
                const model::Move move{column(i), column(j), count};
                if (j == i || !canMove(table, move)) continue;
                const model::Pile* to = table.find(column(j));
                (to->empty() ? ontoEmpty : moves).push_back(move);
            }
        }
    }
    moves.insert(moves.end(), ontoEmpty.begin(), ontoEmpty.end());
    if (const std::optional<model::Move> deal = stockDeal(table)) moves.push_back(*deal);
    return moves;
}

bool ModelRules::isWon(const model::Table& table) const {
    for (const PileRole role : {PileRole::Column, PileRole::StockGroup}) {
        for (const model::Pile* pile : table.piles(role)) {
            if (pile && !pile->empty()) return false;
        }
    }
    // Without a carried-off run, a table that holds no cards at all would count as won.
    return table.count(PileRole::Discard) > 0;
}

}  // namespace spider

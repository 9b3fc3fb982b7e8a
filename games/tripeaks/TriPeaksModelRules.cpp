/*
 * Answers which TriPeaks moves are legal, what they earn and how they change a table, keeping no
 * state outside that table. Two tests, isPlay for a peak card and isDraw for the stock, stand
 * behind every answer about moves, so listing, scoring and applying agree. A move's points must be
 * asked for before it is applied, because apply changes both the piles and the bonus that scoreOf
 * reads.
 */
#include "games/tripeaks/TriPeaksModelRules.h"

#include "cards/model/CoverLayout.h"
#include "games/tripeaks/TriPeaksLayout.h"
#include "games/tripeaks/TriPeaksRules.h"

namespace tripeaks {

using model::PileId;
using model::PileRole;

namespace {

constexpr PileId STOCK{PileRole::Stock, 0};
constexpr PileId WASTE{PileRole::Waste, 0};

const model::Card* topOf(const model::Table& table, PileId id) {
    const model::Pile* pile = pileOf(table, id);
    return pile ? pile->top() : nullptr;
}

bool isPlay(const model::Table& table, const model::Move& move) {
    if (move.count != 1 || !(move.to == WASTE)) return false;
    const int place = places().placeOf(move.from);
    if (place == model::CoverLayout::NONE) return false;
    const model::Card* card = topOf(table, move.from);
    const model::Card* top = topOf(table, WASTE);
    // An empty waste gives a null top, so nothing can be played before a first draw.
    return card && card->faceUp && top && top->faceUp && fits(card->value, top->value);
}

bool isDraw(const model::Table& table, const model::Move& move) {
    return move.from == STOCK && move.to == WASTE && move.count == 1 && topOf(table, STOCK);
}

// Both piles must exist and the source must hold a card; apply makes sure of this with isDraw or
// isPlay first.
void moveTop(model::Table& table, PileId from, PileId to) {
    std::vector<model::Card>& cards = pileOf(table, from)->cards;
    model::Card card = cards.back();
    cards.pop_back();
    card.faceUp = true;
    pileOf(table, to)->cards.push_back(card);
}

// The place's card is there and both places lying on it (if any) are empty.
bool isUncovered(const model::CoverLayout& cover, const model::Table& table, int place) {
    if (!topOf(table, model::CoverLayout::pileOf(place))) return false;
    for (const int over : cover.place(place).coveredBy) {
        if (over != model::CoverLayout::NONE && topOf(table, model::CoverLayout::pileOf(over))) return false;
    }
    return true;
}

}  // namespace


model::Table ModelRules::emptyTable() {
    model::Table table;
    // The order matters for speed: the stock lands at index 28 and the waste at 29, where pileOf
    // looks before it falls back to a search.
    places().addPlaces(table);
    table.add(STOCK);
    table.add(WASTE);
    return table;
}

int ModelRules::pickUp(const model::Table& table, PileId pile, int cardIndex) const {
    if (cardIndex != 0) return 0;
    return isPlay(table, {pile, WASTE, 1}) ? 1 : 0;
}

bool ModelRules::canMove(const model::Table& table, const model::Move& move) const {
    return isPlay(table, move) || isDraw(table, move);
}

model::MoveScore ModelRules::scoreOf(const model::Table& table, const model::Move& move) const {
    if (isPlay(table, move)) return {table.cardBonus, 0};
    return {};
}

void ModelRules::apply(model::Table& table, const model::Move& move) const {
    if (isDraw(table, move)) {
        moveTop(table, STOCK, WASTE);
        table.cardBonus = FIRST_CARD_BONUS;
        return;
    }
    if (!isPlay(table, move)) return;
    moveTop(table, move.from, WASTE);
    // The bonus rises only after the play it paid for: after a draw, three plays in a row earn 5,
    // 15 and 25.
    table.cardBonus += CARD_BONUS_STEP;
    const model::CoverLayout& cover = places();
    // The played card has already left its place, so the cards it lay on can now pass the test.
    // Cards that were face up before are simply set so again.
    for (int place = 0; place < cover.size(); ++place) {
        if (!isUncovered(cover, table, place)) continue;
        pileOf(table, model::CoverLayout::pileOf(place))->cards.back().faceUp = true;
    }
}

std::vector<model::Move> ModelRules::legalMoves(const model::Table& table) const {
    std::vector<model::Move> moves;
    for (int place = 0; place < places().size(); ++place) {
        const model::Move play{model::CoverLayout::pileOf(place), WASTE, 1};
        if (isPlay(table, play)) moves.push_back(play);
    }
    if (isDraw(table, {STOCK, WASTE, 1})) moves.push_back({STOCK, WASTE, 1});
    return moves;
}

bool ModelRules::isWon(const model::Table& table) const {
    // Only the peaks count; cards left in the stock do not prevent a win.
    const int size = places().size();
    for (int place = 0; place < size; ++place) {
        if (topOf(table, model::CoverLayout::pileOf(place))) return false;
    }
    return true;
}

}  // namespace tripeaks

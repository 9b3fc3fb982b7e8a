/*
 * Decides what may be done in a Pyramid position and carries it out on a table of piles, with no
 * state of its own beyond one shared pyramid layout. Two tests, for pairs and for Kings, sort a
 * move first; what is left is a draw or a turn of the waste, told by the piles it names. canMove,
 * scoreOf and apply use the same tests, so a move is scored and applied as the kind it was
 * accepted as. apply does not check draws and turns again, so canMove must have accepted them.
 */
#include "games/pyramid/PyramidModelRules.h"

#include <algorithm>

#include "games/pyramid/PyramidLayout.h"
#include "games/pyramid/PyramidRules.h"

namespace pyramid {

using model::PileId;
using model::PileRole;

namespace {

constexpr PileId STOCK{PileRole::Stock, 0};
constexpr PileId WASTE{PileRole::Waste, 0};
constexpr PileId DISCARD{PileRole::Discard, 0};

// A pile of the position. Positions made by emptyTable() list the places by
// number, then the stock, the waste and the discard pile: that guess is tried
// first (the solver asks millions of times), then the table is searched.
const model::Pile* pileOf(const model::Table& table, PileId id) {
    const std::vector<model::Pile>& piles = table.all();
    std::size_t guess = piles.size();
    switch (id.role) {
        case PileRole::Row: guess = static_cast<std::size_t>(id.index); break;
        case PileRole::Stock: guess = layout::PYRAMID_CARDS; break;
        case PileRole::Waste: guess = layout::PYRAMID_CARDS + 1; break;
        case PileRole::Discard: guess = layout::PYRAMID_CARDS + 2; break;
        default: break;
    }
    // The id is compared, so a wrong guess costs a search but never gives the wrong pile. Places
    // take 0 to 27, the stock 28, the waste 29 and the discard pile 30. A negative index becomes a
    // huge guess and goes to the search as well.
    if (guess < piles.size() && piles[guess].id == id) return &piles[guess];
    return table.find(id);
}

model::Pile* pileOf(model::Table& table, PileId id) {
    return const_cast<model::Pile*>(pileOf(static_cast<const model::Table&>(table), id));
}

// The pile must exist: unlike sizeOf and topOf, this does not check for null.
std::vector<model::Card>& cardsOf(model::Table& table, PileId id) { return pileOf(table, id)->cards; }

std::size_t sizeOf(const model::Table& table, PileId id) {
    const model::Pile* pile = pileOf(table, id);
    return pile ? pile->cards.size() : 0;
}

const model::Card* topOf(const model::Table& table, PileId id) {
    const model::Pile* pile = pileOf(table, id);
    return pile ? pile->top() : nullptr;
}

const model::Card* cardAt(const model::Table& table, int place) {
    return topOf(table, model::CoverLayout::pileOf(place));
}

// The place's card is there and no card lies on it any more.
bool isUncovered(const model::Table& table, int place) {
    if (place < 0 || place >= ModelRules::places().size() || !cardAt(table, place)) return false;
    // NONE stands for no covering place, so a card in the bottom row is free as long as it is
    // there.
    for (const int over : ModelRules::places().place(place).coveredBy) {
        if (over != model::CoverLayout::NONE && cardAt(table, over)) return false;
    }
    return true;
}

// Removed cards lie face up in deck order.
void discard(model::Table& table, model::Card card) {
    card.faceUp = true;
    std::vector<model::Card>& discarded = cardsOf(table, DISCARD);
    const auto byDeckIndex = [](const model::Card& a, const model::Card& b) { return a.deckIndex < b.deckIndex; };
    // Needs the pile sorted already and keeps it so: the same cards removed in another order end
    // as the same pile.
    discarded.insert(std::upper_bound(discarded.begin(), discarded.end(), card, byDeckIndex), card);
}

// Copies the card before the pop destroys it. The pile must not be empty.
model::Card takeTop(model::Table& table, PileId id) {
    std::vector<model::Card>& cards = cardsOf(table, id);
    const model::Card top = cards.back();
    cards.pop_back();
    return top;
}

}  // namespace

const model::CoverLayout& ModelRules::places() {
    // Built at the first call and shared from then on. A variable is not considered before "::",
    // so layout::ROWS still means the namespace.
    static const model::CoverLayout layout = model::CoverLayout::pyramid(layout::ROWS);
    return layout;
}

model::Table ModelRules::emptyTable() {
    model::Table table;
    // The places must come first and the other piles in this order for the guess in pileOf to hit.
    places().addPlaces(table);
    table.add(STOCK);
    table.add(WASTE);
    table.add(DISCARD);
    return table;
}

// Null when the card is covered or gone, or when the pile is neither a place nor the waste.
const model::Card* ModelRules::freeCard(const model::Table& table, PileId pile) const {
    if (pile == WASTE) return topOf(table, WASTE);
    const int place = places().placeOf(pile);
    if (place == model::CoverLayout::NONE || !isUncovered(table, place)) return nullptr;
    return cardAt(table, place);
}

// Both cards must be free, so a card never pairs with one it lies on. A 3 and a 10 have the values
// 2 + 9 = 11 and pair; an Ace and a Queen have 13 + 11 = 24.
bool ModelRules::isPairMove(const model::Table& table, const model::Move& move) const {
    if (move.count != 1 || move.to.role != PileRole::Row || move.from == move.to) return false;
    if (move.from.role != PileRole::Row && !(move.from == WASTE)) return false;
    const model::Card* moving = freeCard(table, move.from);
    const model::Card* target = freeCard(table, move.to);
    return moving && target && isPair(moving->value, target->value);
}

// A King on the waste has no move here. canMove refuses to draw Kings, so legal moves bring none
// there.
bool ModelRules::isKingMove(const model::Table& table, const model::Move& move) const {
    if (move.count != 1 || !(move.to == DISCARD)) return false;
    const model::Card* king = nullptr;
    if (move.from == STOCK) king = topOf(table, STOCK);
    else if (move.from.role == PileRole::Row) king = freeCard(table, move.from);
    return king && isKing(king->value);
}

int ModelRules::pickUp(const model::Table& table, PileId pile, int cardIndex) const {
    const model::Pile* touched = pileOf(table, pile);
    // Only the top card can be picked up. For an empty pile an index of -1 passes this test, and
    // freeCard then gives null.
    if (!touched || cardIndex != static_cast<int>(touched->cards.size()) - 1) return 0;
    if (!(pile == WASTE) && pile.role != PileRole::Row) return 0;
    const model::Card* card = freeCard(table, pile);
    // A King is taken off at the touch: nothing follows the finger.
    return card && !isKing(card->value) ? 1 : 0;
}

bool ModelRules::canMove(const model::Table& table, const model::Move& move) const {
    if (isPairMove(table, move) || isKingMove(table, move)) return true;
    if (move.from == STOCK && move.to == WASTE && move.count >= 1) {
        // Several cards may be drawn at once, none of them a King.
        const model::Pile* stock = pileOf(table, STOCK);
        // Must come before the loop, which would otherwise step past the bottom of the stock.
        if (!stock || stock->cards.size() < static_cast<std::size_t>(move.count)) return false;
        for (auto card = stock->cards.rbegin(); card != stock->cards.rbegin() + move.count; ++card) {
            if (isKing(card->value)) return false;
        }
        return true;
    }
    if (move.from == WASTE && move.to == STOCK) {
        const std::size_t waste = sizeOf(table, WASTE);
        // All of the waste or nothing: with 5 cards there, only a count of 5 passes, and only onto
        // an empty stock.
        return sizeOf(table, STOCK) == 0 && waste > 0 && move.count == static_cast<int>(waste) &&
               table.turnsLeft >= 1;
    }
    return false;
}

model::MoveScore ModelRules::scoreOf(const model::Table& table, const model::Move& move) const {
    if (isPairMove(table, move)) return {PAIR_POINTS, 0};
    if (isKingMove(table, move)) return {KING_POINTS, 0};
    return {};
}

void ModelRules::apply(model::Table& table, const model::Move& move) const {
    if (isPairMove(table, move)) {
        const model::Card moving = takeTop(table, move.from);
        const model::Card target = takeTop(table, move.to);
        discard(table, target);
        discard(table, moving);
        return;
    }
    if (isKingMove(table, move)) {
        discard(table, takeTop(table, move.from));
        return;
    }
    if (move.from == STOCK && move.to == WASTE) {
        // Card by card, so the last one drawn ends on top of the waste.
        for (int draw = 0; draw < move.count; ++draw) {
            model::Card drawn = takeTop(table, STOCK);
            drawn.faceUp = true;
            cardsOf(table, WASTE).push_back(drawn);
        }
        return;
    }
    if (move.from == WASTE && move.to == STOCK) {
        std::vector<model::Card>& waste = cardsOf(table, WASTE);
        std::vector<model::Card>& stock = cardsOf(table, STOCK);
        // From the top down: cards drawn as A, B, C are pushed as C, B, A, so that A is drawn
        // first again.
        for (auto card = waste.rbegin(); card != waste.rend(); ++card) {
            stock.push_back(*card);
            stock.back().faceUp = false;
        }
        waste.clear();
        --table.turnsLeft;
    }
}

// Lists candidates and lets canMove decide. A pair of two places comes out twice, once in each
// direction; draws of several cards are legal but not listed.
std::vector<model::Move> ModelRules::legalMoves(const model::Table& table) const {
    std::vector<model::Move> moves;
    const auto tryMove = [&](const model::Move& move) {
        if (canMove(table, move)) moves.push_back(move);
    };
    std::vector<PileId> free;
    for (int place = 0; place < places().size(); ++place) {
        if (isUncovered(table, place)) free.push_back(model::CoverLayout::pileOf(place));
    }
    for (const PileId from : free) {
        tryMove({from, DISCARD, 1});
        for (const PileId to : free) tryMove({from, to, 1});
    }
    for (const PileId to : free) tryMove({WASTE, to, 1});
    tryMove({STOCK, DISCARD, 1});
    tryMove({STOCK, WASTE, 1});
    // An empty waste gives a count of 0, which canMove refuses.
    tryMove({WASTE, STOCK, static_cast<int>(sizeOf(table, WASTE))});
    return moves;
}

// Cards left in the stock or the waste do not matter.
bool ModelRules::isWon(const model::Table& table) const {
    for (int place = 0; place < places().size(); ++place) {
        if (cardAt(table, place)) return false;
    }
    return true;
}

}  // namespace pyramid

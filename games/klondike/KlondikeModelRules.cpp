/*
 * Applies the Klondike rules to a card model table: it tests, scores, makes, takes back and lists
 * moves. canMove settles draws and turn-overs itself and passes other moves to klondike::canMove
 * once pickUp agrees that the cards can be lifted. apply checks little beyond piles and counts, so
 * legality has to be tested before it. To take a move back, call record before apply, because it
 * reads the piles as they stood, and give the result to undo, latest move first.
 */
#include "games/klondike/KlondikeModelRules.h"

#include <algorithm>

#include "cards/CardNames.h"

namespace klondike {
namespace {

using model::PileId;
using model::PileRole;

constexpr int COLUMNS = 7;
constexpr int FOUNDATIONS = 4;
constexpr int DECK = 52;

const PileId STOCK{PileRole::Stock, 0};
const PileId WASTE{PileRole::Waste, 0};

PileId column(int i) { return {PileRole::Column, i}; }
PileId foundation(int k) { return {PileRole::Foundation, k}; }

// An empty pile has no top card to match, which the empty optional passes on to the rules.
TopCard topOf(const model::Pile& pile) {
    if (pile.empty()) return std::nullopt;
    return ModelRules::valueOf(*pile.top());
}

}  // namespace

PileKind ModelRules::kindOf(PileRole role) {
    switch (role) {
        case PileRole::Column: return PileKind::Column;
        case PileRole::Foundation: return PileKind::Foundation;
        case PileRole::Waste: return PileKind::Waste;
        default: return PileKind::Stock;
    }
}

// The suit names only matter for their colour and for telling suits apart.
CardValue ModelRules::valueOf(const model::Card& card) {
    // The clamp keeps an odd suit number from reading past the four names.
    const std::size_t suit = static_cast<std::size_t>(std::clamp(card.suit, 0, 3));
    return {card.value, cards::klondikeSuits[suit]};
}

// Returns how many cards come along when the card at cardIndex is gripped, or 0 if it cannot be.
// In a column of 6, index 4 gives 2 if that card is face up. The waste and the foundations give up
// their top card alone.
int ModelRules::pickUp(const model::Table& table, PileId pileId, int cardIndex) const {
    const model::Pile* pile = table.find(pileId);
    if (!pile || cardIndex < 0 || static_cast<std::size_t>(cardIndex) >= pile->cards.size()) return 0;
    const int count = static_cast<int>(pile->cards.size()) - cardIndex;
    switch (pileId.role) {
        case PileRole::Column: return pile->cards[static_cast<std::size_t>(cardIndex)].faceUp ? count : 0;
        case PileRole::Waste:
        case PileRole::Foundation: return count == 1 ? 1 : 0;
        default: return 0;  // a touch on the stock draws; it picks nothing up
    }
}

// Accepts a draw of several cards at once, as long as the stock holds that many.
bool ModelRules::isDraw(const model::Table& table, const model::Move& move) const {
    if (move.from != STOCK || move.to != WASTE || move.count < 1) return false;
    const model::Pile* stock = table.find(STOCK);
    return stock && static_cast<int>(stock->cards.size()) >= move.count;
}

bool ModelRules::isTurnOver(const model::Table& table, const model::Move& move) const {
    if (scoring_ != Scoring::Standard || move.from != WASTE || move.to != STOCK) return false;
    const model::Pile* stock = table.find(STOCK);
    const model::Pile* waste = table.find(WASTE);
    // The whole waste must go in one move: with 5 cards there, only a count of 5 passes. The stock
    // has to be empty, which undo relies on when it sends everything back.
    return stock && waste && stock->empty() && !waste->empty() &&
           move.count == static_cast<int>(waste->cards.size());
}

bool ModelRules::canMove(const model::Table& table, const model::Move& move) const {
    // These two come first because the check of the target's role below turns away the stock and
    // the waste.
    if (isDraw(table, move) || isTurnOver(table, move)) return true;
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to || from == to || move.count < 1) return false;
    if (to->id.role != PileRole::Column && to->id.role != PileRole::Foundation) return false;
    const int first = static_cast<int>(from->cards.size()) - move.count;
    // Moving 2 cards from a column of 6 asks for index 4, and pickUp must answer exactly 2. A
    // face-down card there gives 0 and the move fails.
    if (first < 0 || pickUp(table, move.from, first) != move.count) return false;
    // The lowest card of the run is the one that lands on the target, so it stands for the whole
    // run.
    const model::Card& moving = from->cards[static_cast<std::size_t>(first)];
    return klondike::canMove(valueOf(moving), move.count, kindOf(from->id.role), kindOf(to->id.role), topOf(*to));
}

// Reads the table as it is before the move, so it must run before apply. The count must be at
// least 1, which record makes sure of.
model::MoveScore ModelRules::scoreOf(const model::Table& table, const model::Move& move) const {
    if (isDraw(table, move) || isTurnOver(table, move)) return {};
    const model::Pile* from = table.find(move.from);
    if (!from || static_cast<int>(from->cards.size()) < move.count) return {};
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    // A card that has already scored earns no points again, though the second value stays 1 as for
    // other moves.
    if (from->cards[first].scored) return {0, 1};
    // The source column is left empty or with a face-down card on top.
    const bool uncovers = move.from.role == PileRole::Column && (first == 0 || !from->cards[first - 1].faceUp);
    return {movePoints(scoring_, kindOf(move.from.role), kindOf(move.to.role), uncovers), 1};
}

// The search applies moves by the million: each pile is looked up once.
void ModelRules::apply(model::Table& table, const model::Move& move) const {
    // A turn-over passes this test only if both piles exist, so the lookups inside need no check.
    if (isTurnOver(table, move)) {
        model::Pile& waste = *table.find(WASTE);
        model::Pile& stock = *table.find(STOCK);
        // Face down again, the first-drawn card on top.
        for (auto card = waste.cards.rbegin(); card != waste.cards.rend(); ++card) {
            card->faceUp = false;
            stock.cards.push_back(*card);
        }
        // A waste of A, B, C with C on top has become a stock of C, B, A, so A is drawn first
        // again.
        waste.cards.clear();
        return;
    }
    model::Pile* from = table.find(move.from);
    model::Pile* to = table.find(move.to);
    // Source and target must differ, because the insert below copies from one vector into the
    // other while iterators into the source are in use.
    if (!from || !to || from == to || move.count < 1) return;
    const auto count = static_cast<std::size_t>(move.count);
    if (from->cards.size() < count) return;
    if (move.from == STOCK && move.to == WASTE) {
        // One card at a time, each turned face up on the waste.
        for (std::size_t n = 0; n < count; ++n) {
            to->cards.push_back(from->cards.back());
            to->cards.back().faceUp = true;
            from->cards.pop_back();
        }
        return;
    }
    const auto first = from->cards.end() - static_cast<std::ptrdiff_t>(count);
    // Only the lowest moved card is marked, the same one scoreOf looks at. Marking it before the
    // copy lets the flag travel with it.
    first->scored = true;
    to->cards.insert(to->cards.end(), first, from->cards.end());
    from->cards.erase(first, from->cards.end());
    // Runs after the erase, so the last card is now the one that was uncovered.
    if (move.from.role == PileRole::Column && !from->empty()) from->cards.back().faceUp = true;
}

ModelRules::UndoRecord ModelRules::record(const model::Table& table, const model::Move& move) const {
    UndoRecord record;
    const model::Pile* from = table.find(move.from);
    if (!from || move.count < 1 || static_cast<int>(from->cards.size()) < move.count) return record;
    record.move = move;
    // Worked out before the move is made, since apply sets the scored flag that would bring the
    // points to 0.
    record.earned = scoreOf(table, move);
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    for (std::size_t i = first; i < from->cards.size(); ++i) record.scoredBefore.push_back(from->cards[i].scored);
    // Notes in advance that apply will turn a card up, so undo can tell it from one that was
    // already open.
    record.turnedUp = move.from.role == PileRole::Column && first > 0 && !from->cards[first - 1].faceUp;
    record.valid = true;
    return record;
}

void ModelRules::undo(model::Table& table, const UndoRecord& record) const {
    if (!record.valid) return;
    model::Pile* from = table.find(record.move.from);
    model::Pile* to = table.find(record.move.to);
    if (!from || !to) return;
    // The stock was empty before the turn-over, so every card in it now belongs to the waste.
    if (record.move.from == WASTE && record.move.to == STOCK) {
        // The waste turned over comes back face up in its old order.
        for (auto card = to->cards.rbegin(); card != to->cards.rend(); ++card) {
            card->faceUp = true;
            from->cards.push_back(*card);
        }
        to->cards.clear();
        return;
    }
    if (record.move.from == STOCK) {
        // Drawn cards go back one at a time, face down, the last drawn first.
        for (int n = 0; n < record.move.count && !to->empty(); ++n) {
            from->cards.push_back(to->cards.back());
            from->cards.back().faceUp = false;
            to->cards.pop_back();
        }
        return;
    }
    // This must come before the cards return, while the uncovered card is still the last of its
    // column. Afterwards a moved card would be turned down instead.
    if (record.turnedUp && !from->empty()) from->cards.back().faceUp = false;
    if (!model::moveCards(table, {record.move.to, record.move.from, record.move.count})) return;
    // If the source holds 5 cards again after 2 came back, first is 3, where the saved flags
    // begin.
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(record.move.count);
    for (std::size_t i = 0; i < record.scoredBefore.size() && first + i < from->cards.size(); ++i) {
        from->cards[first + i].scored = record.scoredBefore[i];
    }
}

std::vector<model::Move> ModelRules::legalMoves(const model::Table& table) const {
    std::vector<model::Move> moves;
    const auto tryMove = [&](const model::Move& move) {
        if (canMove(table, move)) moves.push_back(move);
    };
    // Cards home first, then the columns, then the waste, then the stock.
    for (const PileId from : {WASTE}) {
        for (int k = 0; k < FOUNDATIONS; ++k) tryMove({from, foundation(k), 1});
    }
    for (int i = 0; i < COLUMNS; ++i) {
        for (int k = 0; k < FOUNDATIONS; ++k) tryMove({column(i), foundation(k), 1});
    }
    for (int i = 0; i < COLUMNS; ++i) {
        const model::Pile* from = table.find(column(i));
        if (!from) continue;
        // Each run length is offered and canMove sorts them out. In a column of 5 with 2 open
        // cards, counts 5, 4 and 3 start on a face-down card and fail.
        for (int count = static_cast<int>(from->cards.size()); count >= 1; --count) {
            for (int j = 0; j < COLUMNS; ++j) {
                if (j != i) tryMove({column(i), column(j), count});
            }
        }
    }
    for (int j = 0; j < COLUMNS; ++j) tryMove({WASTE, column(j), 1});
    for (int k = 0; k < FOUNDATIONS; ++k) {
        for (int j = 0; j < COLUMNS; ++j) tryMove({foundation(k), column(j), 1});
    }
    tryMove({STOCK, WASTE, 1});
    if (const model::Pile* waste = table.find(WASTE)) {
        // An empty waste gives a count of 0, which canMove refuses.
        tryMove({WASTE, STOCK, static_cast<int>(waste->cards.size())});
    }
    return moves;
}

// The stock and the waste are empty, every column is open down to its lowest
// card, and cards are left to go home.
bool ModelRules::offersAutoComplete(const model::Table& table) const {
    const model::Pile* stock = table.find(STOCK);
    const model::Pile* waste = table.find(WASTE);
    if ((stock && !stock->empty()) || (waste && !waste->empty())) return false;
    bool cardsLeft = false;
    for (int i = 0; i < COLUMNS; ++i) {
        const model::Pile* pile = table.find(column(i));
        if (!pile || pile->empty()) continue;
        // Open cards lie above face-down ones, so an open lowest card means the whole column is
        // open.
        if (!pile->cards.front().faceUp) return false;
        cardsLeft = true;
    }
    // Stays false when all columns are empty, so a finished table gets no offer.
    return cardsLeft;
}

// Counts the cards without looking at suits or ranks, relying on moves having been tested when
// they were made.
bool ModelRules::isWon(const model::Table& table) const {
    std::size_t home = 0;
    for (int k = 0; k < FOUNDATIONS; ++k) {
        if (const model::Pile* pile = table.find(foundation(k))) home += pile->cards.size();
    }
    return home == DECK;
}

}  // namespace klondike

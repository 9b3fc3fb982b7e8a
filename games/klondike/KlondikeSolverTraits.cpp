#include "games/klondike/KlondikeSolverTraits.h"

#include <algorithm>
#include <array>

#include "cards/model/SequenceRules.h"

namespace klondike {
namespace {

using model::AceRank;
using model::Card;
using model::Move;
using model::Pile;
using model::PileId;
using model::PileRole;
using solver::Step;

const PileId STOCK{PileRole::Stock, 0};
const PileId WASTE{PileRole::Waste, 0};

// The foundation a card goes to, or null: its suit's, or for an Ace the first empty one.
const Pile* homeFor(const model::Table& table, const Card& card) {
    const Pile* empty = nullptr;
    for (const Pile& pile : table.all()) {
        if (pile.id.role != PileRole::Foundation) continue;
        if (pile.empty()) {
            if (!empty) empty = &pile;
        } else if (model::fitsFoundationUpInSuit(card, pile.top(), AceRank::Low)) {
            return &pile;
        }
    }
    return card.value == model::ACE ? empty : nullptr;
}

// A column takes a King when empty, else a card one lower of the other colour.
bool fitsColumn(const Card& moving, const Pile& column) {
    if (column.empty()) return moving.value == model::KING;
    return model::fitsDownAlternating(moving, *column.top(), AceRank::Low);
}

// Every place a single card can go from `from`: home, and each column that
// takes it (one empty column stands for all of them).
void placesFor(const model::Table& table, const Card& card, PileId from, bool toFoundation, const Step& before,
               std::vector<Step>& out) {
    const auto add = [&](PileId to) {
        Step step = before;
        step.push_back({from, to, 1});
        out.push_back(std::move(step));
    };
    if (toFoundation) {
        if (const Pile* home = homeFor(table, card)) add(home->id);
    }
    bool emptyTried = false;
    for (const Pile& column : table.all()) {
        if (column.id.role != PileRole::Column || column.id == from || !fitsColumn(card, column)) continue;
        if (column.empty()) {
            if (emptyTried) continue;
            emptyTried = true;
        }
        add(column.id);
    }
}

std::array<int, 4> foundationRanks(const model::Table& table) {
    std::array<int, 4> ranks = {0, 0, 0, 0};
    for (const Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Foundation && pile.top()) {
            ranks[static_cast<std::size_t>(pile.top()->suit & 3)] = SolverTraits::homeRank(pile.top()->value);
        }
    }
    return ranks;
}

const Card* movingCard(const model::Table& table, const Move& move) {
    const Pile* from = table.find(move.from);
    if (!from || move.count < 1 || static_cast<int>(from->cards.size()) < move.count) return nullptr;
    return &from->cards[from->cards.size() - static_cast<std::size_t>(move.count)];
}

}  // namespace

int SolverTraits::homeRank(int value) { return value == model::ACE ? 1 : value + 1; }

void SolverTraits::choices(const model::Rules&, const model::Table& table, std::vector<Step>& out) const {
    // The columns' face-up runs, and their top cards home.
    for (const Pile& column : table.all()) {
        if (column.id.role != PileRole::Column || column.empty()) continue;
        const std::size_t size = column.cards.size();
        for (std::size_t first = 0; first < size; ++first) {
            if (!column.cards[first].faceUp) continue;
            const int count = static_cast<int>(size - first);
            if (count == 1) {
                placesFor(table, column.cards[first], column.id, true, {}, out);
                continue;
            }
            bool emptyTried = false;
            for (const Pile& to : table.all()) {
                if (to.id.role != PileRole::Column || to.id == column.id || !fitsColumn(column.cards[first], to)) continue;
                if (to.empty()) {
                    if (emptyTried) continue;
                    emptyTried = true;
                }
                out.push_back({{column.id, to.id, count}});
            }
        }
    }
    // A foundation card back to a column is only worth it for a card to go on
    // it: the two moves are one choice (whatever is done between them could be
    // done before).
    for (const Pile& pile : table.all()) {
        if (pile.id.role != PileRole::Foundation || !pile.top()) continue;
        std::vector<Step> downs;
        placesFor(table, *pile.top(), pile.id, false, {}, downs);
        for (const Step& down : downs) {
            model::Table after = table;
            model::moveCards(after, down.front());
            const Pile* column = after.find(down.front().to);
            for (const Pile& source : after.all()) {
                if (source.empty() || source.id == column->id) continue;
                const bool fromColumn = source.id.role == PileRole::Column;
                if (!fromColumn && source.id.role != PileRole::Waste) continue;
                // The card that would go on it: any face-up card of a column, or the waste's top.
                for (std::size_t i = fromColumn ? 0 : source.cards.size() - 1; i < source.cards.size(); ++i) {
                    if (!source.cards[i].faceUp || !fitsColumn(source.cards[i], *column)) continue;
                    Step step = down;
                    step.push_back({source.id, column->id, static_cast<int>(source.cards.size() - i)});
                    out.push_back(std::move(step));
                }
            }
        }
    }
    // The talon: the waste's top, each card the draws reach, and with unlimited
    // passes the waste's cards after the stock is turned over.
    const Pile* stock = table.find(STOCK);
    const Pile* waste = table.find(WASTE);
    if (!stock || !waste) return;
    if (waste->top()) placesFor(table, *waste->top(), WASTE, true, {}, out);
    const int stockSize = static_cast<int>(stock->cards.size());
    for (int d = 1; d <= stockSize; ++d) {
        Card drawn = stock->cards[stock->cards.size() - static_cast<std::size_t>(d)];
        drawn.faceUp = true;
        placesFor(table, drawn, WASTE, true, {{STOCK, WASTE, d}}, out);
    }
    if (scoring_ != Scoring::Standard || waste->cards.size() < 2) return;
    // After the whole stock is drawn and turned over, the waste's cards come again from its bottom.
    Step turned;
    if (stockSize > 0) turned.push_back({STOCK, WASTE, stockSize});
    turned.push_back({WASTE, STOCK, static_cast<int>(waste->cards.size()) + stockSize});
    for (std::size_t j = 0; j + 1 < waste->cards.size(); ++j) {
        Step step = turned;
        step.push_back({STOCK, WASTE, static_cast<int>(j) + 1});
        placesFor(table, waste->cards[j], WASTE, true, step, out);
    }
}

uint64_t SolverTraits::hash(const model::Table& table) const {
    std::vector<uint64_t> columns;
    uint64_t hash = static_cast<uint64_t>(scoring_);
    const Pile* stock = table.find(STOCK);
    const Pile* waste = table.find(WASTE);
    for (const Pile& pile : table.all()) {
        if (pile.id.role != PileRole::Column) continue;  // foundations follow from the rest
        Pile anonymous = pile;
        anonymous.id.index = 0;
        columns.push_back(solver::hashPile(anonymous));
    }
    std::sort(columns.begin(), columns.end());
    for (uint64_t column : columns) hash = solver::mixHash(hash, column);
    if (!stock || !waste) return hash;
    if (scoring_ == Scoring::Standard) {
        // The talon in drawing order, stock top first then the waste from its
        // bottom, read round from its lowest card: the same for every split.
        std::vector<int> talon;
        for (auto card = stock->cards.rbegin(); card != stock->cards.rend(); ++card) talon.push_back(card->deckIndex);
        for (const Card& card : waste->cards) talon.push_back(card.deckIndex);
        if (!talon.empty()) std::rotate(talon.begin(), std::min_element(talon.begin(), talon.end()), talon.end());
        for (int index : talon) hash = solver::mixHash(hash, static_cast<uint64_t>(index));
        return solver::mixHash(hash, talon.size());
    }
    hash = solver::mixHash(hash, solver::hashPile(*stock));
    return solver::mixHash(hash, solver::hashPile(*waste));
}

// A card goes home safely when it is an Ace or a Deuce, or when both
// foundations of the other colour hold the rank below it: no card left could
// need it to build on.
bool SolverTraits::isSafe(const model::Table& table, const Step& step) const {
    if (step.size() != 1) return false;
    const Move& move = step.front();
    if (move.to.role != PileRole::Foundation || move.from.role == PileRole::Foundation) return false;
    const Card* card = movingCard(table, move);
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

bool SolverTraits::isUseless(const model::Table& table, const Step& step) const {
    const Move& move = step.back();
    if (step.size() != 1 || move.from.role != PileRole::Column || move.to.role != PileRole::Column) return false;
    const Pile* from = table.find(move.from);
    const Pile* to = table.find(move.to);
    if (!from || !to) return true;
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    if (first == 0) return to->empty();  // a whole column onto an empty one goes nowhere
    const Card& below = from->cards[first - 1];
    // Off a face-up card the run only changes its place; that helps only when
    // the card it frees goes home.
    return below.faceUp && !homeFor(table, below);
}

int SolverTraits::priority(const model::Table& table, const Step& step) const {
    if (step.front().from.role == PileRole::Foundation) return -10;
    const Move& move = step.back();
    int draws = 0;
    for (const Move& part : step) draws += part.from.role == PileRole::Stock ? part.count : 0;
    draws = std::min(draws, 30);
    if (move.to.role == PileRole::Foundation) return 100 - draws;
    if (move.from.role == PileRole::Column) {
        const Pile* from = table.find(move.from);
        if (!from) return 0;
        const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
        int faceDown = 0;
        for (std::size_t i = 0; i < first; ++i) faceDown += from->cards[i].faceUp ? 0 : 1;
        return faceDown > 0 ? 50 + faceDown : 20;  // turning a card, the deepest columns first
    }
    return 30 - draws;  // a talon card onto a column
}

}  // namespace klondike

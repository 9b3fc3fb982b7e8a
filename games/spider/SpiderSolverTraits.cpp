#include "games/spider/SpiderSolverTraits.h"

#include "games/spider/SpiderRules.h"

namespace spider {
namespace {

using model::PileRole;

// The values and faces of a pile: in one suit the two decks' cards of a value are alike.
uint64_t hashByValue(const model::Pile& pile) {
    uint64_t hash = solver::mixHash(static_cast<uint64_t>(pile.id.role) * 64 + static_cast<uint64_t>(pile.id.index),
                                    pile.cards.size());
    for (const model::Card& card : pile.cards) {
        hash = solver::mixHash(hash, static_cast<uint64_t>(card.value) * 2 + (card.faceUp ? 1 : 0));
    }
    return hash;
}

}  // namespace

uint64_t SolverTraits::hash(const model::Table& table) const {
    uint64_t hash = 0;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role != PileRole::Discard) hash = solver::mixHash(hash, hashByValue(pile));
    }
    return hash;
}

bool SolverTraits::isUseless(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    if (move.from.role != PileRole::Column || move.to.role != PileRole::Column) return false;
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to || static_cast<int>(from->cards.size()) < move.count) return true;
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    if (first == 0) return to->empty();  // a whole column onto an empty one
    const model::Card& below = from->cards[first - 1];
    // Off the card it continues onto another such card, or onto an empty column: no gain.
    return below.faceUp && continuesRun(below.value, from->cards[first].value);
}

int SolverTraits::priority(const model::Table& table, const solver::Step& step) const {
    const model::Move& move = step.front();
    if (move.from.role == PileRole::StockGroup) return -100;
    const model::Pile* from = table.find(move.from);
    const model::Pile* to = table.find(move.to);
    if (!from || !to) return 0;
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    int score = 0;
    if (first > 0 && !from->cards[first - 1].faceUp) score += 40;  // turns a card
    if (first == 0) score += 20;                                  // lays a column bare
    if (to->empty()) score -= 30;
    else score += 10 + static_cast<int>(to->cards.size() / 4);  // builds on a card
    return score;
}

}  // namespace spider

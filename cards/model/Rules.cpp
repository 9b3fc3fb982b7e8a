/*
 * Moves cards between piles, with all checks made before either pile changes.
 */
#include "cards/model/Rules.h"

namespace model {

bool moveCards(Table& table, const Move& move) {
    Pile* from = table.find(move.from);
    Pile* to = table.find(move.to);
    // Equal piles are refused because inserting into the vector being read would invalidate its
    // iterators.
    if (!from || !to || from == to || move.count < 1) return false;
    const std::size_t count = static_cast<std::size_t>(move.count);
    if (from->cards.size() < count) return false;
    // From five cards, a count of 2 starts at the fourth.
    const auto first = from->cards.end() - static_cast<std::ptrdiff_t>(count);
    to->cards.insert(to->cards.end(), first, from->cards.end());
    from->cards.erase(first, from->cards.end());
    return true;
}

void Rules::apply(Table& table, const Move& move) const { moveCards(table, move); }

}  // namespace model

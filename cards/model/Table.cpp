/*
 * Keeps piles in the order they were added and finds them by linear scan, comparing role and
 * index.
 */
#include "cards/model/Table.h"

namespace model {

// A repeated id yields the existing pile. A new pile may reallocate the vector, invalidating
// pointers and references handed out earlier.
Pile& Table::add(PileId id) {
    if (Pile* existing = find(id)) return *existing;
    piles_.push_back(Pile{id, {}});
    return piles_.back();
}

Pile* Table::find(PileId id) {
    for (Pile& pile : piles_) {
        if (pile.id == id) return &pile;
    }
    return nullptr;
}

const Pile* Table::find(PileId id) const { return const_cast<Table*>(this)->find(id); }

std::vector<const Pile*> Table::piles(PileRole role) const {
    std::vector<const Pile*> found;
    for (const Pile& pile : piles_) {
        if (pile.id.role != role) continue;
        const std::size_t index = static_cast<std::size_t>(pile.id.index < 0 ? 0 : pile.id.index);
        // Piles may be listed in any order; an absent index stays null, so a lone index 2 gives
        // {null, null, pile}.
        if (found.size() <= index) found.resize(index + 1, nullptr);
        found[index] = &pile;
    }
    return found;
}

std::size_t Table::count(PileRole role) const {
    std::size_t n = 0;
    for (const Pile& pile : piles_) n += pile.id.role == role ? 1 : 0;
    return n;
}

std::size_t Table::cardCount() const {
    std::size_t n = 0;
    for (const Pile& pile : piles_) n += pile.cards.size();
    return n;
}

}  // namespace model

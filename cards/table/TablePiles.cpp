/*
 * Keeps a list that pairs scene piles with model ids, and uses it to translate in both directions
 * and to copy the table into the card model. Piles are matched by address, not by content. A pile
 * must be linked before it is asked about, or it has no id and is absent from the snapshot.
 */
#include "cards/table/TablePiles.h"

#include "cards/CardNames.h"

void TablePiles::link(eng::Array* pile, model::PileId id) { link(pile, id, true); }

void TablePiles::linkWithoutBase(eng::Array* pile, model::PileId id) { link(pile, id, false); }

void TablePiles::link(eng::Array* pile, model::PileId id, bool hasBase) {
    if (!pile) return;
    // Relinking changes the entry in place, so the pile keeps its position in the snapshot.
    for (Link& existing : links_) {
        if (existing.pile.get() == pile) {
            existing.id = id;
            existing.hasBase = hasBase;
            return;
        }
    }
    links_.push_back(Link{pile, id, hasBase});
}

void TablePiles::linkGroup(eng::Array* group, model::PileRole role) {
    if (!group) return;
    // The third pile gets index 2; a null element is skipped but still uses up its index.
    for (std::size_t i = 0; i < group->count(); ++i) link(group->at<eng::Array>(i), {role, static_cast<int>(i)});
}

std::optional<model::PileId> TablePiles::idOf(const eng::Array* pile) const {
    for (const Link& existing : links_) {
        if (existing.pile.get() == pile) return existing.id;
    }
    return std::nullopt;
}

bool TablePiles::is(const eng::Array* pile, model::PileRole role) const {
    const std::optional<model::PileId> id = idOf(pile);
    return id && id->role == role;
}

eng::Array* TablePiles::pileOf(model::PileId id) const {
    // If two piles carry the same id, the one linked first is the answer.
    for (const Link& existing : links_) {
        if (existing.id == id) return existing.pile.get();
    }
    return nullptr;
}

model::Card TablePiles::cardOf(const CardTable& deck, const cardDetails& details) {
    model::Card result;
    result.deckIndex = details.deckIndex;
    result.faceUp = details.faceUp;
    result.scored = details.scored;
    if (const card* c = deck.cardAt(details.deckIndex)) {
        result.value = c->value;
        result.black = cards::isBlackSuit(c->suitName.get());
        // The suit number is the suit's place in the deck's suitList; a suit not found there
        // becomes 0.
        const long suit = c->suitName ? deck.suitList->indexOfObject(c->suitName.get()) : -1;
        result.suit = suit < 0 ? 0 : static_cast<int>(suit);
    }
    return result;
}

model::Table TablePiles::snapshot(const CardTable& deck) const {
    model::Table table;
    for (const Link& existing : links_) {
        model::Pile& pile = table.add(existing.id);
        // A pile holding just its base record still appears, as an empty model pile.
        for (std::size_t i = existing.hasBase ? 1 : 0; i < existing.pile->count(); ++i) {
            pile.cards.push_back(cardOf(deck, *existing.pile->at<cardDetails>(i)));
        }
    }
    return table;
}

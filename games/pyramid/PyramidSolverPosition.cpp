/*
 * Turns a model table into the solver's fixed arrays and bit masks, and tells which pyramid places
 * lie on which. The cover masks are built once, on first use, and shared by read(), over() and
 * under(). read() stores pyramid cards as it walks the piles but only notes the waste and the
 * stock, since the talon needs the waste first; the free places come last, from the finished
 * present mask. A false result can leave the position half filled.
 */
#include "games/pyramid/PyramidSolverPosition.h"

#include "games/pyramid/PyramidModelRules.h"

namespace pyramid {
namespace {

using model::PileRole;

// For every place, the places over it and under it, from the layout's cover
// relation (a place's covering places always have higher numbers).
struct CoverMasks {
    std::array<uint32_t, SolverPosition::PLACES> direct{};
    std::array<uint32_t, SolverPosition::PLACES> over{};
    std::array<uint32_t, SolverPosition::PLACES> under{};

    CoverMasks() {
        const model::CoverLayout& layout = ModelRules::places();
        // Going down, over[cover] is already complete when it is merged in; going up would miss
        // the covers of covers.
        for (int place = SolverPosition::PLACES - 1; place >= 0; --place) {
            for (const int cover : layout.place(place).coveredBy) {
                if (cover == model::CoverLayout::NONE) continue;
                direct[place] |= 1u << cover;
                over[place] |= (1u << cover) | over[cover];
            }
        }
        // The same relation turned round: if over[0] holds bit 2, under[2] gets bit 0.
        for (int place = 0; place < SolverPosition::PLACES; ++place) {
            for (int other = 0; other < SolverPosition::PLACES; ++other) {
                if (over[other] & (1u << place)) under[place] |= 1u << other;
            }
        }
    }
};

const CoverMasks& masks() {
    static const CoverMasks cover;
    return cover;
}

// The range test must come before the shift, which is undefined for a negative count or one above
// 63.
bool takeCard(uint64_t& cards, const model::Card& card) {
    if (card.deckIndex < 0 || card.deckIndex > 51) return false;
    const uint64_t bit = uint64_t{1} << card.deckIndex;
    if (cards & bit) return false;
    cards |= bit;
    return true;
}

SolverPosition::Card cardOf(const model::Card& card) {
    return {static_cast<int8_t>(card.value), static_cast<int8_t>(card.deckIndex)};
}

}  // namespace

uint32_t SolverPosition::over(int place) { return masks().over[static_cast<std::size_t>(place)]; }
uint32_t SolverPosition::under(int place) { return masks().under[static_cast<std::size_t>(place)]; }

bool SolverPosition::read(const model::Table& table) {
    if (ModelRules::places().size() != PLACES) return false;
    // A reused position keeps old entries in places and talon; only those with a present bit or
    // below talonSize count.
    present = free = 0;
    cards = talonKings = 0;
    talonSize = wasteSize = 0;
    turnsLeft = table.turnsLeft;
    const model::Pile* waste = nullptr;
    const model::Pile* stock = nullptr;
    for (const model::Pile& pile : table.all()) {
        if (pile.id.role == PileRole::Row) {
            if (pile.id.index < 0 || pile.id.index >= PLACES || pile.cards.size() > 1) return false;
            if (pile.cards.empty()) continue;
            if (!takeCard(cards, pile.cards.back())) return false;
            places[static_cast<std::size_t>(pile.id.index)] = cardOf(pile.cards.back());
            present |= 1u << pile.id.index;
        } else if (pile.id.role == PileRole::Waste) {
            waste = &pile;
        } else if (pile.id.role == PileRole::Stock) {
            stock = &pile;
        }
    }
    const std::size_t talonCards = (waste ? waste->cards.size() : 0) + (stock ? stock->cards.size() : 0);
    // Checked before the talon is written, as the array has no room past MAX_TALON.
    if (talonCards > MAX_TALON) return false;
    if (waste) {
        for (const model::Card& card : waste->cards) {
            if (!takeCard(cards, card)) return false;
            talon[static_cast<std::size_t>(talonSize++)] = cardOf(card);
        }
    }
    wasteSize = talonSize;
    if (stock) {
        // The stock's top is its last card, so it is read backwards: waste 5, 9 and stock 2, 7
        // give talon 5, 9, 7, 2 with wasteSize 2.
        for (auto card = stock->cards.rbegin(); card != stock->cards.rend(); ++card) {
            if (!takeCard(cards, *card)) return false;
            // Only Kings still in the stock are marked; one on the waste stays out of this mask.
            if (card->value == model::KING) talonKings |= uint64_t{1} << card->deckIndex;
            talon[static_cast<std::size_t>(talonSize++)] = cardOf(*card);
        }
    }
    const CoverMasks& cover = masks();
    for (int place = 0; place < PLACES; ++place) {
        if ((present >> place & 1u) && !(cover.direct[static_cast<std::size_t>(place)] & present)) free |= 1u << place;
    }
    return true;
}

}  // namespace pyramid

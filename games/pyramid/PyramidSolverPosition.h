#pragma once
// A Pyramid position as the solver reads it, in fixed arrays (no allocation):
// the pyramid's 28 places with the cards still on them, and the talon, the
// waste and the stock as one row in drawing order. Drawing moves the split
// between waste and stock one card on, pairing the waste's top removes the card
// just before the split, and a turn of the waste puts the split back at the
// start: the talon's order never changes, so the cards still there, the waste's
// size and the turns left name the position exactly.
#include <array>
#include <cstdint>

#include "cards/model/Table.h"

namespace pyramid {

struct SolverPosition {
    static constexpr int PLACES = 28;
    static constexpr int MAX_TALON = 52;

    struct Card {
        int8_t value = 0;
        int8_t deckIndex = 0;
    };

    std::array<Card, PLACES> places{};
    uint32_t present = 0;  // places that still hold their card
    uint32_t free = 0;     // of those, the ones no card lies on
    // Waste bottom to top, then stock top to bottom: the order of the draws.
    std::array<Card, MAX_TALON> talon{};
    int talonSize = 0;
    int wasteSize = 0;  // talon[wasteSize - 1] is the waste's top, talon[wasteSize] the stock's top
    int turnsLeft = 0;
    uint64_t cards = 0;        // deck indexes of the cards still in play (pyramid and talon)
    uint64_t talonKings = 0;  // of those, the Kings in the talon

    // Reads a position of Pyramid's model (see PyramidModelRules.h). False for
    // a table it cannot read so (a place holding more than one card, a deck
    // index outside 0..51 or met twice): the solver then falls back on the
    // plain rules.
    bool read(const model::Table& table);

    // The places that lie on `place`, directly or through others (they must go
    // before it is free), and the places it lies on in the same way.
    static uint32_t over(int place);
    static uint32_t under(int place);
};

}  // namespace pyramid

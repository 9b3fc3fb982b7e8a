#include "games/tripeaks/TriPeaksPredecessors.h"

#include <algorithm>
#include <array>

#include "cards/model/CoverLayout.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksRules.h"

namespace tripeaks {
namespace {

constexpr int VALUES = model::ACE + 1;  // values DEUCE..ACE, index 0 unused
using Counts = std::array<int, VALUES>;

bool isValue(int value) { return value >= model::DEUCE && value <= model::ACE; }

// For each value, the values a card of it fits on (a bit per value).
const std::array<unsigned, VALUES>& fitsOn() {
    static const std::array<unsigned, VALUES> masks = [] {
        std::array<unsigned, VALUES> all{};
        for (int value = model::DEUCE; value <= model::ACE; ++value) {
            for (int under = model::DEUCE; under <= model::ACE; ++under) {
                if (fits(value, under)) all[static_cast<std::size_t>(value)] |= 1u << under;
            }
        }
        return all;
    }();
    return masks;
}

// The largest number of cards (`cards` of each value) that can be given
// predecessors (`offered` of each value), each predecessor used once: a
// maximum flow, grown first greedily and then along augmenting paths.
int mostPaired(Counts cards, Counts offered) {
    const std::array<unsigned, VALUES>& edges = fitsOn();
    std::array<Counts, VALUES> paired{};  // paired[card value][predecessor value]
    int total = 0, done = 0;
    for (int v = model::DEUCE; v <= model::ACE; ++v) {
        total += cards[static_cast<std::size_t>(v)];
        for (unsigned ws = edges[static_cast<std::size_t>(v)]; ws != 0 && cards[static_cast<std::size_t>(v)] > 0;
             ws &= ws - 1) {
            const auto w = static_cast<std::size_t>(__builtin_ctz(ws));
            const int n = std::min(cards[static_cast<std::size_t>(v)], offered[w]);
            paired[static_cast<std::size_t>(v)][w] += n;
            cards[static_cast<std::size_t>(v)] -= n;
            offered[w] -= n;
            done += n;
        }
    }
    while (done < total) {
        // Breadth first from the values with cards still unpaired, through a
        // predecessor value to the card values already paired with it.
        constexpr int NONE = -1, START = 0;
        std::array<int, VALUES> cameFrom, reachedBy;  // card value <- predecessor value, predecessor <- card value
        cameFrom.fill(NONE);
        reachedBy.fill(NONE);
        std::array<int, VALUES> queue{};
        int head = 0, tail = 0, free = NONE;
        for (int v = model::DEUCE; v <= model::ACE; ++v) {
            if (cards[static_cast<std::size_t>(v)] > 0) {
                cameFrom[static_cast<std::size_t>(v)] = START;
                queue[static_cast<std::size_t>(tail++)] = v;
            }
        }
        while (head < tail && free == NONE) {
            const int v = queue[static_cast<std::size_t>(head++)];
            for (unsigned ws = edges[static_cast<std::size_t>(v)]; ws != 0 && free == NONE; ws &= ws - 1) {
                const int w = __builtin_ctz(ws);
                if (reachedBy[static_cast<std::size_t>(w)] != NONE) continue;
                reachedBy[static_cast<std::size_t>(w)] = v;
                if (offered[static_cast<std::size_t>(w)] > 0) {
                    free = w;
                    break;
                }
                for (int u = model::DEUCE; u <= model::ACE; ++u) {
                    if (paired[static_cast<std::size_t>(u)][static_cast<std::size_t>(w)] > 0 &&
                        cameFrom[static_cast<std::size_t>(u)] == NONE) {
                        cameFrom[static_cast<std::size_t>(u)] = w;
                        queue[static_cast<std::size_t>(tail++)] = u;
                    }
                }
            }
        }
        if (free == NONE) return done;
        // One more card paired: each card value on the path moves one pairing
        // from the predecessor it came through to the one it reached.
        --offered[static_cast<std::size_t>(free)];
        for (int w = free;;) {
            const int v = reachedBy[static_cast<std::size_t>(w)];
            ++paired[static_cast<std::size_t>(v)][static_cast<std::size_t>(w)];
            const int from = cameFrom[static_cast<std::size_t>(v)];
            if (from == START) {
                --cards[static_cast<std::size_t>(v)];
                break;
            }
            --paired[static_cast<std::size_t>(v)][static_cast<std::size_t>(from)];
            w = from;
        }
        ++done;
    }
    return done;
}

}  // namespace

bool everyCardCanHaveAPredecessor(const model::Table& table) {
    Counts cards{}, offered{};
    int onTable = 0;
    for (int place = 0; place < places().size(); ++place) {
        const model::Pile* pile = pileOf(table, model::CoverLayout::pileOf(place));
        const model::Card* card = pile ? pile->top() : nullptr;
        if (!card) continue;
        if (!isValue(card->value)) return true;  // no card of a deal: nothing is claimed
        ++cards[static_cast<std::size_t>(card->value)];
        ++offered[static_cast<std::size_t>(card->value)];
        ++onTable;
    }
    if (const model::Pile* stock = pileOf(table, {model::PileRole::Stock, 0})) {
        for (const model::Card& card : stock->cards) {
            if (isValue(card.value)) ++offered[static_cast<std::size_t>(card.value)];
        }
    }
    const model::Pile* waste = pileOf(table, {model::PileRole::Waste, 0});
    const model::Card* top = waste ? waste->top() : nullptr;
    if (top && top->faceUp && isValue(top->value)) ++offered[static_cast<std::size_t>(top->value)];
    return mostPaired(cards, offered) == onTable;
}

}  // namespace tripeaks

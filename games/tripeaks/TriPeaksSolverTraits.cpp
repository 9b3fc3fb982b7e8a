#include "games/tripeaks/TriPeaksSolverTraits.h"

#include "cards/model/CoverLayout.h"
#include "games/tripeaks/TriPeaksLayout.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksPredecessors.h"
#include "games/tripeaks/TriPeaksRules.h"

namespace tripeaks {
namespace {

using model::PileId;
using model::PileRole;

constexpr PileId STOCK{PileRole::Stock, 0};
constexpr PileId WASTE{PileRole::Waste, 0};

const model::Card* placeCard(const model::Table& table, int place) {
    const model::Pile* pile = pileOf(table, model::CoverLayout::pileOf(place));
    return pile ? pile->top() : nullptr;
}

// The value a table card must be next to, or 0 when nothing can be played on the waste.
int wasteValue(const model::Table& table) {
    const model::Pile* waste = pileOf(table, WASTE);
    const model::Card* top = waste ? waste->top() : nullptr;
    return top && top->faceUp ? top->value : 0;
}

std::size_t stockSize(const model::Table& table) {
    const model::Pile* stock = pileOf(table, STOCK);
    return stock ? stock->cards.size() : 0;
}

}  // namespace

// The same moves as ModelRules::legalMoves, in its order: each face-up table
// card that fits the waste, then the draw. None from a position that is lost
// for want of predecessors (see TriPeaksPredecessors.h).
void SolverTraits::choices(const model::Rules&, const model::Table& table, std::vector<solver::Step>& out) const {
    if (!everyCardCanHaveAPredecessor(table)) return;
    const int onWaste = wasteValue(table);
    if (onWaste != 0) {
        for (int place = 0; place < layout::TABLE_CARDS; ++place) {
            const model::Card* card = placeCard(table, place);
            if (card && card->faceUp && fits(card->value, onWaste)) {
                out.push_back({{model::CoverLayout::pileOf(place), WASTE, 1}});
            }
        }
    }
    if (stockSize(table) > 0) out.push_back({{STOCK, WASTE, 1}});
}

// Bits 0-27: the places whose card has gone; 28-35: the stock's size; 36-43:
// the waste top's value (0 when nothing can go on it). Every field has room
// for any count a position holds, so equal keys are equal positions as far as
// the rest of the game goes:
// - a place's card only ever goes, so the places left say which cards are left;
// - the stock is only drawn from its top, so its size says which cards are left in it;
// - only the waste's top card is ever played on, and only its value counts;
// - whether a table card is face up follows from the rest: a position whose
//   places are those of the start was reached by draws alone and has the
//   start's faces; after the first play every card nothing lies on is face up
//   (the rules turn them after each play, and a card once free stays free).
uint64_t SolverTraits::hash(const model::Table& table) const {
    uint64_t key = 0;
    for (int place = 0; place < layout::TABLE_CARDS; ++place) {
        if (!placeCard(table, place)) key |= uint64_t{1} << place;
    }
    key |= static_cast<uint64_t>(stockSize(table) & 0xff) << 28;
    key |= static_cast<uint64_t>(wasteValue(table) & 0xff) << 36;
    return key;
}

// A card off the peaks before a draw: a draw spends the stock.
int SolverTraits::priority(const model::Table&, const solver::Step& step) const {
    return step.front().from.role == PileRole::Stock ? -10 : 0;
}

}  // namespace tripeaks

#include "games/klondike/KlondikeSolverTalon.h"

namespace klondike {

Talon Talon::of(const SolverPiles& piles) {
    Talon talon;
    if (!piles.stock || !piles.waste) return talon;
    for (const model::Card& card : piles.stock->cards) {
        if (talon.stockSize < CAPACITY) talon.stock[static_cast<std::size_t>(talon.stockSize++)] = &card;
    }
    for (const model::Card& card : piles.waste->cards) {
        if (talon.wasteSize < CAPACITY) talon.waste[static_cast<std::size_t>(talon.wasteSize++)] = &card;
    }
    return talon;
}

Talon Talon::afterPlaying(int i) const {
    Talon after;
    const int n = size();
    // What remains in drawing order from the card after `i`, and how much of it
    // is still in the stock: drawn from the stock, the rest of the stock; drawn
    // after turning over, everything up to the waste's old bottom; the waste's
    // top, the stock untouched.
    int stockLeft = 0;
    if (i == n - 1 && wasteSize > 0) stockLeft = stockSize;
    else if (i < stockSize) stockLeft = stockSize - 1 - i;
    else stockLeft = n - 1 - i + stockSize;
    const int first = i == n - 1 ? 0 : i + 1;  // the waste's top played: the order starts at the stock's top still
    // The n-1 cards left, in drawing order from `first` round the cycle, skipping `i`.
    std::array<const model::Card*, CAPACITY> order{};
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const int at = (first + k) % n;
        if (at != i) order[static_cast<std::size_t>(count++)] = inDrawingOrder(at);
    }
    after.stockSize = stockLeft;
    for (int k = 0; k < stockLeft; ++k) after.stock[static_cast<std::size_t>(stockLeft - 1 - k)] = order[static_cast<std::size_t>(k)];
    after.wasteSize = count - stockLeft;
    for (int k = stockLeft; k < count; ++k) after.waste[static_cast<std::size_t>(k - stockLeft)] = order[static_cast<std::size_t>(k)];
    return after;
}

}  // namespace klondike

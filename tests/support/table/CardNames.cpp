/*
 * Converts between two-character card names and deck indices, with the caller's suit string giving
 * the suit order.
 */
#include "tests/support/table/CardNames.h"

#include <gtest/gtest.h>

namespace cardtest {
namespace {

constexpr const char* RANKS = "23456789TJQKA";  // card value - 1

}  // namespace

int deckIndexOf(const std::string& name, const std::string& suits) {
    const std::string ranks = RANKS;
    if (name.size() != 2 || ranks.find(name[0]) == std::string::npos || suits.find(name[1]) == std::string::npos) {
        ADD_FAILURE() << "no such card: " << name;
        return 0;
    }
    // With suits "CHSD", "TD" has suit 3 and rank position 8, so its index is 3 * 13 + 8 = 47.
    return static_cast<int>(suits.find(name[1]) * 13 + ranks.find(name[0]));
}

std::string nameOf(int deckIndex, const std::string& suits) {
    if (deckIndex < 0 || deckIndex >= 52) return "??";
    return {RANKS[deckIndex % 13], suits.at(static_cast<std::size_t>(deckIndex / 13))};
}

}  // namespace cardtest

#pragma once
// Deals the Pyramid tests share.
#include <algorithm>

#include "tests/games/PyramidFixture.h"

namespace pyramidtest {

// The bottom rows hold pairs, Kings and covered cards to touch; the stock's
// first draws are the Ace of Clubs, the Six of Diamonds and the Seven of Hearts.
inline const Layout TOUCH_LAYOUT = {
    {{{},
      {},
      {},
      {"QD", "9D", "TD", "JD"},
      {"KH", "KC", "2H", "3H", "4C"},
      {"9S", "4H", "KD", "2D", "8D", "4D"},
      {"7S", "6H", "QS", "AH", "KS", "5D", "8C"}}},
    {"AC", "6D", "7H"},
};

// A deal cleared bottom row first: every pyramid card but the four Kings pairs
// with the card the stock gives next. The Aces to Sixes lie in the pyramid, the
// Sevens to Queens in the stock; the apex is a King.
struct WinningDeal {
    Layout layout;
    std::vector<std::pair<int, int>> removalOrder;  // (row, k), bottom row first
};

inline WinningDeal winningDeal() {
    const std::string complement = "QJT987";  // of "A23456"
    const std::string low = "A23456", suits = "SHCD";
    const std::vector<std::pair<int, int>> kings = {{6, 3}, {4, 1}, {2, 2}, {0, 0}};
    const char* kingNames[] = {"KS", "KH", "KC", "KD"};
    WinningDeal deal;
    std::size_t next = 0, king = 0;
    for (int row = 6; row >= 0; --row) deal.layout.rows[static_cast<std::size_t>(row)].resize(static_cast<std::size_t>(row + 1));
    for (int row = 6; row >= 0; --row) {
        for (int k = 0; k <= row; ++k) {
            deal.removalOrder.emplace_back(row, k);
            std::string& name = deal.layout.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)];
            if (std::find(kings.begin(), kings.end(), std::pair{row, k}) != kings.end()) {
                name = kingNames[king++];
                continue;
            }
            const char suit = suits[next % 4];
            const std::size_t rank = next / 4;
            name = {low[rank], suit};
            deal.layout.stockDraws.push_back({complement[rank], suit});
            ++next;
        }
    }
    return deal;
}

}  // namespace pyramidtest

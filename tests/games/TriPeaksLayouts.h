#pragma once
// Deals the TriPeaks tests share.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/games/TriPeaksFixture.h"

namespace tripeakstest {

// A deal played from the lowest row up, each row left to right, in runs of
// table cards each one rank above the last (King, Ace, Deuce go round). The
// first run starts from the first waste card; a draw from the stock starts
// each next run.
struct ChainDeal {
    Layout layout;
    std::vector<std::pair<int, int>> playOrder;  // (row, k), rows from 0 at the peaks
    std::vector<int> runs;
};

inline ChainDeal chainDeal(std::vector<int> runs) {
    const char* ranks = "23456789TJQKA";
    const char* suits = "SHCD";
    int used[14] = {};
    const auto cardOf = [&](int value) {
        if (used[value] >= 4) ADD_FAILURE() << "no fifth card of value " << value;
        return std::string{ranks[value - 1], suits[used[value]++ % 4]};
    };
    const auto next = [](int value, int step) { return (value - 1 + step) % 13 + 1; };

    ChainDeal deal;
    deal.runs = runs;
    for (std::size_t row = 0; row < 4; ++row) deal.layout.rows[row].resize(row == 0 ? 3 : row == 1 ? 6 : row == 2 ? 9 : 10);
    for (int row = 3; row >= 0; --row) {
        for (std::size_t k = 0; k < deal.layout.rows[static_cast<std::size_t>(row)].size(); ++k) {
            deal.playOrder.emplace_back(row, static_cast<int>(k));
        }
    }
    int value = 1;  // the first waste card is a Deuce
    deal.layout.stockDraws.push_back(cardOf(value));
    std::size_t played = 0;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        if (run > 0) {
            value = next(value, 5);
            deal.layout.stockDraws.push_back(cardOf(value));
        }
        for (int n = 0; n < runs[run]; ++n) {
            value = next(value, 1);
            const auto [row, k] = deal.playOrder.at(played++);
            deal.layout.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] = cardOf(value);
        }
    }
    EXPECT_EQ(played, 28u) << "the runs must cover the table";
    return deal;
}

}  // namespace tripeakstest

#pragma once
// Where everything lies on the TriPeaks table, in top-left design points of a
// W x H layer, and the table's times and counts.
#include <array>

namespace tripeaks::layout {

constexpr int ROWS = 4;
constexpr std::array<int, ROWS> ROW_SIZES = {3, 6, 9, 10};
constexpr int TABLE_CARDS = 28;
constexpr int STOCK_CARDS = 24;

constexpr float CARD_SCALE = 1.5f;  // cards and base records
// A touch hits a card within its picture's unscaled size of the card's centre.
constexpr float HIT_REACH = 1.0f;
constexpr float DEAL_DELAY = 0.7f, DEAL_SECONDS = 0.05f, FLIGHT_SECONDS = 0.3f;
constexpr float CLOCK_INTERVAL = 1.0f;
constexpr float BONUS_CARD_INTERVAL = 0.4f, BONUS_CARD_SECONDS = 0.3f;
constexpr float VIDEO_AD_DELAY = 2.0f;

constexpr int GAME_CODE = 5;  // of the pause dialog
constexpr int MESSAGE_Z = 50000;

// The layout x of card k of row r (1 to 4), before it is truncated: with
// c = (W - 1230) / 2 and d = c + 5, the peaks at d + 187.5 + 375 p, row 2 at
// c + 130 + {0, 125, 375, 500, 750, 875}, row 3 at d + 52.5 + 125 k, row 4 at d + 125 k.
double cardX(int width, int row, int k);
// The layout y of row r: 50 + 110 (r - 1).
constexpr int rowY(int row) { return 50 + 110 * (row - 1); }
// A card at layout (x, y) has its centre at engine (x + 50, H - y - 42).
constexpr int CENTRE_DX = 50, CENTRE_DY = 42;

}  // namespace tripeaks::layout

#pragma once
// Where everything lies on the Pyramid table, in top-left design points, and
// the table's times and counts.
namespace pyramid::layout {

constexpr int ROWS = 7;
constexpr int PYRAMID_CARDS = 28;
constexpr int STOCK_CARDS = 24;

constexpr float CARD_SCALE = 1.8f;  // cards and base records
// A touch hits a card within its picture's unscaled size of the card's centre.
constexpr float HIT_REACH = 1.0f;
constexpr float PILE_Y = 70;
constexpr float STOCK_X = 1145, WASTE_X = 995, DISCARD_X = 70;

// Row i of the pyramid starts at ((W - 142 i - 140) / 2, 110 + 70 i); its cards
// are 142 points apart. A card at layout (x, y) has its centre at engine
// (x + 65, H - y - 42).
constexpr int ROW_STEP_X = 142, ROW_MARGIN = 140;
constexpr int FIRST_ROW_Y = 110, ROW_STEP_Y = 70;
constexpr int CENTRE_DX = 65, CENTRE_DY = 42;
constexpr int rowLeft(int width, int row) { return (width - ROW_STEP_X * row - ROW_MARGIN) / 2; }

constexpr float DEAL_DELAY = 0.7f;          // from a new game to the first card's flight
constexpr float DEAL_SECONDS = 0.05f;       // one card's flight to the pyramid
constexpr float FLIGHT_SECONDS = 0.3f;      // a card to its pile
constexpr float COUNTDOWN_INTERVAL = 1.0f;

constexpr int GAME_CODE = 4;  // of the pause dialog
constexpr int MESSAGE_Z = 50000;
constexpr float MESSAGE_RISE = 100;

}  // namespace pyramid::layout

#pragma once
// Where everything lies on the Klondike table, in top-left design points.
namespace klondike::layout {

constexpr float TABLE_WIDTH = 1280, TABLE_HEIGHT = 800;

constexpr float FOUNDATION_X = 200, FOUNDATION_STEP = 170, FOUNDATION_Y = 120;
constexpr float WASTE_X = 930, WASTE_Y = 120;
constexpr float STOCK_X = 1100, STOCK_Y = 120;
constexpr float COLUMN_X = 105, COLUMN_STEP = 170, COLUMN_Y = 315;

// A new scene deals the first card of each column 2 points higher than a restart does.
constexpr float FIRST_DEAL_Y = 313, RESTART_DEAL_Y = 315;
constexpr float DEAL_FAN = 10;    // face-down cards of a deal, one below the other
constexpr float COLUMN_FAN = 50;  // cards placed on a column by a move

constexpr float CARD_SCALE = 1.75f;
constexpr float BASE_SCALE = 1.92f;

constexpr int FOUNDATION_COUNT = 4;
constexpr int COLUMN_COUNT = 7;

// The column zoom: the layer shrinks to 10 / (longest face-up run) within these bounds.
constexpr float ZOOM_RUN = 10, ZOOM_MIN = 0.75f, ZOOM_MAX = 1.0f;
constexpr float ZOOM_SECONDS = 0.6f;

constexpr float CARD_FLIGHT_SECONDS = 0.3f;
constexpr float AUTO_COMPLETE_INTERVAL = 0.4f;
constexpr float BUBBLE_RISE = 150, BUBBLE_SECONDS = 0.5f, BUBBLE_SCALE = 2.0f;
constexpr int TIME_BONUS = 500000;
constexpr int VEGAS_RESTART_CHARGE = 512;
constexpr int KLONDIKE_GAME_CODE = 1;

}  // namespace klondike::layout

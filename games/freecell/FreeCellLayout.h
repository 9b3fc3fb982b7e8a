#pragma once
// Where everything lies on the FreeCell table, in top-left design points, and
// its timings.
namespace freecell::layout {

constexpr float TABLE_WIDTH = 1280, TABLE_HEIGHT = 800;

constexpr float FREE_CELL_X = 70, FREE_CELL_STEP = 135, FREE_CELL_Y = 110;
constexpr float FOUNDATION_X = 720, FOUNDATION_STEP = 135, FOUNDATION_Y = 110;
constexpr float COLUMN_X = 80, COLUMN_STEP = 150, COLUMN_Y = 270;

// A new scene deals the first card of each column onto its place; a restart
// deals it 10 points higher.
constexpr float FIRST_DEAL_Y = 270, RESTART_DEAL_Y = 260;
constexpr float COLUMN_FAN = 40;  // each card of a column lies this far below the one beneath
constexpr int LONG_COLUMNS = 4;   // columns 0..3 get 7 cards, the others 6
constexpr int LONG_COLUMN_CARDS = 7, SHORT_COLUMN_CARDS = 6;

constexpr float CARD_SCALE = 1.6f;
constexpr float BASE_SCALE = 1.8f;
constexpr float BUTTON_SCALE = 0.9f;
constexpr float BUTTON_SIZE = 145;  // the buttons' offset from the bottom corners
constexpr float SCORE_BAR_X = 40, SCORE_BAR_STRETCH = 1.1f;
constexpr float TIME_FRAME_OFFSET = 165, TIME_FRAME_Y = 5, TIME_LABEL_Y = 28;
constexpr int TIME_TEXT_SIZE = 35;

// The column zoom: the layer shrinks to 13 / (longest column) within these bounds.
constexpr float ZOOM_RUN = 13, ZOOM_MIN = 0.8f, ZOOM_MAX = 1.0f;
constexpr float ZOOM_SECONDS = 0.6f;

constexpr float CARD_FLIGHT_SECONDS = 0.2f;
constexpr float AUTO_COMPLETE_INTERVAL = 0.3f;
constexpr float TIMER_INTERVAL = 1.0f;
constexpr float AD_DELAY = 1.0f;
constexpr int SHUFFLE_PASSES = 26;
constexpr int FREECELL_GAME_CODE = 2;

}  // namespace freecell::layout

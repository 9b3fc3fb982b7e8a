#pragma once
// Where everything lies on the Spider table and how long things take. Positions
// given to the placement helpers are top-left design points; positions set on
// pictures directly are engine points (origin bottom left, y upward).
namespace spider::layout {

constexpr int COLUMN_COUNT = 10;
constexpr float COLUMN_X = 60, COLUMN_STEP = 122, COLUMN_Y = 100;
// A new deal: columns 0 to 3 get six cards and the others five, 10 points apart.
constexpr int LONG_COLUMNS = 4, LONG_COLUMN_CARDS = 6, SHORT_COLUMN_CARDS = 5;
constexpr float DEAL_FAN = 10;
// Cards placed on a column by a move or a stock deal, in engine points.
constexpr float COLUMN_FAN = 40;

// Five stock groups of ten cards; the last group (leftmost) is dealt first.
constexpr int STOCK_GROUPS = 5, STOCK_GROUP_CARDS = 10;
constexpr float STOCK_X = 1020, STOCK_STEP = -30, STOCK_Y = 600;
constexpr float STOCK_FLIGHT_SECONDS = 0.1f;

// Completed runs are carried off one card every 0.1 s to (50 + 50 n, 150), engine points.
constexpr float RUN_STEP_SECONDS = 0.1f;
constexpr float RUN_FLIGHT_SECONDS = 0.1f;
constexpr float RUN_PILE_X = 50, RUN_PILE_STEP = 50, RUN_PILE_Y = 150;

constexpr float CARD_SCALE = 1.65f;
constexpr float BASE_SCALE = 1.65f;
// Half a card drawn at 1.65, in unscaled content sizes.
constexpr float HIT_REACH = 0.825f;

constexpr float HUD_TEXT_SIZE = 35;
constexpr float SCORE_BAR_STRETCH = 1.3f;
constexpr float BUTTON_SCALE = 0.85f;
constexpr float PAUSE_X = 1140, PAUSE_Y = 550, UNDO_X = 1140, UNDO_Y = 650;

constexpr int BUBBLE_TEXT_SIZE = 80;
constexpr float BUBBLE_RISE = 120, BUBBLE_SECONDS = 1.0f;

constexpr float AD_DELAY = 1.0f;
constexpr float DIALOG_RETRY_SECONDS = 0.1f;
constexpr int SHUFFLE_SECOND_PASS = 52;
constexpr unsigned SHUFFLE_MODULUS = 52;
constexpr int DECK_RUNS = 8;
constexpr int SPIDER_GAME_CODE = 3;

}  // namespace spider::layout

#pragma once
// The one modal dialog of every game table: the pause menu, "leave the game?",
// the auto-complete offer, "play again?" after a completed game, and the three
// Hearts dialogs (result of a hand, game won with a credits count-up and a star
// burst, game lost). The opener passes the dialog type and its game code; the
// buttons call back into the opener through GameTable, or leave for the main menu.
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "ui/GameTable.h"
#include "ui/GraphicsBase.h"

class GameTable;

namespace eng {
class BMFontLabel;
class Sprite;
}  // namespace eng

// One star of the burst of the Hearts win dialog.
class stardetail1 : public eng::Object {
public:
    static stardetail1* create();
    bool init() { return true; }
    eng::RefPtr<eng::Sprite> sprite;
};

class ExitLayer : public GraphicsBase {
public:
    // Game codes of the openers.
    enum Game { KLONDIKE = 1, FREECELL = 2, SPIDER = 3, PYRAMID = 4, TRIPEAKS = 5, HEARTS = 6 };
    // Dialog types. Type 2 is the hand result when Hearts opens it.
    enum Type { AUTO_COMPLETE_OFFER = 2, LEAVE_GAME = 3, PAUSE_MENU = 4, GAME_COMPLETED = 5, HEARTS_WON = 6,
                HEARTS_LOST = 7 };

    static constexpr int WIDTH = 723, HEIGHT = 533;
    static constexpr int WIN_CREDITS = 2000;
    static constexpr int CREDITS_PER_FRAME = 25;
    static constexpr int STAR_COUNT = 20;
    static constexpr int GAME_OVER_CHARGE = 100;

    static ExitLayer* create();
    bool init() override;

    // Builds the dialog `type` for the opener of code `game`; `value` is not used.
    ExitLayer* getExitScreenLayer(GraphicsBase* opener, int type, int game, long value);

    // The pictures of every dialog a table with these answers can open.
    static std::vector<std::string> pictureNames(const GameTable::DialogAnswers& answers);

    void yesCallback(eng::Object* sender);
    void noCallback(eng::Object* sender);
    void restartNewGameCallback(eng::Object* sender);
    void quiteScreenCallback(eng::Object* sender);

    int popupType = 0;
    int gameCode = 0;
    eng::RefPtr<eng::Array> starList;
    eng::BMFontLabel* creditsTitle = nullptr;
    eng::BMFontLabel* creditsLabel = nullptr;
    int credits = 0;

private:
    static constexpr const char* COUNT_UP_KEY = "countUpCredits";
    static constexpr const char* STAR_FLIGHT_KEY = "flyStars";

    // The yes and ok buttons carry the game code as their tag.
    void addHandResult(int game);
    void addYesNo(int game);
    void addPauseMenu();
    void addWinCredits();
    void addLostText();
    void countUpCredits(float dt);
    void startStarBurst();
    void flyStars(float dt);
    void starArrived(eng::Node* star);

    // The opener as a game table; null (with a log line) when it is not one.
    GameTable* openerTable() const;
    // Zooms out; every button press after this one is ignored.
    void close();
    // Leaves for the main menu; the dialog goes with the scene.
    void leaveForMenu();
    bool answered = false;
};

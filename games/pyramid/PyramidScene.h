#pragma once
// The Pyramid table: 28 cards face up in a pyramid of seven rows, the other 24
// in a face-down stock. Free cards whose ranks add up to 13 are removed in
// pairs, Kings alone; the waste's top card, fed from the stock, pairs with a
// free pyramid card; the waste goes back onto the stock three times. A
// countdown of 600 s costs 2 points every 30 s, and clearing the pyramid
// earns a time bonus.
//
// The member functions are spread over files by job: set-up, layout, buttons,
// keys and the countdown (PyramidScene.cpp), the deal and a new game
// (PyramidDeal.cpp), touches, pairs and the stock (PyramidTouch.cpp), scoring
// and the end of the game (PyramidScoring.cpp), undo (PyramidUndo.cpp), the
// runner's dump with the model snapshot (PyramidState.cpp) and the solver's
// verdict, hint and winnable deals only (PyramidSolving.cpp). The rules without
// a table are in PyramidRules.h and, over the card model, PyramidModelRules.h.
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/model/Table.h"
#include "cards/table/CardFlights.h"
#include "cards/table/SolvableTable.h"
#include "cards/table/SolverPlay.h"
#include "cards/table/DealChain.h"
#include "cards/table/GameClock.h"
#include "cards/table/PileMoves.h"
#include "cards/table/RunningScore.h"
#include "games/pyramid/PyramidLayout.h"
#include "ui/GameStateSource.h"
#include "ui/GameTable.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Event;
class Label;
class Scene;
class Sprite;
class Touch;
enum class KeyCode;
}  // namespace eng

class PyramidScene : public GraphicsBase, public GameTable, public GameStateSource, public SolvableTable {
public:
    static constexpr const char* BEST_SCORE_KEY = "pyramidBestScore";

    // A scene holding a new table; the scene is empty when the table cannot be made.
    static eng::Scene* scene();
    static PyramidScene* create();
    PyramidScene();
    bool init() override;
    ~PyramidScene() override;

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- a game (PyramidDeal.cpp) ---
    void setgamecard() override;
    void resetallList() override;
    DialogAnswers dialogAnswers() const override { return {.newDeal = true}; }
    void newDealFromDialog() override {
        resetallList();
        setgamecard();
    }
    void Drawcard1(float dt);
    void Swapdone1(eng::Node* node);

    // --- deck (one-line calls into the card table) ---
    void initDeck();
    void suffelCards();
    void suffleCards1();
    void drawcard();
    cardDetails* addCardGraphics(eng::Array* pile, float x, float y);
    void addCardSpace(eng::Array* pile, float x, float y, const char* imageName);
    void setCardImage(cardDetails* details) { cardTable.setCardImage(details); }
    void setBackImage(cardDetails* details) { cardTable.setBackImage(details); }

    // --- scoring, countdown and the end (PyramidScoring.cpp) ---
    void gamescore(int points);
    void startTimer(float dt);
    bool CheckGameWin();

    // --- touches (PyramidTouch.cpp) ---
    // The free pyramid card, the stock's top element or the waste's top card
    // under (x, y); see PyramidTouch.cpp.
    cardDetails* getHitGraphics(int x, int y, bool excludePicked);
    // Neither card below (row, column) is left, or it lies in the bottom row.
    bool isFree(int row, int column) const;
    bool canMove(eng::Array* stack, const cardDetails* target) const;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void moveStack1(eng::Array* stack, int x, int y);
    void removelayer();

    // --- pile moves ---
    void moveCardAnimation(cardDetails* details, eng::Array* pile);
    void swapdone(eng::Node* node);
    void moveOnStack(eng::Array* from, eng::Array* to, bool animate);

    // --- undo (PyramidUndo.cpp) ---
    void setUndoData(eng::Array* stack);
    void undoOperation(eng::Array* list);
    void emptyundoList();
    void emptymoveStack() { cardTable.emptymoveStack(); }

    // --- buttons ---
    void menuCallback(eng::Object* sender);
    void helpCallback(eng::Object* sender);
    void undoCallback(eng::Object* sender);

    // --- the runner and the card model (PyramidState.cpp) ---
    std::string gameStateJson() const override;
    // The table as the card model sees it (see PyramidModelRules.h).
    model::Table snapshot() const override;

    eng::Array* rowAt(int row) const { return rows->at<eng::Array>(static_cast<std::size_t>(row)); }
    // The row a card lies in, or -1.
    int rowOf(const cardDetails* details) const;
    // The card's value in the master deck (-1 for a base record).
    int valueOf(const cardDetails* details) const;
    // Some pyramid card is still on the table.
    bool pyramidLeft() const;

    // The verdict line, the hint (H) and winnable deals only (W).
    SolverPlay solverPlay;

    // The master deck, face pictures, deal deck, move stack, undo list, back
    // picture and top z, and the piles.
    CardTable cardTable;
    eng::RefPtr<eng::Array> discardPile;
    eng::RefPtr<eng::Array> wastePile;
    eng::RefPtr<eng::Array> stockPile;
    eng::RefPtr<eng::Array> rows;        // seven rows, apex first, left to right; no base records
    eng::RefPtr<eng::Array> highlights;  // eng::Sprite: the two drop highlights
    eng::RefPtr<eng::Array> dealList;    // cardDetails still to fly into the pyramid
    eng::Label* timeLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* flipLabel = nullptr;
    eng::Label* cardScoreLabel = nullptr;
    eng::Label* timeBonusLabel = nullptr;
    eng::Label* bestScoreLabel = nullptr;
    eng::Label* improvedLabel = nullptr;
    bool inputEnabled = true;
    bool touchActive = false;
    bool highlightShown = false;
    bool resultShown = false;
    // From a new game until its last card is in place: nothing answers, even
    // after a dialog that started the game has closed.
    bool dealing = false;
    float cardScale = pyramid::layout::CARD_SCALE;
    int dealIndex = 0;
    int timeLeft = 0;
    int score = 0;
    int touchStartX = 0, touchStartY = 0;
    int pickedRow = -1, pickedColumn = -1;
    int flipsLeft = 0;
    int bestScore = 0;
    cardDetails* dropTarget = nullptr;
    // The undo list holds the two cards of a pair, whose points it takes back.
    bool pairOnRecord = false;

private:
    static constexpr const char* COUNTDOWN_KEY = "startTimer";
    static constexpr const char* DEAL_KEY = "Drawcard1";
    static constexpr const char* FIRST_DEAL_KEY = "dealPyramid";

    void layOutTable();
    void addLegends();
    void addLabels();
    void showCounts();
    void openPauseDialog();
    void removeKing(cardDetails* king);
    void touchStock();
    void drawFromStock();
    void turnWasteOver();
    void makePair(cardDetails* target);
    void showHighlights(cardDetails* target);
    void showMessage(const char* text);
    bool blocked() const { return bPopup || dealing; }
    // The table emptied for a new deal, and a new deal laid out (without the solver).
    void clearTable();
    void dealCards();

    // --- the solver at the table (PyramidSolving.cpp) ---
    void attachSolver();
    void dealAgain();
    void showHintMove(const model::Move& move);
    // The card a pile of the card model shows on top (a place's card, even when gone).
    cardDetails* topOf(model::PileId pile) const;

    CardFlights flights{[this](bool locked) { inputEnabled = !locked; }};
    PileMoves moves{cardTable, flights, pyramid::layout::FLIGHT_SECONDS};
    DealChain dealChain{DEAL_KEY, pyramid::layout::DEAL_SECONDS};
    GameClock clock{COUNTDOWN_KEY, pyramid::layout::COUNTDOWN_INTERVAL};
    RunningScore points{BEST_SCORE_KEY};
};

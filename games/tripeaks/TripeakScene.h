#pragma once
// The TriPeaks table: 28 cards in three overlapping peaks of four rows, the
// lowest row face up, the other 24 in a face-down stock whose first card starts
// the waste. A face-up table card one rank above or below the waste's top card
// goes onto the waste when touched (the Ace next to both the King and the
// Deuce); a card turns up once the two cards lying on it have gone. Table cards
// in a run earn 5, 15, 25, ...; a clock counts up to 300 s, and a cleared table
// earns a time bonus and a bonus for every card left in the stock. When the
// stock is gone and nothing fits, a rewarded video can give one card back.
//
// It is built on the skeleton of the Pyramid table, from the table kit: the pile
// moves and undo records (PileMoves), the deal chain, the scoring with the
// running total and the best score (RunningScore), the buttons and the pause
// menu (TableButtons). The member functions are spread over files by job:
// set-up, layout, buttons, keys and the rewarded card (TripeakScene.cpp), the
// deal and a new game (TripeakDeal.cpp), touches and pile moves
// (TripeakTouch.cpp), scoring, the clock and the end (TripeakScoring.cpp), undo
// (TripeakUndo.cpp), the runner's dump with the model snapshot
// (TripeakState.cpp) and the solver's verdict, hint and winnable deals only
// (TriPeaksSolving.cpp). The rules without a table are in TriPeaksRules.h and,
// over the card model, TriPeaksModelRules.h.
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
#include "games/tripeaks/TriPeaksLayout.h"
#include "ui/GameStateSource.h"
#include "ui/GameTable.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Event;
class Label;
class MenuItemImage;
class Scene;
class Touch;
enum class KeyCode;
}  // namespace eng

class TripeakScene : public GraphicsBase, public GameTable, public GameStateSource, public SolvableTable {
public:
    static constexpr const char* BEST_SCORE_KEY = "TriBestScore";

    static eng::Scene* scene();
    static TripeakScene* create();
    TripeakScene();
    bool init() override;
    ~TripeakScene() override;

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- a game (TripeakDeal.cpp) ---
    void setgamecard() override;
    void resetallList() override;
    DialogAnswers dialogAnswers() const override { return {.newDeal = true}; }
    void newDealFromDialog() override {
        resetallList();
        setgamecard();
    }
    void Drawcard1(float dt);
    void Swapdone1(eng::Node* node);
    // Deals one table card at layout (x, y) into `row`, face down or up.
    cardDetails* showCard(float x, float y, eng::Array* row, bool faceDown);

    // --- deck (one-line calls into the card table) ---
    void initDeck();
    void suffelCards();
    void suffleCards1();
    void drawcard();
    cardDetails* addCardGraphics(eng::Array* pile, float x, float y);
    void addCardSpace(eng::Array* pile, float x, float y, const char* imageName);
    void setCardImage(cardDetails* details) { cardTable.setCardImage(details); }
    void setBackImage(cardDetails* details) { cardTable.setBackImage(details); }

    // --- scoring, the clock and the end (TripeakScoring.cpp) ---
    void gamescore(int points);
    void startTimer(float dt);
    void showResult();
    void showBonusCardAnim(float dt);

    // --- touches and pile moves (TripeakTouch.cpp) ---
    // The face-up table card under (x, y), its place in its row written to its
    // pileIndex; without `tableOnly`, else the stock's top element.
    cardDetails* getHitGraphics(int x, int y, bool tableOnly);
    bool isPossibleMove() const;
    // The card fits on the waste's top card.
    bool fitsOnWaste(const cardDetails* details) const;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void moveCardAnimation(cardDetails* details, eng::Array* pile);
    void swapdone(eng::Node* node);
    void moveOnStack(eng::Array* from, eng::Array* to, bool animate);

    // --- undo (TripeakUndo.cpp) ---
    void setUndoData(eng::Array* stack) { cardTable.setUndoData(stack); }
    void undoOperation(eng::Array* list);
    void emptyundoList() { cardTable.emptyundoList(); }
    void emptymoveStack() { cardTable.emptymoveStack(); }

    // --- buttons, keys and the rewarded card ---
    void menuCallback(eng::Object* sender);
    void helpCallback(eng::Object* sender);
    void undoCallback(eng::Object* sender);
    void addCardCallback(eng::Object* sender);
    void launchVideoAdCallback(float dt);
    void assignInAppAdIncentive(eng::Object* object);
    void VideoAdAvailableNotification(eng::Object* object);

    // --- the runner and the card model (TripeakState.cpp) ---
    std::string gameStateJson() const override;
    // The table as the card model sees it (see TriPeaksModelRules.h).
    model::Table snapshot() const override;

    eng::Array* rowAt(int row) const { return rows->at<eng::Array>(static_cast<std::size_t>(row)); }
    // The row (0 to 3, peaks first) a card lies in, or -1.
    int rowOf(const cardDetails* details) const;
    // The card's place among the 28 (see TriPeaksRules.h), from its layout.
    int placeOf(const cardDetails* details) const;
    bool tableCleared() const;
    int stockCount() const { return static_cast<int>(stockPile->count()) - 1; }

    // The verdict line, the hint (H) and winnable deals only (W).
    SolverPlay solverPlay;

    // The master deck, face pictures, deal deck, move stack, undo list, back
    // picture and top z, and the piles.
    CardTable cardTable;
    eng::RefPtr<eng::Array> wastePile;
    eng::RefPtr<eng::Array> stockPile;
    eng::RefPtr<eng::Array> rows;      // four rows, peaks first; a played card leaves its row
    eng::RefPtr<eng::Array> dealList;  // cardDetails still to fly into the peaks
    eng::Label* timeLabel = nullptr;
    eng::Label* stockCountLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* gameScoreLabel = nullptr;
    eng::Label* timeBonusLabel = nullptr;
    eng::Label* bestScoreLabel = nullptr;
    eng::Label* improvedLabel = nullptr;
    eng::MenuItemImage* addCardButton = nullptr;
    bool inputEnabled = true;
    bool touchActive = false;
    // From a new game until its first waste card is turned: nothing answers,
    // even after a dialog that started the game has closed.
    bool dealing = false;
    float cardScale = tripeaks::layout::CARD_SCALE;
    int dealIndex = 0;
    int elapsed = 0;
    int score = 0;
    int touchStartX = 0, touchStartY = 0;
    bool timerStarted = false;
    int cardBonus = 0;
    int bestScore = 0;
    int lastPoints = 0;
    // Stock cards that flew to the waste for their bonus: in no pile, but on the table.
    eng::RefPtr<eng::Array> bonusCards;

private:
    static constexpr const char* CLOCK_KEY = "startTimer";
    static constexpr const char* DEAL_KEY = "Drawcard1";
    static constexpr const char* FIRST_DEAL_KEY = "dealPeaks";
    static constexpr const char* BONUS_KEY = "showBonusCardAnim";
    static constexpr const char* VIDEO_KEY = "launchVideoAdCallback";

    void layOutTable();
    void linkRow(int row);
    void showCounts();
    void showStockCount() const;
    void openPauseDialog();
    void drawFromStock();
    void endOfStockTouch();
    void noMoreMoves();
    void showMessage(const char* text, float size, float rise);
    bool blocked() const { return bPopup || dealing; }
    // The table emptied for a new deal, and a new deal laid out (without the solver).
    void clearTable();
    void dealCards();

    // --- the solver at the table (TriPeaksSolving.cpp) ---
    void attachSolver();
    void dealAgain();
    void showHintMove(const model::Move& move);
    // The card a pile of the card model shows on top: a place's card while it is on the table.
    cardDetails* topOf(model::PileId pile) const;

    CardFlights flights{[this](bool locked) { inputEnabled = !locked; }};
    PileMoves moves{cardTable, flights, tripeaks::layout::FLIGHT_SECONDS};
    DealChain dealChain{DEAL_KEY, tripeaks::layout::DEAL_SECONDS};
    GameClock clock{CLOCK_KEY, tripeaks::layout::CLOCK_INTERVAL};
    RunningScore points{BEST_SCORE_KEY};
};

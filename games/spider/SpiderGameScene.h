#pragma once
// The Spider table, one suit and two decks: 104 cards in ten columns, a stock
// of five groups of ten that deals one card onto every column, and runs from
// King down to Ace that leave the table for the bottom-left corner. A move
// costs a point and a completed run earns a hundred; the game is won when
// every run has left. Cards are pictures of the scene itself (no card layer,
// no zoom).
//
// The table kit carries the touch flow, the flights, the clock, the display
// and the dump; this scene says what Spider's piles are and what its moves do.
// The member functions are spread over files by job: set-up, layout, dialogs
// and restart (SpiderGameScene.cpp), the touch hooks (SpiderTouch.cpp), moves
// and scoring (SpiderMoves.cpp), the stock deal (SpiderStock.cpp), completed
// runs and the end of a game (SpiderRuns.cpp), undo (SpiderUndo.cpp) and the
// runner's state dump (SpiderStateDump.cpp). The rules without a table are in
// SpiderRules.h and, over the card model, SpiderModelRules.h.
#include <cstdint>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/table/SolvableTable.h"
#include "cards/table/SolverPlay.h"
#include "cards/table/CardFlights.h"
#include "cards/table/DragFlow.h"
#include "cards/table/GameClock.h"
#include "cards/table/TablePiles.h"
#include "ui/GameStateSource.h"
#include "ui/GameTable.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Event;
class Label;
class Scene;
class Touch;
enum class KeyCode;
}  // namespace eng

class SpiderGameScene : public GraphicsBase,
                        public GameTable,
                        public GameStateSource,
                        public SolvableTable,
                        private DragHooks {
public:
    // A scene holding a new table; the scene is empty when the table cannot be made.
    static eng::Scene* scene();
    static SpiderGameScene* create();
    bool init() override;
    ~SpiderGameScene() override;

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- table, deal, timer and dialogs ---
    void restartGame() override;
    // Playing again after a completed game is a new deal; Spider offers nothing.
    DialogAnswers dialogAnswers() const override { return {.offer = false, .newDeal = true}; }
    void Refreshcallback(eng::Object* sender);  // the pause button
    void undocallback(eng::Object* sender);     // the undo button
    // Opens the dialog `code` (3 leave, 4 pause, 5 completed) unless one is open.
    void Showpopup(int code);
    void startTimer(float dt);
    void StopTimer();
    void showAdNotification(float dt);
    void emptymoveStack();
    void emptyundoList();

    // --- deck (one-line calls into the card table) ---
    void initDeck();
    void suffelCards();
    void suffleCards1();
    cardDetails* addCardGraphics(eng::Array* pile, float x, float y);
    void addCardSpace(eng::Array* pile, float x, float y, const char* imageName);
    eng::Array* addCardSpace1(eng::Array* group, float x, float y);
    void setCardImage(cardDetails* details);
    void setBackImage(cardDetails* details);
    void setUndoData(eng::Array* stack);
    void EmptyList(eng::Array* pile);

    // --- deal, stock and completed runs ---
    // Deals the columns from (x, y) and builds the five stock groups.
    void Darwcards(int x, int y);
    // Deals the first card of `group` onto column `dealColumn`.
    void SetCards(eng::Array* group);
    // A stock card has landed: the next one takes off, or the deal ends.
    void Swapdone(eng::Node* node);
    // Starts carrying off the run that a move completed at the top of `dest`.
    void updateScore(eng::Array* dest);
    // One card of the completed run leaves its column.
    void moveCardFinal(float dt);

    // --- rules, moves and scoring ---
    // The card and the cards above it when they go down by one value each; else nothing.
    void getMoveStack(cardDetails* details);
    bool canMove(eng::Array* stack, eng::Array* dest) const;
    // Places the cards at once (`animate` is not used: Spider never animates a move).
    void moveOnStack(eng::Array* stack, eng::Array* dest, bool animate);
    // Shows " -1" or "+ 100" rising from the top card of `dest`.
    void scoreBubble(eng::Array* dest, int points);
    void animateScoreBubble(eng::Node* bubble);

    // --- touches ---
    // The card under (x, y) in the scene's points; see SpiderTouch.cpp.
    cardDetails* getHitGraphics(int x, int y, bool forDrop) const;
    void moveStack1(eng::Array* stack, int x, int y);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // A touch the platform took away (the window lost the mouse): the cards go back.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);

    void undoOperation(eng::Array* records);

    std::string gameStateJson() const override;

    // --- what a pile is, for the rules ---
    bool isColumn(const eng::Array* pile) const;
    bool isStockGroup(const eng::Array* pile) const;
    int valueOf(const cardDetails* details) const;
    // The runs whose thirteen cards have all left their column.
    int runsCarriedOff() const;
    // The table as the card model sees it: columns 0..9, stock groups 0..4, the carried-off runs.
    model::Table snapshot() const override { return piles.snapshot(cardTable); }
    // The verdict of each deal, the hint and winnable deals only.
    SolverPlay solverPlay;

    // The deck and its working lists (master deck, deal deck, move stack, undo
    // list, top z, back picture), and the piles.
    CardTable cardTable;
    TablePiles piles;
    eng::RefPtr<eng::Array> tableau;         // ten columns, each with its base record
    eng::RefPtr<eng::Array> completedPiles;  // one array of 13 cards per completed run
    eng::RefPtr<eng::Array> stockGroups;     // arrays of face-down cards, no base records
    eng::Label* timeLabel = nullptr;
    eng::Label* movesLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* pointsLabel = nullptr;
    int32_t dealLeft = 0;
    int32_t dealColumn = 0;
    int32_t movePoints = 0;
    int32_t moves = 0;
    int32_t score = 0;
    // The final scores of the games won in this scene.
    int32_t points = 0;
    int32_t clearedCount = 0;
    eng::RefPtr<eng::Array> clearingColumn;
    // A stock deal or a run removal is under way: table touches are ignored.
    bool busy = false;
    GameClock clock{TIMER_KEY};
    DragFlow drag{*this, cardTable};

private:
    // Keys of the scheduled callbacks.
    static constexpr const char* TIMER_KEY = "startTimer";
    static constexpr const char* RUN_STEP_KEY = "moveCardFinal";
    static constexpr const char* AD_KEY = "showAdNotification";
    static constexpr const char* COMPLETED_DIALOG_KEY = "showCompletedDialog";

    // --- the touch flow's hooks (SpiderTouch.cpp) ---
    bool touchesBlocked() const override;
    // --- the solver at the table (SpiderSolving.cpp) ---
    void attachSolver();
    void dealAgain();
    void forgetLastMove() override;
    cardDetails* hitCard(int x, int y, bool forDrop) override { return getHitGraphics(x, y, forDrop); }
    bool answersTouch(const cardDetails& hit) const override;
    void touchAccepted() override;
    bool pickUp(cardDetails* hit) override;
    void recordPickUp() override { setUndoData(cardTable.moveStack); }
    bool canDrop(eng::Array* dest) override { return canMove(cardTable.moveStack, dest); }
    void dropRefused() override;
    void drop(eng::Array* dest) override;
    void putBack() override { undoOperation(cardTable.undoList); }
    void tapMove() override {}  // Spider has no tap-to-move
    void touchFinished() override { emptymoveStack(); }

    void layOutTable();
    void linkPiles();
    void showCountLabels();
    void bringToFront(cardDetails* details) { drag.bringToFront(details); }
    // Turns the top card of `pile` face up when it holds a face-down card.
    void turnUpTopCard(eng::Array* pile);
    void startStockDeal();
    // The last card of a completed run has landed.
    void runCarriedOff();
    void endOfGame();
    // Opens the completed dialog, or tries again shortly while another dialog is open.
    void showCompletedDialog();
    void removeStockAndRuns();

    // Cards flying from the stock and to the completed runs.
    CardFlights flights;
    // The card the last move turned face up, which its undo turns down again.
    eng::RefPtr<cardDetails> turnedUpByLastMove;
};

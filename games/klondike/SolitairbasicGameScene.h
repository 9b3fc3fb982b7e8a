#pragma once
// The Klondike table, draw one, with Standard or Vegas scoring: four
// foundations, the waste, the stock and seven columns, a head-up display of
// time, moves, score and points, the pause and undo buttons, one level of undo
// and the auto-complete of a decided game.
//
// The table kit carries the touch flow, the flights, the clock, the display,
// the column zoom and the dump; this scene says what Klondike's piles are and
// what its moves do. The member functions are spread over files by job:
// set-up, layout and restart (SolitairbasicGameScene.cpp), the touch hooks
// (KlondikeTouch.cpp), moves and scoring (KlondikeMoves.cpp), undo
// (KlondikeUndo.cpp), auto-complete (KlondikeAutoComplete.cpp) and the
// runner's state dump (KlondikeStateDump.cpp). The rules without a table are
// in KlondikeRules.h and, over the card model, KlondikeModelRules.h.
#include <cstdint>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/table/CardFlights.h"
#include "cards/table/CardLayerLift.h"
#include "cards/table/ColumnZoom.h"
#include "cards/table/DragFlow.h"
#include "cards/table/GameClock.h"
#include "cards/table/SolvableTable.h"
#include "cards/table/SolverPlay.h"
#include "cards/table/TablePiles.h"
#include "games/klondike/KlondikeLayout.h"
#include "games/klondike/KlondikeModelRules.h"
#include "games/klondike/KlondikeRules.h"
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

class SolitairbasicGameScene : public GraphicsBase,
                               public GameTable,
                               public GameStateSource,
                               public SolvableTable,
                               private DragHooks {
public:
    // 1 Standard, 2 Vegas; set by the menu before it creates the scene.
    static inline int scoringType = 1;

    // A scene holding a new table; the scene is empty when the table cannot be made.
    static eng::Scene* scene();
    static SolitairbasicGameScene* create();
    bool init() override;
    ~SolitairbasicGameScene() override;

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- table, deal, timer and dialogs ---
    void restartGame() override;
    // The dialog's offer is the auto-complete; playing again is a new deal.
    DialogAnswers dialogAnswers() const override { return {.offer = true, .newDeal = true}; }
    void Refreshcallback(eng::Object* sender);  // the pause button
    void undocallback(eng::Object* sender);     // the undo button
    // Opens the dialog `code` (2 auto-complete offer, 3 leave, 4 pause) unless one is open.
    void Showpopup(int code);
    void startTimer(float dt);
    void StopTimer();
    void showAdNotification(float dt);
    // Empties the move stack, then zooms the cards to fit the longest face-up run.
    void emptymoveStack();
    void emptyundoList();

    // --- deck (one-line calls into the card table) ---
    void initDeck();
    void suffelCards();
    void suffleCards1();
    // The last argument is kept for the callers and changes nothing.
    cardDetails* addCardGraphics(eng::Array* pile, float x, float y, int unused);
    void addCardSpace(eng::Array* pile, float x, float y, const char* imageName);
    eng::Array* addCardSpace2(eng::Array* group, float x, float y);
    void setCardImage(cardDetails* details);
    void setBackImage(cardDetails* details);
    void setUndoData(eng::Array* stack);
    void EmptyList(eng::Array* pile);

    // --- rules, moves and scoring ---
    bool canMove(eng::Array* stack, eng::Array* dest) const;
    eng::Array* findDestStack(cardDetails* details) const;
    void moveOnStack(eng::Array* stack, eng::Array* dest, bool animate);
    void scoreBubble(eng::Array* dest, int points);
    void moveCardAnimation(cardDetails* details, eng::Array* dest);
    void swapdone(eng::Node* node);

    // --- touches ---
    // The card or base record under (x, y) in card-layer points; see KlondikeTouch.cpp.
    cardDetails* getHitGraphics(int x, int y, bool forDrop) const;
    void moveStack1(eng::Array* stack, int x, int y);
    void autoTouchMove();
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // A touch the platform took away (the window lost the mouse): the cards go back.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);

    // --- undo and auto-complete ---
    void undoOperation(eng::Array* records);
    void autoComplete1() override;
    void autoComplete(float dt);

    std::string gameStateJson() const override;

    // --- what a pile is, for the rules ---
    klondike::Scoring scoring() const;
    bool isColumn(const eng::Array* pile) const;
    bool isFoundation(const eng::Array* pile) const;
    klondike::PileKind kindOf(const eng::Array* pile) const;
    klondike::CardValue valueOf(const cardDetails* details) const;
    klondike::TopCard topCardOf(const eng::Array* pile) const;
    // The table as the card model sees it: columns 0..6, foundations 0..3, stock, waste.
    model::Table snapshot() const override { return piles.snapshot(cardTable); }

    // The deck and its working lists (master deck, deal deck, move stack, undo
    // list, top z, back picture), and the piles.
    CardTable cardTable;
    TablePiles piles;
    eng::RefPtr<eng::Array> foundations;
    eng::RefPtr<eng::Array> wastePile;
    eng::RefPtr<eng::Array> stockPile;
    eng::RefPtr<eng::Array> tableau;
    eng::Label* timeLabel = nullptr;
    eng::Label* movesLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* pointsLabel = nullptr;
    bool inputEnabled = true;
    int32_t movePoints = 0;
    int32_t moves = 0;
    int32_t score = 0;
    int32_t points = 0;
    int32_t gameState = 0;
    GraphicsBase* cardLayer = nullptr;
    float layerScale = 1.0f;
    GameClock clock{TIMER_KEY};
    DragFlow drag{*this, cardTable};
    // The verdict of each deal, the hint and winnable deals only.
    SolverPlay solverPlay;

private:
    // Keys of the scheduled callbacks.
    static constexpr const char* TIMER_KEY = "startTimer";
    static constexpr const char* AUTO_COMPLETE_KEY = "autoComplete";
    static constexpr const char* AD_KEY = "showAdNotification";
    static constexpr const char* OFFER_KEY = "showOfferWhenFree";

    // --- the touch flow's hooks (KlondikeTouch.cpp) ---
    bool touchesBlocked() const override;
    void forgetLastMove() override;
    cardDetails* hitCard(int x, int y, bool forDrop) override { return getHitGraphics(x, y, forDrop); }
    bool answersTouch(const cardDetails& hit) const override;
    void touchAccepted() override;
    bool pickUp(cardDetails* hit) override;
    void recordPickUp() override { setUndoData(cardTable.moveStack); }
    bool canDrop(eng::Array* dest) override { return canMove(cardTable.moveStack, dest); }
    void drop(eng::Array* dest) override;
    void putBack() override { undoOperation(cardTable.undoList); }
    void tapMove() override { autoTouchMove(); }
    void touchFinished() override { emptymoveStack(); }
    void dragging(bool on) override { lift.dragging(*cardLayer, on); }
    void dropRefused() override;

    void layOutTable();
    // --- the solver at the table (KlondikeSolving.cpp) ---
    void attachSolver();
    void dealAgain();
    void showHintMove(const model::Move& move);
    void dealColumns(float firstY);
    void dealStock();
    void startTimerIfStopped();
    void showCountLabels();
    void drawFromStock();
    void turnWasteOver();
    void bringToFront(cardDetails* details) { drag.bringToFront(details); }
    // Turns the top card of `pile` face up when it holds a card.
    void turnUpTopCard(eng::Array* pile);
    void checkAutoCompleteOffer();
    void showOfferWhenFree();
    // Gives back what the last move earned and the moved cards' marks.
    void takeBackLastMove(eng::Array* records, eng::Array* from);
    bool autoCompleting() const { return isScheduled(AUTO_COMPLETE_KEY); }
    // Ends a flight at once (an undo or a restart takes the card elsewhere).
    void endFlight(cardDetails* details) { flights.land(details); }

    // Cards flying to the waste or a foundation; input returns when the last lands.
    CardFlights flights{[this](bool locked) {
        inputEnabled = !locked;
        lift.flying(*cardLayer, locked);
    }};
    CardLayerLift lift;
    ColumnZoom zoom{klondike::layout::ZOOM_RUN, klondike::layout::ZOOM_MIN, klondike::layout::ZOOM_MAX,
                    klondike::layout::ZOOM_SECONDS};
    // The card the last move turned face up, which its undo turns down again.
    eng::RefPtr<cardDetails> turnedUpByLastMove;
    // The rules over the card model; they score every move.
    klondike::ModelRules rules{scoring()};
    // What the last move earned and what its undo restores.
    klondike::ModelRules::UndoRecord lastMove;
};

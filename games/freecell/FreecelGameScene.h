#pragma once
// The FreeCell table: one deck dealt face up into eight columns, four free
// cells of one card each and four foundations built up by suit. Only the time
// is shown; there is no score and no move count. One level of undo, and the
// auto-complete of a decided game.
//
// The table kit carries the touch flow, the flights, the clock, the column zoom
// and the dump; the rules are those of FreeCellRules, asked card by card. The
// member functions are spread over files by job: set-up, layout, deal, restart,
// buttons and dialogs (FreecelGameScene.cpp), the touch hooks (FreeCellTouch.cpp),
// moves, undo and auto-complete (FreeCellMoves.cpp) and the runner's state dump
// (FreeCellStateDump.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/table/SolverPlay.h"
#include "cards/table/SolvableTable.h"
#include "cards/table/CardFlights.h"
#include "cards/table/ColumnZoom.h"
#include "cards/table/DragFlow.h"
#include "cards/table/GameClock.h"
#include "cards/table/HeldDialog.h"
#include "cards/table/TablePiles.h"
#include "games/freecell/FreeCellLayout.h"
#include "games/freecell/FreeCellRules.h"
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

class FreecelGameScene : public GraphicsBase,
                         public GameTable,
                         public GameStateSource,
                         public SolvableTable,
                         private DragHooks {
public:
    // A scene holding a new table; the scene is empty when the table cannot be made.
    static eng::Scene* scene();
    static FreecelGameScene* create();
    bool init() override;
    ~FreecelGameScene() override;

    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- table, deal, timer and dialogs ---
    void restartGame() override;
    // The dialog's offer is the auto-complete; playing again is a new deal.
    DialogAnswers dialogAnswers() const override { return {.offer = true, .newDeal = true}; }
    void Refreshcallback(eng::Object* sender);  // the pause button
    void undocallback(eng::Object* sender);     // the undo button
    // Opens the dialog `code` (2 auto-complete offer, 3 leave, 4 pause) unless
    // one is open or the auto-complete has been offered.
    void Showpopup(int code);
    void startTimer(float dt);
    void StopTimer();
    void showAdNotification(float dt);
    // Empties the move stack, then zooms the cards to fit the longest column.
    void emptymoveStack();
    void emptyundoList();

    // --- deck (one-line calls into the card table) ---
    void initDeck();
    void suffelCards();
    void suffleCards1();
    cardDetails* addCardGraphics(eng::Array* pile, float x, float y);
    void addCardSpace(eng::Array* pile, float x, float y, const char* imageName);
    eng::Array* addCardSpace1(eng::Array* group, float x, float y);
    void setUndoData(eng::Array* stack);
    void EmptyList(eng::Array* pile);

    // --- rules and moves ---
    // Fills the move stack with what a touch on the card picks up: the proper
    // run from it to the top of its pile, or nothing.
    void getMoveStack(cardDetails* details);
    bool canMove(eng::Array* stack, eng::Array* dest) const;
    eng::Array* findDestStack(cardDetails* details) const;
    void moveOnStack(eng::Array* stack, eng::Array* dest, bool animate);
    // The game is decided (see FreeCellRules::offersAutoComplete); stops the clock when it is.
    bool isGameOver();
    void moveCardAnimation(cardDetails* details, eng::Array* dest);

    // --- touches ---
    // The card or base record under (x, y) in card-layer points; see FreeCellTouch.cpp.
    cardDetails* getHitGraphics(int x, int y, bool forDrop) const;
    void moveStack1(eng::Array* stack, int x, int y);
    // Sends the top card of the touched pile to its foundation; true when it went.
    bool autoTouchMove();
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // A touch the platform took away (the window lost the mouse): the cards go back.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);

    // --- undo and auto-complete ---
    void undoOperation(eng::Array* records);
    void autoComplete1() override;
    void autoComplete(float dt);
    bool autoCompleting() const { return isScheduled(AUTO_COMPLETE_KEY); }

    std::string gameStateJson() const override;

    // The table as the card model sees it: columns 0..7, free cells 0..3, foundations 0..3.
    model::Table snapshot() const override { return piles.snapshot(cardTable); }
    // The verdict of each deal, the hint and winnable deals only.
    SolverPlay solverPlay;
    // --- the solver at the table (FreeCellSolving.cpp) ---
    void attachSolver();
    void dealAgain();

    // The deck and its working lists (master deck, deal deck, move stack, undo
    // list, top z), and the piles.
    CardTable cardTable;
    TablePiles piles;
    eng::RefPtr<eng::Array> foundations;
    eng::RefPtr<eng::Array> freeCells;
    eng::RefPtr<eng::Array> tableau;
    eng::Label* timeLabel = nullptr;
    float cardScale = freecell::layout::CARD_SCALE;
    int32_t gameState = 0;
    GraphicsBase* cardLayer = nullptr;
    float layerScale = 1.0f;
    GameClock clock{TIMER_KEY};
    DragFlow drag{*this, cardTable};
    freecell::FreeCellRules rules;

private:
    // Keys of the scheduled callbacks.
    static constexpr const char* TIMER_KEY = "startTimer";
    static constexpr const char* AUTO_COMPLETE_KEY = "autoComplete";
    static constexpr const char* AD_KEY = "showAdNotification";
    static constexpr const char* OFFER_KEY = "autoCompleteOffer";

    // --- the touch flow's hooks (FreeCellTouch.cpp) ---
    bool touchesBlocked() const override { return autoCompleting() || solverPlay.searching(); }
    void forgetLastMove() override;
    cardDetails* hitCard(int x, int y, bool forDrop) override { return getHitGraphics(x, y, forDrop); }
    // Only base records lie face down.
    bool answersTouch(const cardDetails& hit) const override { return hit.faceUp; }
    void touchAccepted() override;
    bool pickUp(cardDetails* hit) override;
    void recordPickUp() override { setUndoData(cardTable.moveStack); }
    bool canDrop(eng::Array* dest) override { return canMove(cardTable.moveStack, dest); }
    // Told in tapMove, once it is known whether a card went home instead.
    void dropRefused() override { refusedDrop = true; }
    void drop(eng::Array* dest) override;
    void putBack() override { undoOperation(cardTable.undoList); }
    void tapMove() override;
    void touchFinished() override { emptymoveStack(); }

    void layOutTable();
    void dealColumns(float firstY);
    // Opens the dialog `code` unless one is open.
    void openDialog(int code);
    void offerAutoComplete();
    // The placed sound of a move, or the won sound for the move that sent the last card home.
    void placedSound() const;
    // The role of a pile of this table, or none.
    std::optional<model::PileRole> roleOf(const eng::Array* pile) const;
    model::Card modelCard(const cardDetails* details) const { return TablePiles::cardOf(cardTable, *details); }
    void bringToFront(cardDetails* details) { drag.bringToFront(details); }
    // Ends a card's flight and puts it where it was flying: on its pile's place.
    void settle(cardDetails* details);

    CardFlights flights;
    ColumnZoom zoom{freecell::layout::ZOOM_RUN, freecell::layout::ZOOM_MIN, freecell::layout::ZOOM_MAX,
                    freecell::layout::ZOOM_SECONDS};
    HeldDialog offer{OFFER_KEY};
    // The drop under way was refused by the pile under the finger.
    bool refusedDrop = false;
};

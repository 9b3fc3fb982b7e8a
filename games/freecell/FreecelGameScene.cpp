/*
 * Builds a FreeCell table and carries it from deal to deal. init() makes the deck, the layout and
 * the piles once, then shuffles and deals; restartGame() keeps that layout, empties the piles and
 * deals into them again. Deck work is passed on to cardTable, while this class supplies the card
 * layer, the scale and the coordinates. gameState steers the buttons and dialogs: a non-zero value
 * turns the pause button into a restart, and 2 closes Showpopup().
 */
#include "games/freecell/FreecelGameScene.h"

#include "cards/table/TableTouches.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/javaInvoke.h"
#include "record/gameSound.h"
#include "ui/ExitLayer.h"

using namespace freecell::layout;

eng::Scene* FreecelGameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (FreecelGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

FreecelGameScene* FreecelGameScene::create() { return eng::createAutoreleased<FreecelGameScene>(); }

bool FreecelGameScene::init() {
    if (!initBase()) return false;
    gameState = 0;
    drag.touchActive = false;
    cardScale = CARD_SCALE;

    // The order matters: the deck must exist before it is shuffled, and the piles and the card
    // layer before cards are dealt onto them.
    initDeck();
    layOutTable();
    suffelCards();
    dealColumns(FIRST_DEAL_Y);
    // Counted after the deal, with 100 added as headroom: 68 children would give 168.
    cardTable.topZ = static_cast<int64_t>(cardLayer->getChildrenCount()) + 100;
    // The solver hears of the deal only once the columns are filled, since snapshot() reads the
    // piles.
    attachSolver();
    solverPlay.newDeal();

    listenToTouches(*this);
    return true;
}

// Makes what outlives a deal: background, buttons, time label, card layer and piles. Only init()
// calls it, as a restart reuses all of this.
void FreecelGameScene::layOutTable() {
    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    addGraphics(0, 0, "landscapebg.jpg");
    if (eng::Sprite* bar = addGraphics(SCORE_BAR_X, 0, "scorebordbg.png")) bar->setScaleY(SCORE_BAR_STRETCH);
    addGraphics(width / 2 - TIME_FRAME_OFFSET, TIME_FRAME_Y, "timepoint.png");

    eng::MenuItemImage* undo = addButton(SCORE_BAR_X, height - BUTTON_SIZE, "undo.png", "undo.png", "undo.png",
                                         [this](eng::Object* sender) { undocallback(sender); });
    eng::MenuItemImage* pause =
        addButton(width - BUTTON_SIZE, height - BUTTON_SIZE, "pausegame.png", "pausegame.png", "pausegame.png",
                  [this](eng::Object* sender) { Refreshcallback(sender); });
    for (eng::MenuItemImage* button : {undo, pause}) {
        if (button) button->setScale(BUTTON_SCALE);
    }
    if (undo) undo->setName("undo");
    if (pause) pause->setName("pause");

    timeLabel = addLabel(width / 2, TIME_LABEL_Y, "Time: 00:00", "Arial", TIME_TEXT_SIZE);

    layerScale = 1.0f;
    // Cards and pile bases get a layer of their own, so the column zoom can scale them while the
    // background, buttons and time label keep their size.
    cardLayer = GraphicsBase::create();
    cardLayer->initBase(TABLE_WIDTH, TABLE_HEIGHT);
    addChild(cardLayer, zCounter++);
    cardLayer->setAnchorPoint(eng::Vec2(0.5f, 1.0f));  // zooming keeps the top edge in place
    cardLayer->setPosition(0, 0);
    cardLayer->setScale(layerScale);
    cardTable.topZ = static_cast<int64_t>(cardLayer->getChildrenCount());

    // Each group is an array whose elements are the piles themselves, in index order. Pile i
    // stands i steps from the first.
    freeCells = eng::Array::create();
    for (int i = 0; i < freecell::FREE_CELLS; ++i) {
        addCardSpace1(freeCells, FREE_CELL_X + FREE_CELL_STEP * static_cast<float>(i), FREE_CELL_Y);
    }
    foundations = eng::Array::create();
    for (int k = 0; k < freecell::FOUNDATIONS; ++k) {
        addCardSpace1(foundations, FOUNDATION_X + FOUNDATION_STEP * static_cast<float>(k), FOUNDATION_Y);
    }
    tableau = eng::Array::create();
    for (int i = 0; i < freecell::COLUMNS; ++i) {
        addCardSpace1(tableau, COLUMN_X + COLUMN_STEP * static_cast<float>(i), COLUMN_Y);
    }
    // From here on roleOf() can tell a pile's role from its pointer. The links stay good after a
    // restart because the pile arrays are emptied, not replaced.
    piles.linkGroup(tableau, model::PileRole::Column);
    piles.linkGroup(freeCells, model::PileRole::FreeCell);
    piles.linkGroup(foundations, model::PileRole::Foundation);
}

// Fills one column completely before the next. In FreeCell that is four columns of seven and four
// of six, 28 + 24 = 52 cards. The sound plays once for the whole deal.
void FreecelGameScene::dealColumns(float firstY) {
    for (int i = 0; i < freecell::COLUMNS; ++i) {
        eng::Array* column = tableau->at<eng::Array>(static_cast<std::size_t>(i));
        const float x = COLUMN_X + COLUMN_STEP * static_cast<float>(i);
        const int cards = i < LONG_COLUMNS ? LONG_COLUMN_CARDS : SHORT_COLUMN_CARDS;
        for (int n = 0; n < cards; ++n) addCardGraphics(column, x, firstY + COLUMN_FAN * static_cast<float>(n));
    }
    gameSound::playEffect(gameSound::Effect::CardDealt);
}

void FreecelGameScene::onEnterTransitionDidFinish() {
    GraphicsBase::onEnterTransitionDidFinish();
    javaInvoke::logFirebaseEvent("type", "freecell");
}

// The piles, lists and records go with the members, before the base class
// purges the textures that only this table used.
FreecelGameScene::~FreecelGameScene() = default;

// --- restart ---

void FreecelGameScene::restartGame() {
    // Whatever still runs for the old deal is stopped first, so that nothing acts on piles while
    // they are being emptied.
    StopTimer();
    solverPlay.cancel();
    clock.counting = false;
    clock.reset();
    gameState = 0;
    // A game being finished by itself, or its offer still waiting, must not go on into the new deal.
    unschedule(AUTO_COMPLETE_KEY);
    offer.cancel(*this);
    emptyundoList();
    emptymoveStack();
    timeLabel->setString("Time: 0:0");

    // emptymoveStack() has just fitted the zoom to the old columns, which are still full, so the
    // layer is brought back to scale 1 for the new deal.
    zoom.zoomTo(*cardLayer, 1.0f, layerScale);

    for (eng::Array* group : {foundations.get(), freeCells.get(), tableau.get()}) {
        for (eng::Object* pile : *group) EmptyList(static_cast<eng::Array*>(pile));
    }
    // Cards in flight left the table with their pictures.
    flights.reset();

    suffelCards();
    drag.touchActive = false;
    dealColumns(RESTART_DEAL_Y);
    // Raised, not set afresh as in init(), so it never drops below a height already given out.
    cardTable.topZ += static_cast<int64_t>(getChildrenCount()) + 10;
    solverPlay.newDeal();
    scheduleOnce([this](float dt) { showAdNotification(dt); }, AD_DELAY, AD_KEY);
}

void FreecelGameScene::showAdNotification(float) { javaInvoke::showAd(1); }

// --- buttons, keys and dialogs ---

// Neither button looks at an open dialog: the pause button opens none while
// one is open, and the undo button works under it.
void FreecelGameScene::Refreshcallback(eng::Object*) {
    // In any non-zero state there is no game left to pause, so the button deals again without
    // asking.
    if (gameState != 0) {
        gameSound::playEffect(gameSound::Effect::ButtonPressed);
        restartGame();
        return;
    }
    // While a dialog is open Showpopup() opens nothing, so the press stays silent too.
    if (!bPopup) gameSound::playEffect(gameSound::Effect::ButtonPressed);
    Showpopup(4);
}

void FreecelGameScene::undocallback(eng::Object*) {
    if (autoCompleting() || cardTable.undoList->empty()) return;  // the table finishes the game by itself
    // The sound comes after the checks, so a press with nothing to undo makes none.
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    undoOperation(cardTable.undoList);
}

void FreecelGameScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // BACK needs no check here because Showpopup() has its own. The hint must not run under a
    // dialog or during the auto-complete, while W works at any time.
    if (key == eng::KeyCode::BACK) Showpopup(3);
    else if (key == eng::KeyCode::H && !bPopup && !autoCompleting()) solverPlay.hint();
    else if (key == eng::KeyCode::W) solverPlay.toggleWinnableOnly();
}

// The stricter way to open a dialog. openDialog() looks only at bPopup, so a dialog that has to
// appear in state 2 must go through that one instead.
void FreecelGameScene::Showpopup(int code) {
    if (gameState == 2) return;
    openDialog(code);
}

void FreecelGameScene::openDialog(int code) {
    if (bPopup) return;
    ExitLayer* dialog = ExitLayer::create();
    if (!dialog) return;
    dialog->getExitScreenLayer(this, code, FREECELL_GAME_CODE, 0);
    // Three times topZ puts the dialog well over the cards: 168 gives 504. topZ moves up only when
    // the dialog was really shown.
    if (showDialogZoomed(dialog, static_cast<int>(cardTable.topZ * 3))) ++cardTable.topZ;
}

// --- timer ---

// The clock has counted one more second.
void FreecelGameScene::startTimer(float) { timeLabel->setString(GameClock::text(clock.elapsed)); }

void FreecelGameScene::StopTimer() { clock.stop(*this); }

// --- move stack, undo list and the column zoom ---

void FreecelGameScene::emptymoveStack() {
    // The touch flow ends in this method through touchFinished(), so the zoom is fitted again
    // after a move has changed the length of a column.
    cardTable.emptymoveStack();
    zoom.apply(*cardLayer, *tableau, layerScale);
}

void FreecelGameScene::emptyundoList() { cardTable.emptyundoList(); }

// --- deck ---

void FreecelGameScene::initDeck() { cardTable.initDeck(cards::klondikeSuits); }

void FreecelGameScene::suffelCards() {
    cardTable.shuffleFirstPass();
    suffleCards1();
}

void FreecelGameScene::suffleCards1() { cardTable.suffleCards1(SHUFFLE_PASSES, cards::deckSize); }

cardDetails* FreecelGameScene::addCardGraphics(eng::Array* pile, float x, float y) {
    // No card is named here: the card table supplies the next one, so the order of the calls
    // decides which card lands where. Bringing each to the front lets later cards of a column
    // overlap earlier ones.
    cardDetails* dealt = cardTable.addCardGraphics(*cardLayer, pile, x, y, cardScale, true);
    bringToFront(dealt);
    return dealt;
}

void FreecelGameScene::addCardSpace(eng::Array* pile, float x, float y, const char* imageName) {
    if (cardDetails* base = cardTable.addCardSpace(*cardLayer, pile, x, y, imageName, BASE_SCALE)) bringToFront(base);
}

eng::Array* FreecelGameScene::addCardSpace1(eng::Array* group, float x, float y) {
    eng::Array* pile = eng::Array::create();
    // The base is placed before the pile joins its group, so that it lies beneath the cards dealt
    // later.
    addCardSpace(pile, x, y, cards::cardPlaceImage);
    group->addObject(pile);
    return pile;
}

void FreecelGameScene::setUndoData(eng::Array* stack) { cardTable.setUndoData(stack); }

void FreecelGameScene::EmptyList(eng::Array* pile) { CardTable::EmptyList(pile); }

// --- what a pile is ---

std::optional<model::PileRole> FreecelGameScene::roleOf(const eng::Array* pile) const {
    // An array that was never linked in layOutTable() has no role, so callers must be ready for an
    // empty answer.
    const std::optional<model::PileId> id = piles.idOf(pile);
    if (!id) return std::nullopt;
    return id->role;
}

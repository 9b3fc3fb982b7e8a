/*
 * Builds the Klondike table once and then refills it for each new deal. init makes the deck, lays
 * out the layer, display and empty piles, then shuffles, deals the columns and gives the stock
 * what is left; restartGame empties the same piles and runs the shuffle and deal again. The deal
 * deck is the shared state that links these steps, so their order matters. Buttons and keys lead
 * to a restart, an undo, a hint or a dialog, and the small queries at the end turn pile pointers
 * and card records into the values the rules work with.
 */
#include "games/klondike/SolitairbasicGameScene.h"

#include <cstdio>

#include "cards/table/TableTouches.h"
#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "cards/table/HeadUpDisplay.h"
#include "games/klondike/KlondikeLayout.h"
#include "host/javaInvoke.h"
#include "ui/ExitLayer.h"

using namespace klondike::layout;

namespace {

constexpr float AD_DELAY = 1.0f;
constexpr float BUTTON_SCALE = 0.8f;
constexpr int KLONDIKE_SHUFFLE_PASSES = 26;

std::string formatted(const char* format, int value) { return HeadUpDisplay::format(format, value); }

}  // namespace

eng::Scene* SolitairbasicGameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (SolitairbasicGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

SolitairbasicGameScene* SolitairbasicGameScene::create() {
    return eng::createAutoreleased<SolitairbasicGameScene>();
}

// The steps depend on each other: layOutTable creates the card layer and the piles that the deal
// fills, and the solver hears of the deal only once columns and stock are complete. Touches are
// connected last, when there is a whole table to answer them.
bool SolitairbasicGameScene::init() {
    if (!initBase()) return false;
    inputEnabled = true;
    gameState = moves = score = 0;
    // Points carry over from the stored score, while score counts this deal alone and starts at
    // zero.
    points = gameData::getData()->score;

    initDeck();
    layOutTable();
    suffelCards();
    dealColumns(FIRST_DEAL_Y);
    dealStock();
    // Taken again after the deal, because layOutTable counted the layer's children before there
    // were any cards. With 60 children topZ becomes 70, so a card raised to it lies above the
    // dealt ones.
    cardTable.topZ = static_cast<int64_t>(cardLayer->getChildrenCount()) + 10;
    attachSolver();
    solverPlay.newDeal();

    listenToTouches(*this);
    return true;
}

void SolitairbasicGameScene::layOutTable() {
    addGraphics(0, 0, "landscapebg.jpg");

    layerScale = 1.0f;
    cardLayer = GraphicsBase::create();
    cardLayer->initBase(TABLE_WIDTH, TABLE_HEIGHT);
    // The order is taken before the display and buttons are added, and is kept because lift needs
    // it as the layer's resting place.
    const int cardLayerOrder = zCounter++;
    addChild(cardLayer, cardLayerOrder);
    cardLayer->setAnchorPoint(eng::Vec2(0.5f, 1.0f));  // zooming keeps the top edge in place
    cardLayer->setPosition(0, 0);
    cardLayer->setScale(layerScale);
    cardTable.topZ = static_cast<int64_t>(cardLayer->getChildrenCount()) + 1;

    addGraphics(40, 0, "scorebordbg.png");
    // The labels come back in the order of this list, and the four assignments below rely on it: a
    // new entry in the middle would shift them.
    const std::vector<eng::Label*> labels = HeadUpDisplay().build(
        *this,
        {{"timepoint.png", 50, 5, 210, 32, "Time: %d", "Time: 00:00"},
         {"movescore.png", 390, 5, 500, 32, "Moves: %d", "Moves: 0"},
         {"movescore.png", 630, 5, 740, 32, "Score: %d", "Score: 0"},
         {"timepoint.png", 880, 5, 1030, 32, "Points: %d", "Points: 0"}},
        static_cast<int>(textUnit() * 0.6f));
    timeLabel = labels[0];
    movesLabel = labels[1];
    scoreLabel = labels[2];
    pointsLabel = labels[3];
    pointsLabel->setString(formatted("Points: %d", points));

    eng::MenuItemImage* pause = addButton(30, 60, "pausegame.png", "pausegame.png", "pausegame.png",
                                          [this](eng::Object* sender) { Refreshcallback(sender); });
    if (pause) pause->setScale(BUTTON_SCALE);
    eng::MenuItemImage* undo = addButton(30, 163, "undo.png", "undo.png", "undo.png",
                                         [this](eng::Object* sender) { undocallback(sender); });
    if (undo) undo->setScale(BUTTON_SCALE);
    if (pause) pause->setName("pause");
    if (undo) undo->setName("undo");
    // Above the display and the buttons; every dialog opens above topZ * 3.
    lift.setOrders(cardLayerOrder, zCounter + 1);

    foundations = eng::Array::create();
    for (int k = 0; k < FOUNDATION_COUNT; ++k) {
        addCardSpace2(foundations, FOUNDATION_X + FOUNDATION_STEP * static_cast<float>(k), FOUNDATION_Y);
    }
    wastePile = eng::Array::create();
    addCardSpace(wastePile, WASTE_X, WASTE_Y, cards::cardPlaceImage);
    stockPile = eng::Array::create();
    addCardSpace(stockPile, STOCK_X, STOCK_Y, "nocard1.png");
    tableau = eng::Array::create();
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        addCardSpace2(tableau, COLUMN_X + COLUMN_STEP * static_cast<float>(i), COLUMN_Y);
    }
    // Roles are linked once, after each group has its piles. A restart empties the piles but keeps
    // the arrays, so the links stay good.
    piles.linkGroup(tableau, model::PileRole::Column);
    piles.linkGroup(foundations, model::PileRole::Foundation);
    piles.link(stockPile, {model::PileRole::Stock, 0});
    piles.link(wastePile, {model::PileRole::Waste, 0});
}

// Column i takes i + 1 cards, so seven columns use 1 + 2 + ... + 7 = 28. Cards are dealt face down
// and the last of each column is then turned up.
void SolitairbasicGameScene::dealColumns(float firstY) {
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        eng::Array* column = tableau->at<eng::Array>(static_cast<std::size_t>(i));
        const float x = COLUMN_X + COLUMN_STEP * static_cast<float>(i);
        for (int n = 0; n <= i; ++n) addCardGraphics(column, x, firstY + DEAL_FAN * static_cast<float>(n), 0);
        setCardImage(column->last<cardDetails>());
    }
}

// Takes everything left in the deal deck, so it must follow dealColumns. The break matters: if no
// card can be made, the deck might never become empty and the loop would not end.
void SolitairbasicGameScene::dealStock() {
    while (!cardTable.dealDeck->empty()) {
        if (!addCardGraphics(stockPile, STOCK_X, STOCK_Y, 0)) break;
    }
}

void SolitairbasicGameScene::onEnterTransitionDidFinish() {
    GraphicsBase::onEnterTransitionDidFinish();
    javaInvoke::logFirebaseEvent("type", scoring() == klondike::Scoring::Vegas ? "Vegas" : "Kondike");
}

// The piles, lists and records go with the members, before the base class
// purges the textures that only this table used.
SolitairbasicGameScene::~SolitairbasicGameScene() = default;

// --- restart ---

void SolitairbasicGameScene::restartGame() {
    // Everything that could still act on the old cards (clock, solver, scheduled callbacks, undo
    // records) is stopped or dropped before the piles are emptied.
    StopTimer();
    solverPlay.cancel();
    unschedule(AUTO_COMPLETE_KEY);  // a game being finished by itself must not go on into the new deal
    unschedule(OFFER_KEY);
    emptyundoList();
    emptymoveStack();

    gameState = 0;
    moves = score = 0;
    clock.reset();
    scoreLabel->setString(formatted("Score: %d", 0));
    movesLabel->setString(formatted("Moves: %d", moves));
    timeLabel->setString("Time: 0:0");

    zoom.zoomTo(*cardLayer, 1.0f, layerScale);

    for (eng::Object* pile : *foundations) EmptyList(static_cast<eng::Array*>(pile));
    EmptyList(stockPile);
    EmptyList(wastePile);
    for (eng::Object* pile : *tableau) EmptyList(static_cast<eng::Array*>(pile));
    // Cards in flight left the table with their pictures.
    flights.reset();
    // The flights' callback switches input off while cards fly; a restart in mid-flight must
    // switch it on again for the new deal.
    inputEnabled = true;
    drag.touchActive = false;

    // The charge comes off both the shown points and the stored score, which keeps the two in
    // step; undo later writes points over the stored score.
    if (scoring() == klondike::Scoring::Vegas) {
        points -= VEGAS_RESTART_CHARGE;
        gameData* data = gameData::getData();
        data->score -= VEGAS_RESTART_CHARGE;
        data->save();
        pointsLabel->setString(formatted("Points:%d", points));
    }

    suffelCards();
    dealColumns(RESTART_DEAL_Y);
    dealStock();
    // Added to the old value instead of counted afresh, so the order never falls between deals:
    // from 70, with 60 children, it goes to 131.
    cardTable.topZ += static_cast<int64_t>(cardLayer->getChildrenCount()) + 1;
    solverPlay.newDeal();
    scheduleOnce([this](float dt) { showAdNotification(dt); }, AD_DELAY, AD_KEY);
}

void SolitairbasicGameScene::showAdNotification(float) { javaInvoke::showAd(1); }

// --- buttons, keys and dialogs ---

void SolitairbasicGameScene::Refreshcallback(eng::Object*) {
    if (bPopup) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    // Both init and restartGame set gameState to 0, and then the button opens the pause dialog;
    // any other value makes it deal anew at once.
    if (gameState != 0) {
        restartGame();
        return;
    }
    Showpopup(4);
}

void SolitairbasicGameScene::undocallback(eng::Object*) {
    if (autoCompleting()) return;  // the table finishes the game by itself
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    // Cards in flight need no waiting for: undoOperation ends each card's flight before putting it
    // back.
    undoOperation(cardTable.undoList);
}

void SolitairbasicGameScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // BACK needs no check here, since Showpopup refuses a second dialog. W is answered even while
    // a dialog is open.
    if (key == eng::KeyCode::BACK) Showpopup(3);
    else if (key == eng::KeyCode::H && !bPopup && !autoCompleting()) solverPlay.hint();
    else if (key == eng::KeyCode::W) solverPlay.toggleWinnableOnly();
}

void SolitairbasicGameScene::Showpopup(int code) {
    if (bPopup) return;
    ExitLayer* dialog = ExitLayer::create();
    if (!dialog) return;
    dialog->getExitScreenLayer(this, code, KLONDIKE_GAME_CODE, 0);
    // topZ rises only when the dialog was really shown. With topZ at 70 the dialog gets order 210,
    // and the next one at least 213.
    if (showDialogZoomed(dialog, static_cast<int>(cardTable.topZ * 3))) ++cardTable.topZ;
}

// --- timer ---

void SolitairbasicGameScene::startTimerIfStopped() {
    clock.start(*this, [this](int) { startTimer(0); });
}

// The clock has counted one more second.
void SolitairbasicGameScene::startTimer(float) { timeLabel->setString(GameClock::text(clock.elapsed)); }

void SolitairbasicGameScene::StopTimer() { clock.stop(*this); }

void SolitairbasicGameScene::showCountLabels() {
    scoreLabel->setString(formatted("Score: %d", score));
    movesLabel->setString(formatted("Moves: %d", moves));
    pointsLabel->setString(formatted("Points: %d", points));
}

// --- move stack, undo list and the column zoom ---

void SolitairbasicGameScene::emptymoveStack() {
    cardTable.emptymoveStack();
    zoom.apply(*cardLayer, *tableau, layerScale);
}

// The list, the turned-up card and lastMove describe one move and must go together. A lastMove
// left valid could be taken back by the undo of a later move.
void SolitairbasicGameScene::emptyundoList() {
    cardTable.emptyundoList();
    turnedUpByLastMove.reset();
    lastMove = {};
}

// --- deck ---

void SolitairbasicGameScene::initDeck() {
    cardTable.initDeck(cards::klondikeSuits);
    cardTable.setBackPicture(cards::cardBackName(gameData::getData()->selectedcard));
}

void SolitairbasicGameScene::suffelCards() {
    cardTable.shuffleFirstPass();
    suffleCards1();
}

void SolitairbasicGameScene::suffleCards1() { cardTable.suffleCards1(KLONDIKE_SHUFFLE_PASSES, cards::deckSize); }

cardDetails* SolitairbasicGameScene::addCardGraphics(eng::Array* pile, float x, float y, int) {
    return cardTable.addCardGraphics(*cardLayer, pile, x, y, CARD_SCALE, false);
}

// The place's own record goes into the pile first, so a pile without cards has a count of 1, not
// 0.
void SolitairbasicGameScene::addCardSpace(eng::Array* pile, float x, float y, const char* imageName) {
    cardTable.addCardSpace(*cardLayer, pile, x, y, imageName, BASE_SCALE);
}

// Makes a new pile with its base record and adds it to the group, so the order of the calls fixes
// the index of each column and foundation.
eng::Array* SolitairbasicGameScene::addCardSpace2(eng::Array* group, float x, float y) {
    return cardTable.addCardSpace2(*cardLayer, group, x, y, BASE_SCALE);
}

void SolitairbasicGameScene::setCardImage(cardDetails* details) { cardTable.setCardImage(details); }

void SolitairbasicGameScene::setBackImage(cardDetails* details) { cardTable.setBackImage(details); }

// The turned-up card belongs to the move before this one; if it were kept, undoing the new move
// could turn down a card that move never opened.
void SolitairbasicGameScene::setUndoData(eng::Array* stack) {
    cardTable.setUndoData(stack);
    turnedUpByLastMove.reset();
}

void SolitairbasicGameScene::EmptyList(eng::Array* pile) { CardTable::EmptyList(pile); }

// --- what a pile is ---

klondike::Scoring SolitairbasicGameScene::scoring() const {
    // Any value but 2 means Standard. The member rules reads this once, at construction, so
    // scoringType must not change while a table is alive.
    return scoringType == 2 ? klondike::Scoring::Vegas : klondike::Scoring::Standard;
}

bool SolitairbasicGameScene::isColumn(const eng::Array* pile) const {
    return piles.is(pile, model::PileRole::Column);
}

bool SolitairbasicGameScene::isFoundation(const eng::Array* pile) const {
    return piles.is(pile, model::PileRole::Foundation);
}

// Whatever is not a column, a foundation or the waste counts as the stock, so callers should pass
// one of the table's own piles.
klondike::PileKind SolitairbasicGameScene::kindOf(const eng::Array* pile) const {
    if (isColumn(pile)) return klondike::PileKind::Column;
    if (isFoundation(pile)) return klondike::PileKind::Foundation;
    if (pile == wastePile.get()) return klondike::PileKind::Waste;
    return klondike::PileKind::Stock;
}

// A null record, or one whose index finds no card, gives an empty value, so callers need no null
// check; a card without a suit name gets an empty suit.
klondike::CardValue SolitairbasicGameScene::valueOf(const cardDetails* details) const {
    const card* c = details ? cardTable.cardAt(details->deckIndex) : nullptr;
    if (!c) return {};
    return {c->value, c->suitName ? c->suitName->str() : std::string()};
}

klondike::TopCard SolitairbasicGameScene::topCardOf(const eng::Array* pile) const {
    // The first entry is the base record: a count of 1 means no top card, while a count of 2 gives
    // the single card lying on it.
    if (!pile || pile->count() < 2) return std::nullopt;
    return valueOf(pile->last<cardDetails>());
}

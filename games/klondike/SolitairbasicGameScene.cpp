#include "games/klondike/SolitairbasicGameScene.h"

#include <cstdio>

#include "record/gameData.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "games/klondike/KlondikeLayout.h"
#include "host/javaInvoke.h"
#include "ui/ExitLayer.h"

using namespace klondike::layout;

namespace {

constexpr float TIMER_INTERVAL = 1.0f;
constexpr float AD_DELAY = 1.0f;
constexpr float BUTTON_SCALE = 0.8f;
constexpr int KLONDIKE_SHUFFLE_PASSES = 26;

std::string formatted(const char* format, int value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formattedTime(int minutes, int seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "Time: %d:%d", minutes, seconds);
    return text;
}

}  // namespace

eng::Scene* SolitairbasicGameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (SolitairbasicGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

SolitairbasicGameScene* SolitairbasicGameScene::create() {
    return eng::createAutoreleased<SolitairbasicGameScene>();
}

bool SolitairbasicGameScene::init() {
    if (!initBase()) return false;
    timerStopped = inputEnabled = timerCounting = true;
    elapsed = gameState = minutes = seconds = moves = score = 0;
    points = gameData::getData()->score;

    initDeck();
    layOutTable();
    suffelCards();
    dealColumns(FIRST_DEAL_Y);
    dealStock();
    topZ = static_cast<int64_t>(cardLayer->getChildrenCount()) + 10;

    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesCancelled(t, e);
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void SolitairbasicGameScene::layOutTable() {
    addGraphics(0, 0, "landscapebg.jpg");

    layerScale = 1.0f;
    cardLayer = GraphicsBase::create();
    cardLayer->initBase(TABLE_WIDTH, TABLE_HEIGHT);
    addChild(cardLayer, zCounter++);
    cardLayer->setAnchorPoint(eng::Vec2(0.5f, 1.0f));  // zooming keeps the top edge in place
    cardLayer->setPosition(0, 0);
    cardLayer->setScale(layerScale);
    topZ = static_cast<int64_t>(cardLayer->getChildrenCount()) + 1;

    addGraphics(40, 0, "scorebordbg.png");
    addGraphics(50, 5, "timepoint.png");
    addGraphics(390, 5, "movescore.png");
    addGraphics(630, 5, "movescore.png");
    addGraphics(880, 5, "timepoint.png");
    const int size = static_cast<int>(textUnit() * 0.6f);
    timeLabel = addLabel(210, 32, "Time: 00:00", "Arial", size);
    movesLabel = addLabel(500, 32, "Moves: 0", "Arial", size);
    scoreLabel = addLabel(740, 32, "Score: 0", "Arial", size);
    pointsLabel = addLabel(1030, 32, "Points: 0", "Arial", size);
    pointsLabel->setString(formatted("Points: %d", points));

    eng::MenuItemImage* pause = addButton(30, 60, "pausegame.png", "pausegame.png", "pausegame.png",
                                          [this](eng::Object* sender) { Refreshcallback(sender); });
    if (pause) pause->setScale(BUTTON_SCALE);
    eng::MenuItemImage* undo = addButton(30, 163, "undo.png", "undo.png", "undo.png",
                                         [this](eng::Object* sender) { undocallback(sender); });
    if (undo) undo->setScale(BUTTON_SCALE);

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
}

void SolitairbasicGameScene::dealColumns(float firstY) {
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        eng::Array* column = tableau->at<eng::Array>(static_cast<std::size_t>(i));
        const float x = COLUMN_X + COLUMN_STEP * static_cast<float>(i);
        for (int n = 0; n <= i; ++n) addCardGraphics(column, x, firstY + DEAL_FAN * static_cast<float>(n), 0);
        setCardImage(column->last<cardDetails>());
    }
}

void SolitairbasicGameScene::dealStock() {
    while (!dealDeck->empty()) {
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
    StopTimer();
    unschedule(AUTO_COMPLETE_KEY);  // a game being finished by itself must not go on into the new deal
    emptyundoList();
    emptymoveStack();

    gameState = 0;
    timerStopped = true;
    moves = score = elapsed = 0;
    minutes = seconds = 0;
    scoreLabel->setString(formatted("Score: %d", 0));
    movesLabel->setString(formatted("Moves: %d", moves));
    timeLabel->setString("Time: 0:0");

    zoomCardLayer(1.0f);

    for (eng::Object* pile : *foundations) EmptyList(static_cast<eng::Array*>(pile));
    EmptyList(stockPile);
    EmptyList(wastePile);
    for (eng::Object* pile : *tableau) EmptyList(static_cast<eng::Array*>(pile));
    // Cards in flight left the table with their pictures.
    cardsInFlight = 0;
    inputEnabled = true;
    touchActive = false;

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
    topZ += static_cast<int64_t>(cardLayer->getChildrenCount()) + 1;
    scheduleOnce([this](float dt) { showAdNotification(dt); }, AD_DELAY, AD_KEY);
}

void SolitairbasicGameScene::showAdNotification(float) { javaInvoke::showAd(1); }

// --- buttons, keys and dialogs ---

void SolitairbasicGameScene::Refreshcallback(eng::Object*) {
    if (bPopup) return;
    if (gameState != 0) {
        restartGame();
        return;
    }
    Showpopup(4);
}

void SolitairbasicGameScene::undocallback(eng::Object*) { undoOperation(undoList); }

void SolitairbasicGameScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::BACK) Showpopup(3);
}

void SolitairbasicGameScene::Showpopup(int code) {
    if (bPopup) return;
    ExitLayer* dialog = ExitLayer::create();
    if (!dialog) return;
    dialog->getExitScreenLayer(this, code, KLONDIKE_GAME_CODE, 0);
    if (showDialogZoomed(dialog, static_cast<int>(topZ * 3))) ++topZ;
}

// --- timer ---

void SolitairbasicGameScene::startTimerIfStopped() {
    if (!timerStopped) return;
    timerStopped = false;
    timerCounting = true;
    schedule([this](float dt) { startTimer(dt); }, TIMER_INTERVAL, TIMER_KEY);
}

void SolitairbasicGameScene::startTimer(float) {
    if (!timerCounting) return;
    ++elapsed;
    minutes = elapsed / 60;
    seconds = elapsed % 60;
    timeLabel->setString(formattedTime(minutes, seconds));
}

void SolitairbasicGameScene::StopTimer() {
    if (timerStopped) return;
    timerStopped = true;
    unschedule(TIMER_KEY);
}

void SolitairbasicGameScene::showCountLabels() {
    scoreLabel->setString(formatted("Score: %d", score));
    movesLabel->setString(formatted("Moves: %d", moves));
    pointsLabel->setString(formatted("Points: %d", points));
}

// --- move stack, undo list and the column zoom ---

void SolitairbasicGameScene::emptymoveStack() {
    table.emptymoveStack();
    applyColumnZoom();
}

void SolitairbasicGameScene::emptyundoList() {
    table.emptyundoList();
    turnedUpByLastMove.reset();
}

void SolitairbasicGameScene::applyColumnZoom() {
    int longestRun = 1;
    for (eng::Object* object : *tableau) {
        int faceUp = 0;
        for (eng::Object* element : *static_cast<eng::Array*>(object)) {
            if (static_cast<cardDetails*>(element)->faceUp) ++faceUp;
        }
        if (faceUp > longestRun) longestRun = faceUp;
    }
    const float scale = ZOOM_RUN / static_cast<float>(longestRun);
    if (scale >= ZOOM_MIN && scale <= ZOOM_MAX) zoomCardLayer(scale);
}

void SolitairbasicGameScene::zoomCardLayer(float scale) {
    layerScale = scale;
    cardLayer->runAction(eng::ScaleTo::create(ZOOM_SECONDS, scale));
}

// --- deck ---

void SolitairbasicGameScene::initDeck() {
    table.initDeck(cards::klondikeSuits);
    table.setBackPicture(cards::cardBackName(gameData::getData()->selectedcard));
}

void SolitairbasicGameScene::suffelCards() {
    table.shuffleFirstPass();
    suffleCards1();
}

void SolitairbasicGameScene::suffleCards1() { table.suffleCards1(KLONDIKE_SHUFFLE_PASSES, cards::deckSize); }

cardDetails* SolitairbasicGameScene::addCardGraphics(eng::Array* pile, float x, float y, int) {
    return table.addCardGraphics(*cardLayer, pile, x, y, CARD_SCALE, false);
}

void SolitairbasicGameScene::addCardSpace(eng::Array* pile, float x, float y, const char* imageName) {
    table.addCardSpace(*cardLayer, pile, x, y, imageName, BASE_SCALE);
}

eng::Array* SolitairbasicGameScene::addCardSpace2(eng::Array* group, float x, float y) {
    return table.addCardSpace2(*cardLayer, group, x, y, BASE_SCALE);
}

void SolitairbasicGameScene::setCardImage(cardDetails* details) { table.setCardImage(details); }

void SolitairbasicGameScene::setBackImage(cardDetails* details) { table.setBackImage(details); }

void SolitairbasicGameScene::setUndoData(eng::Array* stack) {
    table.setUndoData(stack);
    turnedUpByLastMove.reset();
}

void SolitairbasicGameScene::EmptyList(eng::Array* pile) { CardTable::EmptyList(pile); }

// --- what a pile is ---

klondike::Scoring SolitairbasicGameScene::scoring() const {
    return scoringType == 2 ? klondike::Scoring::Vegas : klondike::Scoring::Standard;
}

bool SolitairbasicGameScene::isColumn(const eng::Array* pile) const { return pile && tableau->containsObject(pile); }

bool SolitairbasicGameScene::isFoundation(const eng::Array* pile) const {
    return pile && foundations->containsObject(pile);
}

klondike::PileKind SolitairbasicGameScene::kindOf(const eng::Array* pile) const {
    if (isColumn(pile)) return klondike::PileKind::Column;
    if (isFoundation(pile)) return klondike::PileKind::Foundation;
    if (pile == wastePile.get()) return klondike::PileKind::Waste;
    return klondike::PileKind::Stock;
}

klondike::CardValue SolitairbasicGameScene::valueOf(const cardDetails* details) const {
    const card* c = details ? table.cardAt(details->deckIndex) : nullptr;
    if (!c) return {};
    return {c->value, c->suitName ? c->suitName->str() : std::string()};
}

klondike::TopCard SolitairbasicGameScene::topCardOf(const eng::Array* pile) const {
    if (!pile || pile->count() < 2) return std::nullopt;
    return valueOf(pile->last<cardDetails>());
}

/*
 * Sets up the Pyramid table and answers its buttons and keys. init builds the background, deck,
 * labels, pile bases and buttons, then deals the first game and starts listening to touches.
 * Buttons, and the keys for the pause dialog and the hint, do nothing while a dialog is open or
 * cards are being dealt. Whether face-up cards remain in the rows decides what the menu button
 * does: pause a game in play, or deal a new one after a win. The lookups at the end tell where a
 * card lies and what it is worth.
 */
#include "games/pyramid/PyramidScene.h"

#include "cards/table/HeadUpDisplay.h"
#include "cards/table/TableButtons.h"
#include "cards/table/TableTouches.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "games/pyramid/PyramidRules.h"
#include "host/javaInvoke.h"
#include "record/gameSound.h"
#include "ui/SceneFlow.h"

using namespace pyramid::layout;

namespace {

constexpr const char* LABEL_FONT = "Arial";  // the base layer shows it in its own font

// The fraction is cut off, not rounded.
int textSize(float units) { return static_cast<int>(GraphicsBase::textUnit() * units); }

}  // namespace

eng::Scene* PyramidScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (PyramidScene* layer = create()) scene->addChild(layer);
    return scene;
}

PyramidScene* PyramidScene::create() { return eng::createAutoreleased<PyramidScene>(); }

PyramidScene::PyramidScene()
    : discardPile(eng::Array::create()),
      wastePile(eng::Array::create()),
      stockPile(eng::Array::create()),
      rows(eng::Array::create()),
      highlights(eng::Array::create()),
      dealList(eng::Array::create()) {
    cardTable.topZ = 100000;
    // rowAt does not check its index, so all seven rows must exist before anything asks for one.
    // rowOf recognises a card's row by the address of these arrays.
    for (int row = 0; row < ROWS; ++row) rows->addObject(eng::Array::create());
}

// The piles, lists and records go with the members, before the base class
// purges the textures that only this table used.
PyramidScene::~PyramidScene() = default;

// The counts are set here for the first game, before the deal. False means that the base could not
// be set up, and nothing else has been built then.
bool PyramidScene::init() {
    if (!initBase()) return false;
    inputEnabled = true;
    layOutTable();
    initDeck();
    // gamescore compares against this value, so it must be loaded before any points are scored.
    bestScore = points.storedBest();
    flipsLeft = pyramid::TURNS;
    timeLeft = pyramid::COUNTDOWN;
    score = 0;
    addLabels();
    addCardSpace(stockPile, STOCK_X, PILE_Y, cards::cardPlaceImage);
    addCardSpace(wastePile, WASTE_X, PILE_Y, cards::cardPlaceImage);
    addCardSpace(discardPile, DISCARD_X, PILE_Y, cards::cardPlaceImage);
    // The buttons call back into this table through the captured pointer, so they must not outlive
    // it.
    TableButtons::add(
        *this, [this](eng::Object* sender) { menuCallback(sender); },
        [this](eng::Object* sender) { helpCallback(sender); }, [this](eng::Object* sender) { undoCallback(sender); });
    attachSolver();
    setgamecard();

    listenToTouches(*this);
    return true;
}

void PyramidScene::layOutTable() {
    addGraphics(0, 0, "landscapebg.jpg");
    addLegends();
}

// Which ranks pair, and that a King goes alone.
void PyramidScene::addLegends() {
    const int size = textSize(0.7f);
    const struct {
        float x;
        const char* text;
    } legends[] = {{270, "A+Q"}, {385, "2+j"}, {500, "3+10"}, {615, "4+9"}, {730, "5+8"}, {845, "6+7"}, {930, "k"}};
    for (const auto& legend : legends) addLabel(legend.x, 30, legend.text, LABEL_FONT, size);
}

// The starting texts repeat the values set in init (3 turns, score 0, 600 seconds). If those
// constants change, these texts must change too.
void PyramidScene::addLabels() {
    const float W = static_cast<float>(screenWidth);
    flipLabel = addLabel(W - 120, 220, "Flip left: 3", LABEL_FONT, textSize(0.55f));
    addLabel(100, 300, "Score", LABEL_FONT, textSize(0.7f));
    scoreLabel = addLabel(100, 370, "0", LABEL_FONT, textSize(0.8f));
    addLabel(1170, 300, "Time", LABEL_FONT, textSize(0.7f));
    timeLabel = addLabel(1170, 370, "600", LABEL_FONT, textSize(0.8f));
    cardScoreLabel = addLabel(W / 2, 165, "Card score: 0", LABEL_FONT, textSize(0.75f));
    timeBonusLabel = addLabel(W / 2, 265, "Time bonus: 0", LABEL_FONT, textSize(0.75f));
    bestScoreLabel = addLabel(W / 2, 355, "Best score: 0", LABEL_FONT, textSize(0.75f));
    improvedLabel = addLabel(175, 225, "Best Score Improved!", LABEL_FONT, textSize(0.55f));
    // A label may be null, so each use has to check for it.
    if (improvedLabel) {
        improvedLabel->setColor(eng::Color3B::GREEN);
        improvedLabel->setTextColor(eng::Color4B{0, 255, 0, 255});
    }
    // Hidden until needed: CheckGameWin shows the first three, and gamescore shows the last one
    // when the best score is beaten.
    for (eng::Label* result : {cardScoreLabel, timeBonusLabel, bestScoreLabel, improvedLabel}) {
        if (result) result->setVisible(false);
    }
}

// Writes the fields to the labels; changing score, timeLeft or flipsLeft alone leaves the old
// number on the screen.
void PyramidScene::showCounts() {
    HeadUpDisplay::show(scoreLabel, "%d", score);
    HeadUpDisplay::show(timeLabel, "%d", timeLeft);
    HeadUpDisplay::show(flipLabel, "Flip left: %d", flipsLeft);
}

void PyramidScene::onEnterTransitionDidFinish() {
    GraphicsBase::onEnterTransitionDidFinish();
    javaInvoke::logFirebaseEvent("type", "pyramid");
}

// --- buttons and keys ---

void PyramidScene::menuCallback(eng::Object*) {
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    // While cards are left this is the pause button.
    if (pyramidLeft()) {
        openPauseDialog();
        return;
    }
    // A cleared pyramid: the button deals the next game at once.
    resetallList();
    // The old table must be cleared before the new deal is laid out, the same order as in
    // newDealFromDialog.
    setgamecard();
}

void PyramidScene::helpCallback(eng::Object*) {
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    sceneflow::pushHelpScene(sceneflow::Help::Solitaire);
}

void PyramidScene::undoCallback(eng::Object*) {
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    // After a win CheckGameWin has emptied the list, so no move of the finished game is taken
    // back.
    undoOperation(cardTable.undoList);
}

// The winnable-deals switch (W) answers even during a deal or under a dialog; the other two keys
// wait for both to end.
void PyramidScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::BACK && !blocked()) openPauseDialog();
    else if (key == eng::KeyCode::H && !blocked()) solverPlay.hint();
    else if (key == eng::KeyCode::W) solverPlay.toggleWinnableOnly();
}

// Shared by the menu button, the BACK key and the end of the countdown.
void PyramidScene::openPauseDialog() { openPauseMenu(*this, GAME_CODE, cardTable); }

void PyramidScene::showMessage(const char* text) {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    // The bubble may be null, and then there is nothing to lift.
    if (eng::Label* bubble = showMessageBubble(W / 2, H / 2, text, static_cast<int>(textUnit()), MESSAGE_RISE)) {
        bubble->setLocalZOrder(MESSAGE_Z);
    }
}

// --- what lies where ---

int PyramidScene::rowOf(const cardDetails* details) const {
    if (!details) return -1;
    for (int row = 0; row < ROWS; ++row) {
        if (details->pile == rowAt(row)) return row;
    }
    return -1;
}

int PyramidScene::valueOf(const cardDetails* details) const {
    // A base record stands for no card, so its deck index is not looked up.
    const card* c = details && !details->isBase() ? cardTable.cardAt(details->deckIndex) : nullptr;
    return c ? c->value : -1;
}

bool PyramidScene::pyramidLeft() const {
    for (eng::Object* row : *rows) {
        for (eng::Object* element : *static_cast<eng::Array*>(row)) {
            // A card that is not face up counts as gone, so the rows need not be empty for the
            // pyramid to be cleared.
            if (static_cast<cardDetails*>(element)->faceUp) return true;
        }
    }
    return false;
}

/*
 * Sets the table up and answers its buttons, keys and host messages. init() lays out labels,
 * buttons and pile places, then makes the deck, attaches the solver and deals, and after that
 * registers for host notifications and touches. The button callbacks do nothing while blocked()
 * holds; otherwise they hand on to the pause menu, the help scene, undo or the video. The rewarded
 * card takes a round trip through the host: the button schedules the video, and a later
 * notification moves a waste card onto the stock.
 */
#include "games/tripeaks/TripeakScene.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "cards/table/HeadUpDisplay.h"
#include "cards/table/TableButtons.h"
#include "engine/base/Random.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"
#include "ui/SceneFlow.h"

using namespace tripeaks::layout;

namespace {

constexpr const char* LABEL_FONT = "Arial";  // the base layer shows it in its own font

int textSize(float units) { return static_cast<int>(GraphicsBase::textUnit() * units); }

// A host text holding exactly the integer `wanted` (no sign games, no trailing text).
bool holdsInteger(const eng::Object* object, long wanted) {
    const auto* text = dynamic_cast<const eng::String*>(object);
    if (!text || text->str().empty()) return false;
    const char* begin = text->str().c_str();
    // strtol would skip leading blanks, so the first character is checked here: " 0" is refused,
    // while "0" and "+0" go on. A lone "-" passes this test but fails below, because strtol then
    // leaves end at the start of the text.
    if (!std::isdigit(static_cast<unsigned char>(*begin)) && *begin != '-' && *begin != '+') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number fail.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    return errno == 0 && end && *end == '\0' && value == wanted;
}

}  // namespace

eng::Scene* TripeakScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, just an empty one.
    if (TripeakScene* layer = create()) scene->addChild(layer);
    return scene;
}

TripeakScene* TripeakScene::create() { return eng::createAutoreleased<TripeakScene>(); }

TripeakScene::TripeakScene()
    : wastePile(eng::Array::create()),
      stockPile(eng::Array::create()),
      rows(eng::Array::create()),
      dealList(eng::Array::create()),
      bonusCards(eng::Array::create()) {
    cardTable.topZ = 100000;
    // rowAt() indexes this array without a check, so all ROWS inner arrays must exist before
    // anything asks for a row.
    for (int row = 0; row < ROWS; ++row) rows->addObject(eng::Array::create());
}

// The piles, lists and records go with the members, before the base class
// purges the textures that only this table used.
TripeakScene::~TripeakScene() = default;

bool TripeakScene::init() {
    if (!initBase()) return false;
    inputEnabled = true;
    bestScore = points.storedBest();
    cardScale = CARD_SCALE;
    elapsed = score = 0;
    layOutTable();
    initDeck();
    attachSolver();
    setgamecard();

    observer = this;
    observedNames->addObject(eng::String::create(notifications::assigninappads));
    observedNames->addObject(eng::String::create(notifications::videoAdsAvailable));
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    // Both handlers hold a bare this, so their registration must not outlive the table.
    centre->addObserver(
        this, [this](eng::Object* object) { assignInAppAdIncentive(object); }, notifications::assigninappads);
    centre->addObserver(
        this, [this](eng::Object* object) { VideoAdAvailableNotification(object); }, notifications::videoAdsAvailable);

    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void TripeakScene::layOutTable() {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    addGraphics(0, 0, "landscapebg.jpg");
    addLabel(100, 35, "Score", LABEL_FONT, textSize(0.7f));
    scoreLabel = addLabel(100, 95, "0", LABEL_FONT, textSize(1));
    addLabel(1170, 35, "Time", LABEL_FONT, textSize(0.7f));
    timeLabel = addLabel(1170, 95, "0", LABEL_FONT, textSize(1));
    gameScoreLabel = addLabel(W / 2, 185, "Game score: 0", LABEL_FONT, textSize(0.7f));
    timeBonusLabel = addLabel(W / 2, 275, "Time bonus: 0", LABEL_FONT, textSize(0.7f));
    bestScoreLabel = addLabel(W / 2, 85, "Best score: 0", LABEL_FONT, textSize(0.7f));
    improvedLabel = addLabel(W / 4 - 110, H / 2 + 120, "Best Score Improved!", LABEL_FONT, textSize(0.6f));
    if (improvedLabel) {
        improvedLabel->setColor(eng::Color3B::GREEN);
        improvedLabel->setTextColor(eng::Color4B{0, 255, 0, 255});
    }
    // These four stay hidden during play. showResult() reveals the game score, and the time bonus
    // and best score only for a win within the clock limit; gamescore() reveals the improved label
    // as soon as the best score rises.
    for (eng::Label* result : {gameScoreLabel, timeBonusLabel, bestScoreLabel, improvedLabel}) {
        if (result) result->setVisible(false);
    }
    if (eng::Sprite* badge = addGraphics(420, H - 275, "chatnoti.png")) badge->setScale(2);
    stockCountLabel = addLabel(430, H - 264, "52", LABEL_FONT, textSize(0.5f));
    addCardButton = addButton(400, H - 210, "addbutton.png", "addbutton.png", "addbutton.png",
                              [this](eng::Object* sender) { addCardCallback(sender); });
    if (addCardButton) {
        addCardButton->setScale(1.2f);
        addCardButton->setName("addcard");
        // Shown again by VideoAdAvailableNotification(), or by noMoreMoves() when a video is
        // ready.
        addCardButton->setVisible(false);
    }
    // Element 0 of the stock and of the waste is the empty place, not a card. That is why
    // stockCount() subtracts one and loops over these piles start at 1: a stock of 25 elements
    // holds 24 cards.
    addCardSpace(stockPile, W / 2 - 150, H - 270, cards::cardPlaceImage);
    addCardSpace(wastePile, W / 2 + 70, H - 270, cards::cardPlaceImage);
    TableButtons::add(
        *this, [this](eng::Object* sender) { menuCallback(sender); },
        [this](eng::Object* sender) { helpCallback(sender); }, [this](eng::Object* sender) { undoCallback(sender); });
}

void TripeakScene::showCounts() {
    HeadUpDisplay::show(scoreLabel, "%d", score);
    HeadUpDisplay::show(timeLabel, "%d", elapsed);
}

void TripeakScene::showStockCount() const { HeadUpDisplay::show(stockCountLabel, "%d", stockCount()); }

void TripeakScene::onEnterTransitionDidFinish() {
    GraphicsBase::onEnterTransitionDidFinish();
    javaInvoke::logFirebaseEvent("type", "Tripeaks");
}

void TripeakScene::showMessage(const char* text, float size, float rise) {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    if (eng::Label* bubble = showMessageBubble(W / 2, H / 2, text, static_cast<int>(textUnit() * size), rise)) {
        bubble->setLocalZOrder(MESSAGE_Z);
    }
}

// --- buttons and keys ---

// A won game is not dealt again by this button: it always pauses.
void TripeakScene::menuCallback(eng::Object*) {
    // blocked() covers an open dialog and a running deal, so no button can disturb cards that are
    // still being dealt.
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    openPauseDialog();
}

void TripeakScene::helpCallback(eng::Object*) {
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    sceneflow::pushHelpScene(sceneflow::Help::Solitaire);
}

void TripeakScene::undoCallback(eng::Object*) {
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    // The list holds the last move at most: each accepted touch empties it, and so does the undo
    // itself. A second press therefore plays the sound and changes nothing.
    undoOperation(cardTable.undoList);
}

void TripeakScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::BACK && !blocked()) openPauseDialog();
    else if (key == eng::KeyCode::H && !blocked()) solverPlay.hint();
    else if (key == eng::KeyCode::W) solverPlay.toggleWinnableOnly();
}

void TripeakScene::openPauseDialog() { openPauseMenu(*this, GAME_CODE, cardTable); }

// --- the rewarded extra card ---

void TripeakScene::addCardCallback(eng::Object*) {
    if (blocked()) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    showMessage("+1 card watch this video", 0.9f, 100);
    // Hidden at once, so a second press cannot ask for another video during the delay that leaves
    // the message on show.
    if (addCardButton) addCardButton->setVisible(false);
    scheduleOnce([this](float dt) { launchVideoAdCallback(dt); }, VIDEO_AD_DELAY, VIDEO_KEY);
}

void TripeakScene::launchVideoAdCallback(float) { javaInvoke::showVideoAd(1); }

// The video was watched: a card of the waste, chosen at random, goes back face
// down onto the stock.
void TripeakScene::assignInAppAdIncentive(eng::Object*) {
    // The count is unsigned, so the waste must hold at least its empty place, or the subtraction
    // would wrap to a huge number.
    const std::size_t onWaste = wastePile->count() - 1;
    // With no card on the waste there is nothing to give, and the remainder below would divide by
    // zero.
    if (onWaste == 0) return;
    // Adding 1 steps over the empty place. With 5 cards on the waste and a random 17, 17 % 5 is 2,
    // so element 3 is taken; the range is 1 to 5.
    const std::size_t at = 1 + eng::arc4random() % onWaste;
    // Held by a counted pointer, since the waste may own the last reference and removal would then
    // free the card before the stock takes it.
    const eng::RefPtr<cardDetails> given = wastePile->at<cardDetails>(at);
    // A card taken while it flies to the waste never lands there: the cards it
    // uncovered turn up now, as its landing would have turned them.
    if (flights.land(given)) swapdone(nullptr);
    wastePile->removeObjectAtIndex(at);
    // The card's own pile pointer has to follow the array: onTouchesBegan() compares it with the
    // stock to tell a draw from a table card.
    given->pile = stockPile;
    stockPile->addObject(given);
    setBackImage(given);
    moves.bringToFront(given);
    // Element 0 marks where the stock lies, so the card is set down there without a flight.
    if (given->sprite) given->sprite->setPosition(stockPile->at<cardDetails>(0)->sprite->getPosition());
    // The waste under the last move has changed: that move cannot be taken back now.
    emptyundoList();
    showStockCount();
}

void TripeakScene::VideoAdAvailableNotification(eng::Object* object) {
    // Only a text equal to 0 shows the button; any other message leaves it as it is and does not
    // hide it.
    if (addCardButton && holdsInteger(object, 0)) addCardButton->setVisible(true);
}

// --- what lies where ---

int TripeakScene::rowOf(const cardDetails* details) const {
    if (!details) return -1;
    for (int row = 0; row < ROWS; ++row) {
        // Goes by the card's pile pointer, not by searching the rows, so a card whose pointer
        // names the stock, the waste or nothing gives -1.
        if (details->pile == rowAt(row)) return row;
    }
    return -1;
}

bool TripeakScene::tableCleared() const {
    for (eng::Object* row : *rows) {
        // Only the rows count. Cards may still lie in the stock, and showResult() pays a bonus for
        // each of them.
        if (static_cast<eng::Array*>(row)->count() > 0) return false;
    }
    return true;
}

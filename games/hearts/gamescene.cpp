/*
 * Builds the table and gives the other parts of the class their view of it. init creates the
 * lists, lays out the fixed pictures and buttons, starts the first hand through getgamedata and
 * only then listens for touches. handOf and trickNow turn the seats' card objects into the plain
 * numbers that the rules work on, keeping the order so that a position returned by the rules fits
 * the seat's own list. The dialogs go through openDialog, which refuses a second one while bPopup
 * is set.
 */
#include "games/hearts/gamescene.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "games/hearts/HeartsLayout.h"
#include "record/gameSound.h"
#include "ui/ExitLayer.h"
#include "ui/SceneFlow.h"

using namespace hearts::layout;

namespace {

// Above every card of a hand (a hand's cards take a few hundred draw orders),
// below the dialogs: the pointer is seen over the card it points at.
constexpr int HINT_Z_ORDER = 9000;

// The computer players' names; the last one is never drawn.
constexpr const char* COMPUTER_NAMES[] = {
    "Ana",  "Ben", "Cleo", "Dan",  "Eva", "Finn", "Gus",  "Hana", "Ivo", "Jade", "Kai", "Lena", "Milo", "Nora",
    "Otto", "Pia", "Quin", "Rosa", "Sam", "Tess", "Udo",  "Vera", "Wes", "Xena", "Yuri", "Zoe", "Abe",
};
// Adding or removing a name stops the build here, a reminder that the last entry cannot be drawn.
static_assert(sizeof COMPUTER_NAMES / sizeof COMPUTER_NAMES[0] == 27, "27 names, of which 26 can be drawn");

}  // namespace

eng::Scene* gamescene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be created, the scene is still returned, only empty.
    if (gamescene* layer = create()) scene->addChild(layer);
    return scene;
}

gamescene* gamescene::create() { return eng::createAutoreleased<gamescene>(); }

bool gamescene::init() {
    if (!initBase()) return false;
    bShowAd = true;
    currentPlayer = 0;
    // The lists must exist before makeNameList and getgamedata, which work on them.
    playerNames = eng::Array::create();
    handPositions = eng::Dictionary::create();
    players = eng::Array::create();
    trick = eng::Array::create();
    previousPlayers = eng::Array::create();
    makeNameList();

    layOutTable();
    initDeck();
    if (hintHand) hintHand->setVisible(false);
    hintStarted = false;
    // Remembers the draw order reached by the fixed table, before the first hand adds its own
    // pictures.
    tableZ = zCounter;
    getgamedata();
    // Cards played from now on take numbers counted up from the number of children on the table.
    zCounter = static_cast<int>(getChildrenCount()) + 1;

    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
    // Registered last, when the seats and lists that a touch reads are in place. The listener is
    // tied to this node.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// The seats, hands and lists go with the members, before the base class
// purges the textures that only this table used.
gamescene::~gamescene() = default;

void gamescene::makeNameList() {
    // Emptied first, so that a second call does not list the names twice.
    playerNames->removeAllObjects();
    for (const char* name : COMPUTER_NAMES) playerNames->addObject(eng::String::create(name));
}

void gamescene::layOutTable() {
    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    addGraphics(0, 0, "landscapebg.jpg");
    hintHand = addGraphics(HINT_X, HINT_Y, "handland.png");
    // The pointer keeps this fixed order, while played cards take theirs from zCounter.
    if (hintHand) hintHand->setLocalZOrder(HINT_Z_ORDER);
    selectLabel = addLabel(width / 2, height / 2, "Select 3 Cards to swap", fontName, textSize(0.8f));
    selectLabel->setVisible(false);

    if (eng::MenuItemImage* pause = addButton(PAUSE_X, PAUSE_Y, "pausegame.png", "pausegame.png", "pausegame.png",
                                              [this](eng::Object* sender) { pausecallback(sender); })) {
        pause->setScale(BUTTON_SCALE);
        pause->setName("pause");
    }
    // Placed from the right edge, so it follows the width of the screen; the pause button has a
    // fixed place.
    if (eng::MenuItemImage* help = addButton(width - HELP_RIGHT, HELP_Y, "help1.png", "help1.png", "help1.png",
                                             [this](eng::Object* sender) { helpcallback(sender); })) {
        help->setScale(BUTTON_SCALE);
        help->setName("help");
    }
}

eng::Vec2 gamescene::handPlace(int seat, int i) const {
    // The full name is needed: inside the class, plain handPlace would find this method, which
    // takes only two arguments.
    return hearts::layout::handPlace(seat, i, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
}

// Gives null for a seat outside the list, which also covers the time between hands when `players`
// is empty. Callers test for that.
playerlist* gamescene::seatAt(int seat) const {
    if (seat < 0 || static_cast<std::size_t>(seat) >= players->count()) return nullptr;
    return players->at<playerlist>(static_cast<std::size_t>(seat));
}

// Index i of the result is position i of player->hand, so positions chosen by the rules can be
// used on the hand directly. No player gives an empty hand.
hearts::Hand gamescene::handOf(const playerlist* player) const {
    hearts::Hand hand;
    if (!player) return hand;
    for (eng::Object* object : *player->hand) hand.push_back(static_cast<cardDetails*>(object)->deckIndex);
    return hand;
}

// Pairs each seat in the trick with its last trick card, in order of play, so the first entry is
// the lead. A seat without a card is left out.
hearts::Trick gamescene::trickNow() const {
    hearts::Trick played;
    for (eng::Object* object : *trick) {
        const auto* player = static_cast<playerlist*>(object);
        if (const cardDetails* details = player->trickCards->last<cardDetails>()) {
            played.push_back({player->seat, details->deckIndex});
        }
    }
    return played;
}

// --- buttons, keys and dialogs ---

void gamescene::pausecallback(eng::Object*) {
    // The buttons do nothing under an open dialog, not even play their sound.
    if (bPopup) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    openDialog(ExitLayer::PAUSE_MENU);
}

void gamescene::helpcallback(eng::Object*) {
    if (bPopup) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    sceneflow::pushHelpScene(sceneflow::Help::Hearts);
}

void gamescene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // The back key asks about leaving the game instead of closing the table at once.
    if (key == eng::KeyCode::BACK && !bPopup) openDialog(ExitLayer::LEAVE_GAME);
}

// Returns false when a dialog is already open or none could be created. Showpopup uses the answer
// to decide whether to arm the ad.
bool gamescene::openDialog(int type) {
    if (bPopup) return false;
    ExitLayer* dialog = ExitLayer::create();
    if (!dialog) return false;
    dialog->getExitScreenLayer(this, type, HEARTS_GAME_CODE, zCounter);
    return showDialogZoomed(dialog, DIALOG_Z_ORDER);
}

// Listed in seat order, so the human comes first. Between hands, while `players` is empty, the
// result is empty too.
std::vector<GameTable::PlayerTotal> gamescene::playerTotals() const {
    std::vector<PlayerTotal> totals;
    for (eng::Object* object : *players) {
        const auto* player = static_cast<playerlist*>(object);
        totals.push_back({player->name, player->total});
    }
    return totals;
}

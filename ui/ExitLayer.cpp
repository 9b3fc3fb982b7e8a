/*
 * Builds the content of one modal dialog from its type and game code, and turns presses on it into
 * calls on the game table that opened it. getExitScreenLayer chooses the background, then the
 * buttons and texts; close() later hands the panel to removeDialogZoomed. The button callbacks
 * share the answered flag, so once a press has closed the dialog or left for the menu, later
 * presses do nothing. A Hearts win also starts a chain of timers: the credits count up, then the
 * stars appear, fly outwards and remove themselves.
 */
#include "ui/ExitLayer.h"

#include <cmath>
#include <string>

#include "record/gameData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/GameTable.h"
#include "ui/SceneFlow.h"

namespace {

constexpr float BACKGROUND_SCALE = 1.3f;
constexpr float PAUSE_BUTTON_SCALE = 1.5f;
constexpr float BUTTON_HALF_WIDTH = 130;        // yes, no and ok: placed by their left edge
constexpr float PAUSE_BUTTON_HALF_WIDTH = 159;  // the three pause-menu buttons
constexpr float STAR_SCALE = 2.0f;
constexpr float STAR_TURN_SECONDS = 0.4f;
constexpr float STAR_FLIGHT_SECONDS = 0.4f;
constexpr float STAR_FLIGHT_DISTANCE = 400;
constexpr float STAR_ANGLE_STEP = 18;  // degrees: twenty stars round the centre
constexpr int STAR_Z_ORDER = 1000;

// The game code matters for the offer alone. The pause menu and the lost Hearts match fall through
// to the plain popbg.png, which the Hearts hand result uses too.
const char* backgroundFor(int type, int game) {
    switch (type) {
        case ExitLayer::AUTO_COMPLETE_OFFER: return game == ExitLayer::HEARTS ? "popbg.png" : "popautocomplete.png";
        case ExitLayer::LEAVE_GAME: return "popexit.png";
        case ExitLayer::GAME_COMPLETED:
        case ExitLayer::HEARTS_WON: return "popcompleted.png";
        default: return "popbg.png";
    }
}

// Rounds down to a whole font size: with a window 960 wide the unit is 42, so 0.8 gives 33.6 and
// returns 33.
int textSize(float units) { return static_cast<int>(GraphicsBase::textUnit() * units); }

}  // namespace

stardetail1* stardetail1::create() { return eng::createAutoreleased<stardetail1>(); }

ExitLayer* ExitLayer::create() { return eng::createAutoreleased<ExitLayer>(); }

// This leaves the layer with the size of the visible screen; getExitScreenLayer gives it the
// panel's size afterwards and must run before the dialog is shown.
bool ExitLayer::init() {
    if (!initBase()) return false;
    starList = eng::Array::create();
    credits = 0;
    return true;
}

ExitLayer* ExitLayer::getExitScreenLayer(GraphicsBase* opener, int type, int game, long /*value*/) {
    // Has to come before the opener is stored, because setting up the placement resets popupParent
    // to null.
    initBase(WIDTH, HEIGHT);
    popupParent = opener;
    popupType = type;

    if (eng::Sprite* background = addGraphics(0, 0, backgroundFor(type, game))) background->setScale(BACKGROUND_SCALE);

    // Type 2 has two meanings: from Hearts it is the result of a hand with a single ok button,
    // from another game it is a yes/no question.
    const bool heartsDialog = type == HEARTS_WON || type == HEARTS_LOST || (type == AUTO_COMPLETE_OFFER && game == HEARTS);
    if (heartsDialog) {
        if (type == AUTO_COMPLETE_OFFER) {
            addHandResult(game);
        } else {
            addYesNo(game);
            if (type == HEARTS_WON) addWinCredits();
            else addLostText();
        }
    } else if (type == PAUSE_MENU) {
        addPauseMenu();
    } else {
        addYesNo(game);
    }
    gameCode = game;
    return this;
}

std::vector<std::string> ExitLayer::pictureNames(const GameTable::DialogAnswers& answers) {
    // The pause menu and the leave question every table has; the others by its answers.
    std::vector<std::string> names{backgroundFor(PAUSE_MENU, KLONDIKE), backgroundFor(LEAVE_GAME, KLONDIKE),
                                   "restartnewgame.png", "gotomenu.png", "cancelbutton.png", "yes.png", "no.png"};
    // Hearts' own type 2 picture needs no entry of its own: it is popbg.png, already listed for
    // the pause menu.
    if (answers.offer) names.emplace_back(backgroundFor(AUTO_COMPLETE_OFFER, KLONDIKE));
    if (answers.newDeal || answers.newMatch) names.emplace_back(backgroundFor(GAME_COMPLETED, KLONDIKE));
    if (answers.newMatch) names.emplace_back("star.png");
    return names;
}

void ExitLayer::addHandResult(int game) {
    const int nameSize = textSize(0.8f), lineSize = textSize(0.6f);
    int seat = 0;
    if (const GameTable* table = openerTable()) {
        for (const GameTable::PlayerTotal& player : table->playerTotals()) {
            // Columns are 200 apart and centred on x, so four players stand at 50, 250, 450 and
            // 650.
            const float x = 50.0f + 200.0f * static_cast<float>(seat++);
            addLabel(x, 80, player.name.c_str(), fontName, nameSize);
            addLabel(x, 170, std::to_string(player.score).c_str(), fontName, nameSize);
        }
    }
    const float centre = WIDTH / 2;
    addLabel(centre, HEIGHT - 290, "Game ends when a player's score >= 40", fontName, lineSize);
    addLabel(centre, HEIGHT - 220, "Player with minimum score wins game", fontName, lineSize);
    addLabel(centre, HEIGHT - 150, "Winner gets 2000 bonus points", fontName, lineSize);
    // Ok takes the same path as yes: it is named "yes" and calls yesCallback, which accepts the
    // offer.
    if (eng::MenuItemImage* ok = addButton(centre - BUTTON_HALF_WIDTH, HEIGHT - 120, "ok.png", "ok.png", "ok.png",
                                           [this](eng::Object* sender) { yesCallback(sender); })) {
        ok->setName("yes");
        ok->setTag(game);
    }
}

void ExitLayer::addYesNo(int game) {
    // WIDTH / 4 is integer division: 723 / 4 is 180, so the left edge is at 50; the no button
    // below gets 542 - 130 = 412.
    if (eng::MenuItemImage* yes = addButton(WIDTH / 4 - BUTTON_HALF_WIDTH, HEIGHT - 120, "yes.png", "yes.png",
                                            "yes.png", [this](eng::Object* sender) { yesCallback(sender); })) {
        yes->setName("yes");
        yes->setTag(game);
    }
    if (eng::MenuItemImage* no = addButton(3 * WIDTH / 4 - BUTTON_HALF_WIDTH, HEIGHT - 120, "no.png", "no.png",
                                           "no.png", [this](eng::Object* sender) { noCallback(sender); })) {
        no->setName("no");
    }
}

void ExitLayer::addPauseMenu() {
    const float x = WIDTH / 2 - PAUSE_BUTTON_HALF_WIDTH;
    const struct {
        float y;
        const char* picture;
        const char* name;
        ButtonCallback callback;
    } buttons[] = {
        {100, "restartnewgame.png", "restart", [this](eng::Object* sender) { restartNewGameCallback(sender); }},
        {230, "gotomenu.png", "menu", [this](eng::Object* sender) { quiteScreenCallback(sender); }},
        {360, "cancelbutton.png", "cancel", [this](eng::Object* sender) { noCallback(sender); }},
    };
    for (const auto& button : buttons) {
        eng::MenuItemImage* item = addButton(x, button.y, button.picture, button.picture, button.picture, button.callback);
        if (!item) continue;
        // The item was placed by its unscaled size with its anchor in the middle, so this enlarges
        // it evenly around its centre and the three stay in line.
        item->setScale(PAUSE_BUTTON_SCALE);
        item->setName(button.name);
    }
}

void ExitLayer::addWinCredits() {
    creditsTitle = addBMLabel(WIDTH / 2, HEIGHT / 2 - 150, "Win Credits", textSize(2.5f));
    creditsLabel = addBMLabel(WIDTH / 2, HEIGHT / 2, "0", textSize(2.7f));
    // The key lets countUpCredits stop this timer itself once the total is reached.
    schedule([this](float dt) { countUpCredits(dt); }, 0, COUNT_UP_KEY);
}

void ExitLayer::addLostText() {
    const int size = textSize(0.8f);
    addLabel(WIDTH / 2, HEIGHT / 2 - 100, "You could not Win the Game, ", fontName, size);
    addLabel(WIDTH / 2, HEIGHT / 2 + 30, "Try again ?", fontName, size);
}

// --- the Hearts win: credits count-up, then the star burst ---

void ExitLayer::countUpCredits(float) {
    // At 25 a call, 2000 is reached on the 80th call. The count is for display: nothing here
    // writes it to gameData.
    credits += CREDITS_PER_FRAME;
    if (creditsLabel) creditsLabel->setString(std::to_string(credits));
    // An exact comparison, so WIN_CREDITS must stay a multiple of CREDITS_PER_FRAME; otherwise the
    // count would step over it and neither stop nor start the stars.
    if (credits != WIN_CREDITS) return;
    unschedule(COUNT_UP_KEY);
    startStarBurst();
}

void ExitLayer::startStarBurst() {
    for (int k = 0; k < STAR_COUNT; ++k) {
        eng::Sprite* picture = addGraphics(WIDTH / 2, HEIGHT / 2, "star.png");
        // A picture that could not be made gets no list entry, so flyStars can use each entry's
        // sprite without a null check.
        if (!picture) continue;
        picture->setScale(STAR_SCALE);
        eng::RotateBy* turn = eng::RotateBy::create(STAR_TURN_SECONDS, 360);
        // One full turn forwards, then one back, repeated while the star flies; the flight is a
        // separate action and runs alongside.
        picture->runAction(eng::RepeatForever::create(eng::Sequence::create(turn, turn->reverse())));
        stardetail1* star = stardetail1::create();
        star->sprite = picture;
        starList->addObject(star);
    }
    scheduleOnce([this](float dt) { flyStars(dt); }, 0, STAR_FLIGHT_KEY);
}

void ExitLayer::flyStars(float) {
    // Goes by the length of the list, not STAR_COUNT, since stars may have been skipped.
    for (std::size_t k = 0; k < starList->count(); ++k) {
        eng::Sprite* picture = starList->at<stardetail1>(k)->sprite;
        // The index fixes the direction: star 5 gets 90 degrees and moves by about (0, 400), and
        // twenty steps of 18 close the circle.
        const float radians = STAR_ANGLE_STEP * static_cast<float>(k) * static_cast<float>(M_PI) / 180.0f;
        const eng::Vec2 away(STAR_FLIGHT_DISTANCE * std::cos(radians), STAR_FLIGHT_DISTANCE * std::sin(radians));
        // The panel's own items are numbered upwards from zero, so this lifts the stars above
        // them.
        picture->setLocalZOrder(STAR_Z_ORDER);
        picture->runAction(eng::Sequence::create(eng::MoveBy::create(STAR_FLIGHT_SECONDS, away),
                                                 eng::CallFuncN::create([this](eng::Node* n) { starArrived(n); })));
    }
}

// Runs once for each star that lands. The first hides the two labels and the others repeat that
// without effect; the labels stay children of the dialog, so the pointers to them remain usable.
void ExitLayer::starArrived(eng::Node* star) {
    star->removeFromParent();  // the star list still holds the picture
    if (creditsLabel) creditsLabel->setVisible(false);
    if (creditsTitle) creditsTitle->setVisible(false);
}

// --- buttons ---

GameTable* ExitLayer::openerTable() const {
    // GameTable is a separate interface that the opener may also implement, hence the run-time
    // cast. A null opener gives null as well.
    auto* table = dynamic_cast<GameTable*>(popupParent);
    if (!table) eng::log("ExitLayer", "the dialog's opener is not a game table");
    return table;
}

void ExitLayer::close() {
    // Set before the zoom starts, because the dialog stays on screen, with its buttons, until the
    // zoom has ended.
    answered = true;
    removeDialogZoomed(this);
}

void ExitLayer::leaveForMenu() {
    // On success there is no zoom; the flag alone keeps a further press from asking for the menu
    // again.
    if (sceneflow::goToMainMenu()) {
        answered = true;
        return;
    }
    close();  // nowhere to go: the table stays usable
}

void ExitLayer::yesCallback(eng::Object*) {
    if (answered) return;
    if (popupParent) popupParent->bPopup = false;
    if (popupType == LEAVE_GAME) {
        leaveForMenu();
        return;
    }
    // Leaving was handled above because it needs no game table; the remaining answers do, and
    // without one the dialog stays open.
    GameTable* table = openerTable();
    if (!table) return;
    const GameTable::DialogAnswers answers = table->dialogAnswers();
    switch (popupType) {
        case AUTO_COMPLETE_OFFER:
            if (!answers.offer) return;  // no such dialog: it stays open
            table->acceptOfferFromDialog();
            break;
        case GAME_COMPLETED:
            if (!answers.newDeal) return;
            table->newDealFromDialog();
            break;
        case HEARTS_WON:
        case HEARTS_LOST: {
            if (!answers.newMatch) return;
            gameData* data = gameData::getData();
            // Charged only after newMatch was confirmed, so a table without that step costs the
            // player nothing: a score of 1000 becomes 900.
            data->score -= GAME_OVER_CHARGE;
            {
                eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
                // The inner block ends the batch before newMatchFromDialog runs, which keeps the
                // table's own writes out of it.
                eng::KeyValueStore::Batch together(store);  // the charge and its game count, or neither
                store->setDoubleForKey("games", data->games);
                store->setIntegerForKey("score", data->score);
            }
            table->newMatchFromDialog();
            break;
        }
        default:
            return;  // no such dialog: it stays open
    }
    close();
}

// Closes without telling the table anything, so the game goes on as it was. The pause menu's
// cancel button uses it too.
void ExitLayer::noCallback(eng::Object*) {
    if (answered) return;
    close();
}

void ExitLayer::restartNewGameCallback(eng::Object*) {
    if (answered) return;
    // Does not ask dialogAnswers first, and unlike yesCallback it closes the dialog even when the
    // opener is not a table.
    if (GameTable* table = openerTable()) table->newDealFromDialog();
    close();
}

void ExitLayer::quiteScreenCallback(eng::Object*) {
    if (answered) return;
    // The same way out as answering yes to the leave question.
    leaveForMenu();
}

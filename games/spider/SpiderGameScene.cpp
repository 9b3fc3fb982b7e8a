/*
 * Builds the Spider table, deals it, and answers the buttons, keys and dialogs around the play.
 * The deck, labels, buttons and empty columns are made once in init(); after that init() and
 * restartGame() take the same path: shuffle, deal, link the arrays as piles, report the new deal
 * to the solver. The arrays in tableau, stockGroups and completedPiles hold the card records,
 * while piles only knows which role each array has, so replacing an array means linking again. The
 * deck functions pass straight on to cardTable with Spider's own sizes and counts.
 */
#include "games/spider/SpiderGameScene.h"

#include "cards/table/HeadUpDisplay.h"
#include "cards/table/TableTouches.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "games/spider/SpiderLayout.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"
#include "ui/ExitLayer.h"

using namespace spider::layout;

namespace {

std::string formatted(const char* format, int value) { return HeadUpDisplay::format(format, value); }

// With x = 60 and a step of 122, column 0 starts at 60 and column 9 at 60 + 9 * 122 = 1158.
float columnX(int x, int k) { return static_cast<float>(x) + COLUMN_STEP * static_cast<float>(k); }

}  // namespace

eng::Scene* SpiderGameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (SpiderGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

SpiderGameScene* SpiderGameScene::create() { return eng::createAutoreleased<SpiderGameScene>(); }

bool SpiderGameScene::init() {
    if (!initBase()) return false;
    busy = false;
    moves = score = points = movePoints = 0;
    // The three arrays must exist before layOutTable(), which puts the column arrays into tableau,
    // and before Darwcards(), which fills them.
    tableau = eng::Array::create();
    completedPiles = eng::Array::create();
    stockGroups = eng::Array::create();

    initDeck();
    layOutTable();
    suffelCards();
    Darwcards(static_cast<int>(COLUMN_X), static_cast<int>(COLUMN_Y));
    cardTable.topZ = static_cast<int64_t>(getChildrenCount()) + 1;
    attachSolver();
    // The solver hears of the deal only after Darwcards() has linked the piles, because snapshot()
    // reads the table through them.
    solverPlay.newDeal();

    // Touches are connected last, so none can arrive while columns or piles are still missing.
    listenToTouches(*this);
    return true;
}

void SpiderGameScene::layOutTable() {
    addGraphics(0, 0, "landscapebg.jpg");
    if (eng::Sprite* bar = addGraphics(40, 0, "scorebordbg.png")) bar->setScaleY(SCORE_BAR_STRETCH);
    const std::vector<eng::Label*> labels =
        HeadUpDisplay().build(*this,
                              {{"timepoint.png", 50, 5, 210, 25, "Time: %d", "Time: 00:00"},
                               {"movescore.png", 390, 5, 500, 25, "Moves: %d", "Moves: 0"},
                               {"movescore.png", 630, 5, 740, 25, "Score: %d", "Score: 0"},
                               {"timepoint.png", 880, 5, 1030, 25, "Points: %d", "Points: 0"}},
                              static_cast<int>(HUD_TEXT_SIZE));
    // The indexes follow the order of the rows passed to build(), so moving a row there means
    // changing these four lines.
    timeLabel = labels[0];
    movesLabel = labels[1];
    scoreLabel = labels[2];
    pointsLabel = labels[3];

    const struct {
        float x, y;
        const char* picture;
        const char* name;
        ButtonCallback callback;
    } buttons[] = {
        {PAUSE_X, PAUSE_Y, "pausegame.png", "pause", [this](eng::Object* sender) { Refreshcallback(sender); }},
        {UNDO_X, UNDO_Y, "undo.png", "undo", [this](eng::Object* sender) { undocallback(sender); }},
    };
    for (const auto& button : buttons) {
        eng::MenuItemImage* item =
            addButton(button.x, button.y, button.picture, button.picture, button.picture, button.callback);
        if (!item) continue;
        item->setScale(BUTTON_SCALE);
        item->setName(button.name);
    }

    // Columns are added from left to right, so a column's index in tableau is also its number;
    // Darwcards() and the column links rely on that.
    for (int k = 0; k < COLUMN_COUNT; ++k) addCardSpace1(tableau, columnX(static_cast<int>(COLUMN_X), k), COLUMN_Y);
}

// The deal uses up the whole deck: 4 columns of 6 and 6 of 5 make 54 cards, and 5 stock groups of
// 10 make the other 50. The column arrays must already stand in tableau, while the stock groups
// are created here.
void SpiderGameScene::Darwcards(int x, int y) {
    for (int k = 0; k < COLUMN_COUNT; ++k) {
        eng::Array* column = tableau->at<eng::Array>(static_cast<std::size_t>(k));
        const int cards = k < LONG_COLUMNS ? LONG_COLUMN_CARDS : SHORT_COLUMN_CARDS;
        for (int n = 0; n < cards; ++n) {
            addCardGraphics(column, columnX(x, k), static_cast<float>(y) + DEAL_FAN * static_cast<float>(n));
        }
        // Only the card dealt last, which lies on top, gets its face; the ones under it stay face
        // down until a move uncovers them.
        setCardImage(column->last<cardDetails>());
    }
    for (int k = 0; k < STOCK_GROUPS; ++k) {
        eng::Array* group = eng::Array::create();
        for (int n = 0; n < STOCK_GROUP_CARDS; ++n) {
            // Each group lies 30 points left of the one before, so group 0 is at 1020 and group 4
            // at 900.
            addCardGraphics(group, STOCK_X + STOCK_STEP * static_cast<float>(k), STOCK_Y);
        }
        stockGroups->addObject(group);
    }
    // Linking waits until the stock groups are in stockGroups, since linkPiles() walks that array.
    linkPiles();
}

// The columns, then the stock groups as they were dealt; completed runs are
// linked as they leave.
void SpiderGameScene::linkPiles() {
    // A restart throws the old stock arrays away but keeps the column arrays, so the old links are
    // dropped before both kinds are linked afresh.
    piles.clear();
    piles.linkGroup(tableau, model::PileRole::Column);
    for (std::size_t k = 0; k < stockGroups->count(); ++k) {
        piles.linkWithoutBase(stockGroups->at<eng::Array>(k), {model::PileRole::StockGroup, static_cast<int>(k)});
    }
}

void SpiderGameScene::onEnterTransitionDidFinish() {
    GraphicsBase::onEnterTransitionDidFinish();
    javaInvoke::logFirebaseEvent("type", "Spider");
}

// The piles, lists and records go with the members, before the base class
// purges the textures that only this table used.
SpiderGameScene::~SpiderGameScene() = default;

// --- restart ---

void SpiderGameScene::restartGame() {
    // Starts over on the same scene. Whatever could still act on the old cards is stopped first,
    // then the piles are emptied, and only then is the deck shuffled and dealt again. The deck
    // itself, the columns and the labels are kept from init().
    StopTimer();
    solverPlay.cancel();
    // A run being carried off, a stock deal or a completed dialog waiting for
    // its turn must not go on into the new deal.
    unschedule(RUN_STEP_KEY);
    unschedule(COMPLETED_DIALOG_KEY);
    // Undo records refer to cards of the old deal; if they stayed, the undo button could apply
    // them to the new one.
    emptyundoList();
    emptymoveStack();

    // points is left alone, because it adds up the games won in this scene across deals.
    moves = score = 0;
    clock.reset();
    scoreLabel->setString(formatted("Score: %d", 0));
    movesLabel->setString(formatted("Moves: %d", 0));
    timeLabel->setString("Time: 0:0");

    removeStockAndRuns();
    // The column arrays stay in tableau, as only layOutTable() adds them and it does not run
    // again.
    for (eng::Object* pile : *tableau) EmptyList(static_cast<eng::Array*>(pile));
    // Cards in flight left the table with their pictures.
    flights.reset();
    // The callbacks that would have ended a stock deal or a run removal may just have been
    // cancelled, so the flag is cleared here; left set, it would keep the new table from taking
    // touches.
    busy = false;
    drag.touchActive = false;
    dealLeft = dealColumn = 0;
    clearedCount = 0;
    clearingColumn.reset();

    suffelCards();
    Darwcards(static_cast<int>(COLUMN_X), static_cast<int>(COLUMN_Y));
    // The count is added to the old value, not set as in init(), so the top z never falls back on
    // a restart.
    cardTable.topZ += static_cast<int64_t>(getChildrenCount()) + 1;
    solverPlay.newDeal();
    scheduleOnce([this](float dt) { showAdNotification(dt); }, AD_DELAY, AD_KEY);
}

// Stock groups and completed runs have no base record: every card goes, top first.
void SpiderGameScene::removeStockAndRuns() {
    for (eng::Array* group : {stockGroups.get(), completedPiles.get()}) {
        for (eng::Object* object : *group) {
            auto* pile = static_cast<eng::Array*>(object);
            while (!pile->empty()) {
                // The picture is taken off the scene while the record is still in the pile, since
                // the record is the way to reach it.
                if (cardDetails* top = pile->last<cardDetails>(); top->sprite) top->sprite->removeFromParent();
                pile->removeLastObject();
            }
        }
        // Darwcards() appends five groups. If the emptied ones stayed, a restart would leave ten
        // and the new groups would be numbered from 5.
        group->removeAllObjects();
    }
}

void SpiderGameScene::showAdNotification(float) { javaInvoke::showAd(1); }

// --- buttons, keys and dialogs ---

void SpiderGameScene::Refreshcallback(eng::Object*) {
    // Checked before the sound, so a press behind an open dialog stays silent.
    if (bPopup) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    Showpopup(4);
}

void SpiderGameScene::undocallback(eng::Object*) {
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    undoOperation(cardTable.undoList);
}

void SpiderGameScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // BACK needs no check of its own, since Showpopup() does nothing while a dialog is open. A
    // hint is also refused during a stock deal or run removal, when the table is between two
    // positions.
    if (key == eng::KeyCode::BACK) Showpopup(3);
    else if (key == eng::KeyCode::H && !bPopup && !busy) solverPlay.hint();
    else if (key == eng::KeyCode::W) solverPlay.toggleWinnableOnly();
}

void SpiderGameScene::Showpopup(int code) {
    if (bPopup) return;
    ExitLayer* dialog = ExitLayer::create();
    if (!dialog) return;
    dialog->getExitScreenLayer(this, code, SPIDER_GAME_CODE, 0);
    // Three times topZ puts the dialog well above the cards; topZ itself moves on only when the
    // dialog was really shown.
    if (showDialogZoomed(dialog, static_cast<int>(cardTable.topZ * 3))) ++cardTable.topZ;
}

// --- timer ---

// The clock has counted one more second.
void SpiderGameScene::startTimer(float) { timeLabel->setString(GameClock::text(clock.elapsed)); }

void SpiderGameScene::StopTimer() { clock.stop(*this); }

void SpiderGameScene::showCountLabels() {
    scoreLabel->setString(formatted("Score: %d", score));
    movesLabel->setString(formatted("Moves: %d", moves));
    pointsLabel->setString(formatted("Points: %d", points));
}

// --- move stack and undo list ---

void SpiderGameScene::emptymoveStack() { cardTable.emptymoveStack(); }

void SpiderGameScene::emptyundoList() {
    cardTable.emptyundoList();
    // Goes together with the list: a card remembered without its undo record could be turned down
    // by an undo that has nothing to do with it.
    turnedUpByLastMove.reset();
}

// --- deck ---

void SpiderGameScene::initDeck() {
    // Eight runs of thirteen cards give the 104 cards of the two decks.
    cardTable.initOneSuitDeck(cards::klondikeSuits, DECK_RUNS);
    // The chosen back is read when the deck is built; restartGame() does not read it again.
    cardTable.setBackPicture(cards::cardBackName(gameData::getData()->selectedcard));
}

void SpiderGameScene::suffelCards() {
    cardTable.shuffleFirstPass();
    suffleCards1();
}

void SpiderGameScene::suffleCards1() { cardTable.suffleCards1(SHUFFLE_SECOND_PASS, SHUFFLE_MODULUS); }

cardDetails* SpiderGameScene::addCardGraphics(eng::Array* pile, float x, float y) {
    return cardTable.addCardGraphics(*this, pile, x, y, CARD_SCALE, false);
}

void SpiderGameScene::addCardSpace(eng::Array* pile, float x, float y, const char* imageName) {
    cardTable.addCardSpace(*this, pile, x, y, imageName, BASE_SCALE);
}

eng::Array* SpiderGameScene::addCardSpace1(eng::Array* group, float x, float y) {
    return cardTable.addCardSpace1(*this, group, x, y, BASE_SCALE);
}

void SpiderGameScene::setCardImage(cardDetails* details) { cardTable.setCardImage(details); }

void SpiderGameScene::setBackImage(cardDetails* details) { cardTable.setBackImage(details); }

void SpiderGameScene::setUndoData(eng::Array* stack) {
    cardTable.setUndoData(stack);
    // A new pick-up replaces the previous record, so the card turned up by the move before it can
    // no longer be turned down.
    turnedUpByLastMove.reset();
}

void SpiderGameScene::EmptyList(eng::Array* pile) { CardTable::EmptyList(pile); }

// --- what a pile is ---

bool SpiderGameScene::isColumn(const eng::Array* pile) const { return piles.is(pile, model::PileRole::Column); }

bool SpiderGameScene::isStockGroup(const eng::Array* pile) const {
    return piles.is(pile, model::PileRole::StockGroup);
}

int SpiderGameScene::valueOf(const cardDetails* details) const {
    // Null, a column's base record and an index without a card all give 0, so callers can ask
    // about any record without checking it first.
    const card* c = details && !details->isBase() ? cardTable.cardAt(details->deckIndex) : nullptr;
    return c ? c->value : 0;
}

int SpiderGameScene::runsCarriedOff() const {
    const int runs = static_cast<int>(completedPiles->count());
    // The run now leaving already has its array in completedPiles, so it is taken off the count:
    // with three arrays and clearingColumn set, the answer is 2.
    return clearingColumn ? runs - 1 : runs;
}

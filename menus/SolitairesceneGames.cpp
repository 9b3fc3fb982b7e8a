// The main menu's game cells: the table, the game choice and paging with the arrows.
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuGames.h"
#include "menus/Solitairescene.h"

namespace {

// Four and a half cells of 220 points fit in the view (990 / 220 = 4.5), so a half cell shows at
// an edge whenever the table rests on a cell boundary.
constexpr float TABLE_WIDTH = 990;
constexpr float TABLE_X = 130, TABLE_Y = 75;  // engine coordinates
constexpr float CHECK_MARK_SCALE = 0.65f;
constexpr int CHECK_MARK_Z = 5;
constexpr const char* START_GAME_KEY = "gotoMenuScene";

}  // namespace

// The range test comes first because it guards the array read; it also rejects -1, the value of
// selectedGame before any choice. A null start function marks a game that has a cell but cannot be
// opened.
bool Solitairescene::isGameAvailable(int index) {
    return index >= 0 && index < gameCount && menuGames[index].start != nullptr;
}

void Solitairescene::addGameTable() {
    // The cell size is set before the table is created, since the view height is taken from
    // cellHeight and the data source methods answer from both fields.
    cellWidth = 220;
    cellHeight = 250;
    gameTable = eng::TableView::create(this, eng::Size(TABLE_WIDTH, static_cast<float>(cellHeight)));
    gameTable->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    gameTable->setPosition(TABLE_X, TABLE_Y);
    gameTable->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    gameTable->setDelegate(this);
    addByRule(gameTable, nullptr);
    gameTable->reloadData();
    bScrolling = false;
    bGamePicked = false;
}

long Solitairescene::numberOfCellsInTableView(eng::TableView*) { return gameCount; }

eng::Size Solitairescene::cellSizeForTable(eng::TableView*) {
    return {static_cast<float>(cellWidth), static_cast<float>(cellHeight)};
}

eng::TableViewCell* Solitairescene::tableCellAtIndex(eng::TableView*, long idx) {
    if (idx < 0 || idx >= gameCount) return nullptr;
    eng::TableViewCell* cell = eng::TableViewCell::create();
    GraphicsBase* panel = GraphicsBase::create();
    // A failed panel still gives a valid, empty cell, so the index keeps its place in the row;
    // null is returned only for an index outside the table.
    if (!panel || !panel->initBase(static_cast<float>(cellWidth), static_cast<float>(cellHeight))) return cell;
    panel->addGraphics(0, 0, menuGames[idx].cellPicture);
    cell->addChild(panel, 1);
    return cell;
}

void Solitairescene::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (bGamePicked) return;
    const int index = static_cast<int>(cell->getIdx());
    if (!isGameAvailable(index)) return;
    selectedGame = index;
    // Locks the table for the delay before the start, so a second touch cannot change selectedGame
    // or schedule another start. It is set after the availability test, so touching a cell without
    // a game locks nothing.
    bGamePicked = true;
    buttonPressed();
    if (eng::Sprite* check = eng::Sprite::create("ticketcheck.png")) {
        check->setScale(CHECK_MARK_SCALE);
        check->setAnchorPoint(eng::Vec2(0, 0));
        check->setPosition(0, 20);
        cell->addChild(check, CHECK_MARK_Z);
    }
    scheduleOnce([this](float dt) { gotoMenuScene(dt); }, gameStartDelay, START_GAME_KEY);
}

void Solitairescene::gotoMenuScene(float) {
    if (!isGameAvailable(selectedGame)) return;
    eng::Scene* game = menuGames[selectedGame].start();
    // A scene without children counts as a failed start, just like null.
    if (!game || game->getChildrenCount() == 0) {
        bGamePicked = false;  // the table could not be made: the menu stays usable
        return;
    }
    // Done only once the new scene is known to be good, so a menu that stays on screen goes on
    // receiving its rank.
    stopObservingRank();
    eng::Director::getInstance()->replaceScene(eng::TransitionSlideInR::create(gameSlideSeconds, game));
}

// --- paging ---

void Solitairescene::leftCallback(eng::Object*) {
    const float x = gameTable->getContentOffset().x;
    // Offsets run from 0 at the first cell downwards, so 0 or more means there is nothing further
    // left. A press during a running scroll is ignored.
    if (x >= 0 || bScrolling) return;
    buttonPressed();
    bScrolling = true;
    const float cell = static_cast<float>(cellWidth);
    // Truncation drops the fraction towards zero, so the target is a whole number of cells: from
    // -440, -220 / 220 = -1 gives -220; from -100, 120 / 220 gives 0. It is stored before the
    // scroll starts because scrollViewDidScroll compares against it.
    targetOffset = cell * std::trunc((x + cell) / cell);
    gameTable->setContentOffsetInDuration(eng::Vec2(targetOffset, 0), pageScrollSeconds);
}

void Solitairescene::rightCallback(eng::Object*) {
    const float x = gameTable->getContentOffset().x;
    if (x <= lastPageOffset || bScrolling) return;
    buttonPressed();
    bScrolling = true;
    const float cell = static_cast<float>(cellWidth);
    // From 0 the target is -220, and from a dragged offset of -100, -320 / 220 truncates to -1,
    // also giving -220. Three presses from 0 reach lastPageOffset.
    targetOffset = cell * std::trunc((x - cell) / cell);
    gameTable->setContentOffsetInDuration(eng::Vec2(targetOffset, 0), pageScrollSeconds);
}

void Solitairescene::scrollViewDidScroll(eng::ScrollView* view) {
    // Releases the arrows when the offset equals the target exactly. The targets are whole
    // multiples of the cell width, which a float holds without rounding.
    if (view == gameTable && view->getContentOffset().x == targetOffset) bScrolling = false;
}

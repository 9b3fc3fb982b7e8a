/*
 * Builds a screen that offers other titles as pages of icons and opens a title's store page
 * through the host. Creation loads the catalogue into gameList, shuffles it and makes a horizontal
 * paging table with this layer as data source and delegate. The table gets its page count, page
 * size and cells from here, and each icon's tag is its index in gameList, by which a tap finds its
 * title. The static bExitAd is read when the screen is built and again when it is closed, so it
 * must not change in between.
 */
#include "menus/GamesLayer.h"

#include <algorithm>

#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "host/javaInvoke.h"
#include "menus/GameCatalogue.h"

namespace {

constexpr float BUTTON_SCALE = 1.3f;
constexpr float ICON_SCALE = 1.6f;
constexpr float TABLE_X = 30, TABLE_Y = 90;  // engine coordinates
constexpr float TILE_WIDTH = 158;             // games/gamebase.png
constexpr float TILE_NAME_WIDTH = 134;        // the name plate inside the tile

int textSize(float units) { return static_cast<int>(units * GraphicsBase::textUnit()); }

eng::Label* whiteLabel(eng::Label* label) {
    if (!label) return nullptr;
    label->setColor(eng::Color3B::WHITE);
    label->setTextColor(eng::Color4B{255, 255, 255, 255});
    return label;
}

}  // namespace

gameItem* gameItem::create(const std::string& title, const std::string& packageId, const std::string& icon) {
    return eng::createAutoreleased<gameItem>(title, packageId, icon);
}

bool gameItem::init(const std::string& itemTitle, const std::string& itemPackageId, const std::string& itemIcon) {
    title = itemTitle;
    packageId = itemPackageId;
    icon = itemIcon;
    return true;
}

eng::Scene* GamesLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller gets an empty scene, not null.
    if (GamesLayer* layer = create(2, 4)) scene->addChild(layer);
    return scene;
}

GamesLayer* GamesLayer::create(int rows, int columns) { return eng::createAutoreleased<GamesLayer>(rows, columns); }

bool GamesLayer::init(int rows, int columns) {
    // The page layout is set first, because getPopupLayer divides by it and the table callbacks
    // multiply with it.
    pageRows = rows;
    pageColumns = columns;
    if (!initBase()) return false;
    getPopupLayer();
    return true;
}

GamesLayer::~GamesLayer() {
    // Detached here so that a table outliving this layer cannot call into it.
    if (gamesTable) {
        gamesTable->setDelegate(nullptr);
        gamesTable->setDataSource(nullptr);
    }
}

void GamesLayer::shuffleGames() {
    const std::size_t n = gameList->count();
    // The draw is taken modulo n - 1: with fewer than two titles there is nothing to shuffle.
    if (n < 2) return;
    // These references keep every title alive while gameList is emptied and refilled in the new
    // order.
    std::vector<eng::RefPtr<eng::Object>> games(gameList->begin(), gameList->end());
    for (std::size_t i = n; i-- > 0;) std::swap(games[i], games[eng::arc4random() % (n - 1)]);
    gameList->removeAllObjects();
    for (const auto& game : games) gameList->addObject(game);
}

void GamesLayer::getPopupLayer() {
    gameList = eng::Array::create();
    // Binding the loop to the member `games` keeps the temporary catalogue alive until the loop
    // ends.
    for (const CatalogueEntry& entry : loadGameCatalogue().games)
        gameList->addObject(gameItem::create(entry.title, entry.packageId, entry.icon));
    shuffleGames();

    const float W = static_cast<float>(screenWidth);
    addGraphics(0, 0, "landscapebg.jpg");
    if (bExitAd) {
        whiteLabel(addLabel(W / 2, 50, "Exit Game", fontName, textSize(0.8f)));
        whiteLabel(addLabel(W / 2, 150, "More games from same developer, tap icon to download", fontName,
                            textSize(0.5f)));
    } else {
        whiteLabel(addLabel(W / 2, 40, "More Games from same Developer", fontName, textSize(0.75f)));
        whiteLabel(addLabel(W / 2, 110, "Tap icon to download game", fontName, textSize(0.6f)));
    }
    const char* closePicture = bExitAd ? "leaderboard/btexit.png" : "leaderboard/btclose.png";
    if (eng::MenuItemImage* close = addButton(W - 177, 15, closePicture, closePicture, closePicture,
                                              [this](eng::Object* sender) { menuCloseCallback(sender); }))
        close->setScale(BUTTON_SCALE);
    if (bExitAd) {
        if (eng::MenuItemImage* cancel =
                addButton(27, 15, "leaderboard/btcancel.png", "leaderboard/btcancel.png", "leaderboard/btcancel.png",
                          [this](eng::Object* sender) { menuCancelCallback(sender); }))
            cancel->setScale(BUTTON_SCALE);
    }

    pageWidth = 1220;
    pageHeight = 480;
    // Two rows and four columns give 480 / 2 = 240 and 1220 / 4 = 305. A count of zero gives 0
    // instead of a division by zero.
    rowHeight = pageRows != 0 ? pageHeight / pageRows : 0;
    columnWidth = pageColumns != 0 ? pageWidth / pageColumns : 0;
    // gameList and the measures above must be ready by now, since the table's questions are
    // answered from them.
    gamesTable = eng::TableView::create(this, eng::Size(static_cast<float>(pageWidth), static_cast<float>(pageHeight)));
    gamesTable->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    gamesTable->setPagingEnabled(true);  // a drag settles on a whole page of icons
    gamesTable->setPosition(TABLE_X, TABLE_Y);
    gamesTable->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    gamesTable->setDelegate(this);
    addByRule(gamesTable, nullptr);
    gamesTable->reloadData();
}

long GamesLayer::numberOfCellsInTableView(eng::TableView*) {
    const long perPage = static_cast<long>(pageRows) * pageColumns;
    const long count = static_cast<long>(gameList ? gameList->count() : 0);
    // Whole pages plus the part-filled last one; a full last page has no empty page after it.
    if (perPage <= 0) return 1;
    // With 8 to a page, 9 titles give (9 + 7) / 8 = 2 pages and 8 titles give 15 / 8 = 1. No
    // titles still give one page, which addPage leaves blank.
    return std::max(1L, (count + perPage - 1) / perPage);
}

eng::Size GamesLayer::cellSizeForTable(eng::TableView*) {
    return {static_cast<float>(pageWidth), static_cast<float>(pageHeight)};
}

eng::TableViewCell* GamesLayer::tableCellAtIndex(eng::TableView*, long idx) {
    eng::TableViewCell* cell = eng::TableViewCell::create();
    addPage(cell, idx);
    return cell;
}

void GamesLayer::addPage(eng::TableViewCell* cell, long page) {
    GraphicsBase* panel = GraphicsBase::create();
    if (!panel || !panel->initBase(static_cast<float>(pageWidth), static_cast<float>(pageHeight))) return;
    cell->addChild(panel, 1);
    const long count = static_cast<long>(gameList->count());
    const long perPage = static_cast<long>(pageRows) * pageColumns;
    for (int r = 0; r < pageRows; ++r) {
        for (int c = 0; c < pageColumns; ++c) {
            // On a 2 by 4 page, page 1, row 1, column 2 is index 8 * 1 + 4 * 1 + 2 = 14.
            const long index = perPage * page + static_cast<long>(pageColumns) * r + c;
            // Indexes rise from left to right and then downwards, so the first one past the end
            // finishes the page.
            if (index >= count) return;
            const auto* game = gameList->at<gameItem>(static_cast<std::size_t>(index));
            // The middle of the column: column 2 gives 2 * 305 + 152 = 762, the half being cut to
            // a whole number, and its tile starts at 762 - 79 = 683.
            const float g = static_cast<float>(c * columnWidth + columnWidth / 2);
            const float top = static_cast<float>(rowHeight * r);
            panel->addGraphics(g - TILE_WIDTH / 2, top, "games/gamebase.png");
            if (eng::MenuItemImage* icon =
                    panel->addButton(g - 36, top + 22, game->icon.c_str(), game->icon.c_str(), game->icon.c_str(),
                                     [this](eng::Object* sender) { gameClicked(sender); })) {
                icon->setScale(ICON_SCALE);
                // The tag refers to the shuffled order, so gameList must not be reordered once
                // pages are built.
                icon->setTag(static_cast<int>(index));
            }
            // A long name ("Backgammon") is drawn smaller rather than past its tile.
            if (eng::Label* name = whiteLabel(panel->addLabel(g, top + 175, game->title.c_str(), fontName, textSize(0.55f))))
                name->setShrinkToFitWidth(TILE_NAME_WIDTH);
        }
    }
}

// The icon buttons inside the page take the taps, so the cell itself has nothing to do.
void GamesLayer::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

void GamesLayer::gameClicked(eng::Object* icon) {
    const auto* item = dynamic_cast<eng::Node*>(icon);
    // Tested before the cast below, which would turn a negative tag into a huge index.
    if (!item || item->getTag() < 0) return;
    const auto* game = gameList->at<gameItem>(static_cast<std::size_t>(item->getTag()));
    if (!game) return;
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    javaInvoke::showAppDownload(game->packageId, gameData::DownloadMarket);
}

void GamesLayer::menuCloseCallback(eng::Object*) {
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    if (bExitAd)
        eng::Director::getInstance()->end();
    else
        eng::Director::getInstance()->popScene();
}

void GamesLayer::menuCancelCallback(eng::Object*) {
    gameSound::playEffect(gameSound::Effect::ButtonPressed);
    // Only the exit form has this button; cancelling returns to the scene below and the
    // application runs on.
    eng::Director::getInstance()->popScene();
}

/*
 * Builds the cross-promotion screen and handles its ways out. init places the large picture, a
 * close button and four tiles that slide in, then schedules the pulse of one tile chosen at
 * random. A tile's tag travels through showad to the host, while the picture, the close button and
 * the back key all end in gotoGameScreen.
 */
#include "app/CrossAds.h"

#include <vector>

#include "app/SplashScene.h"
#include "record/gameData.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "host/javaInvoke.h"
#include "menus/Solitairescene.h"

namespace {

constexpr float CLOSE_SCALE = 0.6f;
constexpr float TILE_ENTRY_SCALE = 0.97f;
constexpr float PULSE_SCALE = 1.08f;
constexpr float PULSE_SECONDS = 1.0f;
constexpr const char* PULSE_KEY = "showBackImage";

struct Tile {
    const char* picture;
    float x, y;       // top-left position
    eng::Vec2 entry;  // where it comes from, relative to its place (engine coordinates)
};

const Tile tiles[] = {
    {"crossad1.png", 680, 0, {0, 400}},
    {"crossad2.png", 680, 400, {0, -400}},
    {"crossad3.png", 980, 0, {200, 400}},
    {"crossad4.png", 980, 400, {200, -400}},
};

}  // namespace

eng::Scene* CrossAds::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (CrossAds* layer = create()) scene->addChild(layer);
    return scene;
}

CrossAds* CrossAds::create() { return eng::createAutoreleased<CrossAds>(); }

bool CrossAds::init() {
    if (!initBase()) return false;
    const uint32_t draw = eng::arc4random();
    const auto leave = [this](eng::Object* sender) { gotoGameScreen(sender); };

    std::vector<eng::MenuItemImage*> entries;
    entries.push_back(addButton(0, 0, "crossadmain1.png", "crossadmain1.png", "crossadmain1.png", leave));
    if (eng::MenuItemImage* close = addButton(-5, -5, "adclose1.png", "adclose1.png", "adclose1.png", leave))
        close->setScale(CLOSE_SCALE);
    addGraphics(640, 0, "adbar1.png");
    if (eng::Label* title = addLabel(660, 400, "More Games", fontName, static_cast<int>(0.4f * textUnit())))
        title->setRotation(-90);

    int tag = 1;
    for (const Tile& tile : tiles) {
        eng::MenuItemImage* item = addButton(tile.x, tile.y, tile.picture, tile.picture, tile.picture,
                                             [this](eng::Object* sender) { showad(sender); });
        // A tile that could not be made is still entered as null, so that a tile's index here
        // stays its table position plus one.
        entries.push_back(item);
        if (!item) continue;
        item->setTag(tag++);
        // The final place is read before the tile is shifted, as MoveTo needs it as its target.
        // crossad1.png, for example, starts 400 units from its place and takes entrySeconds to
        // arrive.
        const eng::Vec2 place = item->getPosition();
        item->setScale(TILE_ENTRY_SCALE);
        item->setPosition(place + tile.entry);
        item->runAction(eng::MoveTo::create(entrySeconds, place));
    }
    // Entry 0 is the large picture, so the lowest two bits of the draw, 0 to 3, are moved up to 1
    // to 4. A draw of 6 gives 2 + 1 = 3, which is crossad3.png. The result may be null.
    pulseTile = entries[(draw & 3) + 1];
    // The delay of 1.2 s outlasts the entry of 1.0 s, so the pulse begins on a tile that has
    // arrived.
    scheduleOnce([this](float dt) { showBackImage(dt); }, pulseDelay, PULSE_KEY);
    return true;
}

void CrossAds::showBackImage(float) {
    if (!pulseTile) return;
    // The scale is relative: a tile at 0.97 grows to about 1.05, and the reversed action brings it
    // back, so the size does not drift over the rounds.
    eng::ScaleBy* grow = eng::ScaleBy::create(PULSE_SECONDS, PULSE_SCALE);
    pulseTile->runAction(eng::RepeatForever::create(eng::Sequence::create(grow, grow->reverse())));
}

void CrossAds::showad(eng::Object* tile) {
    const auto* node = dynamic_cast<eng::Node*>(tile);
    if (!node) return;
    javaInvoke::showCrossAd(node->getTag(), gameData::DownloadMarket);
}

void CrossAds::gotoGameScreen(eng::Object*) {
    // With app-open advertisements on, a new splash would poll for one again and could lead
    // straight back here, hence the main menu.
    eng::Scene* next = gameData::getData()->bAppOpenAd ? Solitairescene::scene() : SplashScene::scene();
    eng::Director::getInstance()->replaceScene(next);
}

void CrossAds::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::BACK) gotoGameScreen(this);
}

/*
 * Defines the menu's table of games, pairing each name and cell picture with a function that makes
 * the game's scene. Klondike has two rows, one for each scoring type.
 */
#include "menus/MenuGames.h"

#include "games/freecell/FreecelGameScene.h"
#include "games/hearts/gamescene.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "games/pyramid/PyramidScene.h"
#include "games/spider/SpiderGameScene.h"
#include "games/tripeaks/TripeakScene.h"

namespace {

eng::Scene* klondikeStandard() {
    // scoringType is static and outlives a game, so both Klondike starters set it, and do so
    // before the scene is made.
    SolitairbasicGameScene::scoringType = 1;
    return SolitairbasicGameScene::scene();
}

eng::Scene* klondikeVegas() {
    SolitairbasicGameScene::scoringType = 2;
    return SolitairbasicGameScene::scene();
}

eng::Scene* heartsTable() { return gamescene::scene(); }

}  // namespace

// Each game fills in its start function when it is built in.
const MenuGame menuGames[menuGameCount] = {
    {"klondike", "basicsoli.png", klondikeStandard},
    {"vegas", "vegassoli.png", klondikeVegas},
    {"freecell", "freesoli.png", FreecelGameScene::scene},
    {"spider", "spidersoli.png", SpiderGameScene::scene},
    {"pyramid", "pyramidsoli11.png", PyramidScene::scene},
    {"tripeaks", "tripeakssoli.png", TripeakScene::scene},
    {"hearts", "soli_hearts.png", heartsTable},
};

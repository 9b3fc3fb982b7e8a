#include "app/SceneCatalog.h"

#include "engine/scene/Scene.h"
#include "menus/MenuGames.h"
#include "menus/MenuLinks.h"
#include "online/LeaderboardScene.h"
#include "ui/SceneFlow.h"
#include "menus/Solitairescene.h"

namespace {

// The games come from the menu's own table; "menu" is the one scene that is not a game.
constexpr const char* MENU_SCENE = "menu";

// Leaving a game goes back to the main menu. It is set here because every
// program that starts a scene links this file (the launch sets it too).
[[maybe_unused]] const bool mainMenuChosen = (sceneflow::setMainMenuScene(&Solitairescene::scene), true);

// The main menu's leaderboard button opens the leaderboard with its screens.
eng::Scene* fullLeaderboardScene() {
    LeaderboardScene::UIType = 0;
    return LeaderboardScene::scene();
}

}  // namespace

void linkMenuScreens() { MenuLinks::leaderboardScene = &fullLeaderboardScene; }

eng::Scene* createSceneByName(const std::string& name) {
    linkMenuScreens();
    for (const MenuGame& game : menuGames) {
        if (game.start && name == game.sceneName) return game.start();
    }
    if (name == MENU_SCENE) return Solitairescene::scene();
    return nullptr;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const MenuGame& game : menuGames) {
        if (game.start) names.emplace_back(game.sceneName);
    }
    names.emplace_back(MENU_SCENE);
    return names;
}

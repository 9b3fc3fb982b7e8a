#include "app/SceneCatalog.h"

#include "engine/scene/Scene.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "ui/SceneFlow.h"

namespace {

struct CatalogEntry {
    const char* name;
    eng::Scene* (*create)();
};

eng::Scene* klondikeStandard() {
    SolitairbasicGameScene::scoringType = 1;
    return SolitairbasicGameScene::scene();
}

eng::Scene* klondikeVegas() {
    SolitairbasicGameScene::scoringType = 2;
    return SolitairbasicGameScene::scene();
}

// One line per scene. A plain table rather than self-registration: the core is a
// static library, and a registration nobody references would be dropped by the linker.
const CatalogEntry CATALOG[] = {
    {"klondike", klondikeStandard},
    {"vegas", klondikeVegas},
};

// Until the main menu exists, leaving a game deals a new Klondike game in the
// scoring last chosen. It is set here because every program that starts a scene
// links this file.
[[maybe_unused]] const bool mainMenuChosen = (sceneflow::setMainMenuScene(&SolitairbasicGameScene::scene), true);

}  // namespace

eng::Scene* createSceneByName(const std::string& name) {
    for (const CatalogEntry& entry : CATALOG) {
        if (entry.name && name == entry.name) return entry.create();
    }
    return nullptr;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const CatalogEntry& entry : CATALOG) {
        if (entry.name) names.emplace_back(entry.name);
    }
    return names;
}

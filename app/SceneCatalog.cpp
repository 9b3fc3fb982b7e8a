#include "app/SceneCatalog.h"

#include "engine/scene/Scene.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "ui/SceneFlow.h"
#include "ui/Solitairescene.h"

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
    {"menu", Solitairescene::scene},
};

// Leaving a game goes back to the main menu. It is set here because every
// program that starts a scene links this file (the launch sets it too).
[[maybe_unused]] const bool mainMenuChosen = (sceneflow::setMainMenuScene(&Solitairescene::scene), true);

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

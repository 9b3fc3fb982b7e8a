#include "app/SceneCatalog.h"

#include "engine/scene/Scene.h"

namespace {

struct CatalogEntry {
    const char* name;
    eng::Scene* (*create)();
};

// One line per scene. A plain table rather than self-registration: the core is a
// static library, and a registration nobody references would be dropped by the linker.
const CatalogEntry CATALOG[] = {
    {nullptr, nullptr},  // keeps the table well-formed while it has no scene
};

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

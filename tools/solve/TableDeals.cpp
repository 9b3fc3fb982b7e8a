/*
 * Runs the engine far enough to read the table a game deals for a given seed. startEngine must
 * succeed first; dealOf can then be called again and again, and stopEngine closes the store and
 * deletes the temporary directory. The three share the engine's global objects and dataDirectory,
 * so their calls must not overlap.
 */
#include "tools/solve/TableDeals.h"

#include <cstdlib>
#include <filesystem>

#include "app/AppDelegate.h"
#include "app/SceneCatalog.h"
#include "cards/table/SolvableTable.h"
#include "engine/Engine.h"
#include "host/Host.h"

namespace solve {
namespace {

constexpr float DESIGN_WIDTH = 1280, DESIGN_HEIGHT = 800;
std::string dataDirectory;

}  // namespace

bool startEngine(std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "solitaire-solve-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the name of the new
    // directory.
    if (!mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a temporary directory";
        return false;
    }
    dataDirectory = pattern;
    eng::Platform::install(nullptr);
    eng::FileUtils::setUserDataDirectory(dataDirectory);
    eng::KeyValueStore::setDirectory(dataDirectory);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (const char* resources = std::getenv("SOLITAIRE_RESOURCES")) files->setResourceRoots({resources});
    else files->setResourceRoots({SOLITAIRE_RESOURCE_DIR});
    AppDelegate::installSearchPaths(dataDirectory);
    host::installHost(nullptr);
    eng::Director& director = *eng::Director::getInstance();
    director.reset();
    if (!director.getView()) director.setView(std::make_unique<eng::View>());
    director.getView()->setFrameSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    director.getView()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::EXACT_FIT);
    return true;
}

// The seed is set and the queue cleared before the scene is created, so earlier calls do not
// influence the deal. The result is nullopt if the name gives no scene or no direct child of it is
// a SolvableTable.
std::optional<model::Table> dealOf(const std::string& game, uint32_t seed) {
    eng::random::seed(seed);
    eng::random::clearQueue();
    eng::Director& director = *eng::Director::getInstance();
    std::optional<model::Table> deal;
    if (eng::Scene* scene = createSceneByName(game)) {
        director.runWithScene(scene);
        for (eng::Node* child : scene->getChildren()) {
            if (const auto* table = dynamic_cast<const SolvableTable*>(child)) deal = table->snapshot();
        }
    }
    director.reset();
    // Releases this deal's autoreleased objects now, so they do not pile up over many seeds.
    eng::AutoreleasePool::current().drain();
    return deal;
}

void stopEngine() {
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::current().drain();
    eng::KeyValueStore::close();
    std::error_code ignored;
    // With an error code, remove_all reports a failed deletion there instead of throwing.
    std::filesystem::remove_all(dataDirectory, ignored);
}

}  // namespace solve

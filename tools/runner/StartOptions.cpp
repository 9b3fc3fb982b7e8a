/*
 * Checks the start-up options and puts them into effect. prepareStart calls checkStart first, so
 * bad options stop it before it changes anything; then it sets the directories, the random source
 * and the stored settings. The random file is read once to check it and again for its values.
 * createStartScene is a separate step that turns the scene name into a scene.
 */
#include "tools/runner/StartOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/SceneCatalog.h"
#include "engine/base/Random.h"
#include "engine/platform/BoundedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tools/runner/DemoScene.h"

namespace runner {
namespace {

// The conversions report no errors, so this relies on checkStart having passed the setting through
// parseStoreSetting. A type not named here is stored as a string.
void applySetting(const StoreSetting& setting) {
    eng::KeyValueStore& store = *eng::KeyValueStore::getInstance();
    const char* value = setting.value.c_str();
    if (setting.type == "bool") store.setBoolForKey(setting.key, setting.value == "true");
    else if (setting.type == "int") store.setIntegerForKey(setting.key, static_cast<int>(std::strtol(value, nullptr, 10)));
    else if (setting.type == "float") store.setFloatForKey(setting.key, std::strtof(value, nullptr));
    else if (setting.type == "double") store.setDoubleForKey(setting.key, std::strtod(value, nullptr));
    else store.setStringForKey(setting.key, setting.value);
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The values of --random; nullopt after saying why they cannot be used.
std::optional<std::vector<uint32_t>> readRandomValues(const RunOptions& options) {
    // No file is a success with no values, which differs from nullopt, the sign of a failure.
    if (options.randomFile.empty()) return std::vector<uint32_t>{};
    const eng::FileRead file = eng::readBoundedFile(options.randomFile, 16 * 1024 * 1024);
    std::string error = file.problem;
    std::optional<std::vector<uint32_t>> values = file.ok ? parseRandomValues(file.text, error) : std::nullopt;
    if (!values) complain("the random file \"" + options.randomFile + "\": " + error);
    return values;
}

}  // namespace

void complain(const std::string& message) { std::fprintf(stderr, "solitaire: %s\n", message.c_str()); }

std::vector<std::string> startSceneNames(Audience audience) {
    std::vector<std::string> names = sceneNames();
    if (audience == Audience::SCRIPT) names.emplace_back(DemoLayer::SCENE_NAME);
    return names;
}

eng::Scene* createStartScene(const std::string& name) {
    // The default start and the demo name lead to the same scene; other names go to the catalog.
    if (name.empty() || name == DemoLayer::SCENE_NAME) return DemoLayer::createScene();
    return createSceneByName(name);
}

bool checkStart(const RunOptions& options, Audience audience) {
    if (!readRandomValues(options)) return false;
    for (const StoreSetting& setting : options.settings) {
        std::string error;
        // The setting is put back together as text so that one parser judges it: key "a:b", type
        // "int" and value "3" become "a:b:int=3".
        if (!parseStoreSetting(setting.key + ":" + setting.type + "=" + setting.value, error)) {
            complain("--set " + error);
            return false;
        }
    }
    const std::vector<std::string> names = startSceneNames(audience);
    if (!options.sceneName.empty() && std::find(names.begin(), names.end(), options.sceneName) == names.end()) {
        // The list names the player's scenes even when a script is asking, which may also start
        // the demo scene.
        complain("no scene named \"" + options.sceneName + "\" (there are: " + joined(startSceneNames(Audience::PLAYER)) +
                 ")");
        return false;
    }
    return true;
}

bool prepareStart(const RunOptions& options, Audience audience) {
    if (!checkStart(options, audience)) return false;
    const std::vector<uint32_t> randomValues = readRandomValues(options).value_or(std::vector<uint32_t>{});

    eng::FileUtils::setUserDataDirectory(options.dataDirectory);  // empty: the platform's default
    // Asks FileUtils for the directory instead of using the option, so an empty option gives the
    // store the same default. It must follow the line above.
    eng::KeyValueStore::setDirectory(eng::FileUtils::userDataDirectory());
    if (options.seed) eng::random::seed(*options.seed);
    else eng::random::useSystemSource();
    eng::random::clearQueue();
    eng::random::queue(randomValues);
    // Comes after setDirectory, so the values go into the store of the chosen directory.
    for (const StoreSetting& setting : options.settings) applySetting(setting);
    return true;
}

}  // namespace runner

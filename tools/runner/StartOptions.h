#pragma once
// The start-up options shared by the window and the headless runner: where the
// data lives, the random source, values stored beforehand and the first scene.
#include <string>
#include <vector>

#include "tools/runner/RunOptions.h"

namespace eng {
class Scene;
}

namespace runner {

// Checks the random file, the settings and the scene name first (false after
// saying what is wrong on stderr, with nothing touched); then points the user
// data and the store at the data directory, sets up the random source and
// writes the settings into the store.
bool prepareStart(const RunOptions& options);

// The scene --scene names ("" for the default start), autoreleased; nullptr
// for a name that is not one of availableSceneNames().
eng::Scene* createStartScene(const std::string& name);

// "demo" and every scene of the catalog.
std::vector<std::string> availableSceneNames();

// "solitaire: <message>" on stderr.
void complain(const std::string& message);

}  // namespace runner

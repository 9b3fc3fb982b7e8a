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

// Who starts the program: a player in a window is offered the games and the
// menu; a script may also start the runner's own test scene.
enum class Audience { PLAYER, SCRIPT };

// Checks the random file, the settings and the scene name; false after saying
// what is wrong on stderr. Touches nothing: a program checks its arguments
// with it before it writes or starts anything.
bool checkStart(const RunOptions& options, Audience audience);

// checkStart, then points the user data and the store at the data directory,
// sets up the random source and writes the settings into the store.
bool prepareStart(const RunOptions& options, Audience audience);

// The scene --scene names ("" for the default start), autoreleased; nullptr
// for a name that is not one of startSceneNames(Audience::SCRIPT).
eng::Scene* createStartScene(const std::string& name);

// The scenes of the catalog, and for a script also the test scene "demo".
std::vector<std::string> startSceneNames(Audience audience);

// "solitaire: <message>" on stderr.
void complain(const std::string& message);

}  // namespace runner

#pragma once
// Where a game goes when the player leaves it. A game's dialogs do not know the
// main menu (it lives above the games); the start-up names the scene to go to.
#include <functional>

namespace eng {
class Scene;
}

namespace sceneflow {

using SceneFactory = std::function<eng::Scene*()>;

// The scene the player returns to from a game; an empty factory forgets it.
void setMainMenuScene(SceneFactory factory);
const SceneFactory& mainMenuScene();
// A new main menu scene (autoreleased), or null when none is set or it could not be made.
eng::Scene* createMainMenuScene();

// Replaces the running scene by a new main menu that moves in from the right
// over 0.5 s. False (with a log line) when there is no menu to go to.
bool goToMainMenu();

constexpr float MENU_TRANSITION_SECONDS = 0.5f;

// The help screens a table opens over itself: the solitaire rules and the
// Hearts rules. A table names the one it wants; the start-up (or the help
// screen's own file) says which scene shows it, so a table needs no help header.
enum class Help { Solitaire, Hearts };
void setHelpScene(Help help, SceneFactory factory);
// Pushes a new help scene over the running scene; false (with a log line) when
// none is set or it could not be made.
bool pushHelpScene(Help help);

}  // namespace sceneflow

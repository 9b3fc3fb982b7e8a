#pragma once
// The game's side of the application: the start-up at launch (view, search
// paths, frame interval, the first scene) and the background and foreground.
#include <string>

#include "engine/core/Application.h"

namespace eng {
class Scene;
}

class AppDelegate : public eng::Application {
public:
    static constexpr float designWidth = 1280;
    static constexpr float designHeight = 800;
    static constexpr double frameInterval = 1.0 / 60.0;

    // Shuts the audio down.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The splash, or the cross-promotion screen when advertisements are on, the
    // host has the player's consent and shows no app-open advertisements. Asks
    // the host; reads gameData::bAppOpenAd, which the launch sets first.
    static eng::Scene* createFirstScene();
    // The search paths: the host's files directory first (files placed there
    // replace packaged ones), then "ads1", "gfx" and "fonts".
    static void installSearchPaths();
    // The same with a files directory of the caller's choice ("" for none).
    static void installSearchPaths(const std::string& filesDirectory);
    // Points the ways back to the main menu at the main menu.
    static void linkMainMenu();
};

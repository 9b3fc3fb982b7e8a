#pragma once
// The splash: a loading animation while the host gets an app-open
// advertisement ready. Every 2 s it asks the host how the advertisement is
// doing; it then opens the main menu (directly, or when the host reports the
// advertisement closed with "gotoMenuScreen") or, when none comes, the
// cross-promotion screen.
#include "ui/GraphicsBase.h"

namespace eng {
class Scene;
}
class LeaderboardScene;

class SplashScene : public GraphicsBase {
public:
    static constexpr float pollSeconds = 2.0f;
    static constexpr int pollLimit = 6;
    static constexpr float loadingFrameSeconds = 0.325f;
    static constexpr const char* logTag = "SplashScene";

    // The screenless leaderboard that talks to the game service in the
    // background for the rest of the process (retained). The first splash makes
    // it; every splash asks it for a device key while the game data has none.
    static inline LeaderboardScene* leaderboard = nullptr;
    // Tests only: lets go of the background leaderboard.
    static void releaseLeaderboard();

    // A new scene with a new splash as its only layer (empty when it cannot be made).
    static eng::Scene* scene();
    static SplashScene* create();
    bool init() override;

    // Opens the main menu, without a transition, and stops listening for "gotoMenuScreen".
    void gotoMenuScreen(eng::Object* sender);
    // The poll of the host's app-open advertisement.
    void checkAdAvailable(float dt);

    int adState = -1;
    int pollCount = 0;

private:
    void startBackgroundLeaderboard();
    void stopObservingMenuScreen();
};

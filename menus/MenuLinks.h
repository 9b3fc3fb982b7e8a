#pragma once
// Screens and services the main menu reaches that other parts of the game
// provide (help, the leaderboard). Each part sets its entry when it
// is built into the program; until then the entry is empty and the menu's
// button for it does nothing.
#include <functional>

namespace eng {
class Scene;
}
class GraphicsBase;

struct MenuLinks {
    // The help screen pushed over the menu by the ring's help button; the
    // solitaire help when empty.
    static inline std::function<eng::Scene*()> helpScene;
    // The leaderboard screen with its full interface, pushed by the leaderboard button.
    static inline std::function<eng::Scene*()> leaderboardScene;
    // Asks the background leaderboard for the player's rank; the answer comes
    // back as the "rankupdate" notification.
    static inline std::function<void()> requestPlayerRank;
};

#pragma once
// The games of the main menu's table, in table order: the name a program starts
// one with ("--scene vegas"), the picture of its cell and how its scene is made.
namespace eng {
class Scene;
}

struct MenuGame {
    const char* sceneName;
    const char* cellPicture;
    eng::Scene* (*start)();  // null while the game is not part of this build
};

constexpr int menuGameCount = 7;
extern const MenuGame menuGames[menuGameCount];

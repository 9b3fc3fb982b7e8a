#pragma once
// The scenes a program can start in directly by name ("--scene klondike").
#include <string>
#include <vector>

namespace eng {
class Scene;
}

// Gives the main menu the screens of the parts above it (the leaderboard).
void linkMenuScreens();

// A new scene of that name (autoreleased), or nullptr for an unknown name.
eng::Scene* createSceneByName(const std::string& name);
std::vector<std::string> sceneNames();

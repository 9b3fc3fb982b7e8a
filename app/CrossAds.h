#pragma once
// The cross-promotion screen: one large picture that leads on into the game,
// and four promotion tiles that open the promoted titles. It may come first at
// start-up, or after the splash; one tile pulses to draw the eye.
#include "ui/GraphicsBase.h"

namespace eng {
class Event;
class MenuItemImage;
class Scene;
enum class KeyCode;
}  // namespace eng

class CrossAds : public GraphicsBase {
public:
    static constexpr float entrySeconds = 1.0f;
    static constexpr float pulseDelay = 1.2f;

    // A new scene with a new screen as its only layer (empty when it cannot be made).
    static eng::Scene* scene();
    static CrossAds* create();
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // Leaves the screen: to the main menu when the host shows app-open
    // advertisements, else to a new splash.
    void gotoGameScreen(eng::Object* sender);
    // Asks the host to open the title of the tile.
    void showad(eng::Object* tile);
    // Starts the pulse of pulseTile.
    void showBackImage(float dt);

    eng::MenuItemImage* pulseTile = nullptr;
};

#pragma once
// A small scene for the runner before any game exists, and for the runner's own
// tests: three coloured tiles, a counter label and a "Tap me" button. Each tap
// of the button counts, stores the count as "demoTaps" and slides the first
// tile 100 points to the right over 0.5 s; the back key shows "Back".
#include <string>

#include "engine/scene/Layer.h"
#include "ui/GameStateSource.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

namespace runner {

class DemoLayer : public eng::Layer, public GameStateSource {
public:
    static constexpr const char* SCENE_NAME = "demo";
    static constexpr const char* TAPS_KEY = "demoTaps";

    static eng::Scene* createScene();
    static DemoLayer* create();
    bool init() override;

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    std::string gameStateJson() const override;

private:
    void tapCallback(eng::Object* sender);

    eng::Label* counter_ = nullptr;
    eng::Node* slider_ = nullptr;
    int taps_ = 0;
    bool backPressed_ = false;
};

}  // namespace runner

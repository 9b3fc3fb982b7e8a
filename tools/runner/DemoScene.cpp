/*
 * Builds a one-layer scene whose button drives a counter, a stored number and a sliding tile.
 * init() creates the nodes and keeps pointers to the two that change later; tapCallback() and
 * onKeyReleased() then update those nodes and the plain fields. gameStateJson() reads only the
 * fields, so it reports the state without looking at the nodes.
 */
#include "tools/runner/DemoScene.h"

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace runner {

eng::Scene* DemoLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, just an empty one.
    if (DemoLayer* layer = create()) scene->addChild(layer);
    return scene;
}

DemoLayer* DemoLayer::create() { return eng::createAutoreleased<DemoLayer>(); }

bool DemoLayer::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size size = eng::Director::getInstance()->getWinSize();
    setName("demo");

    addChild(eng::LayerColor::create(eng::Color4B{0, 90, 40, 255}, size.width, size.height), -1, "table");
    const eng::Color4B tileColours[] = {{200, 40, 40, 255}, {240, 240, 240, 255}, {30, 30, 30, 255}};
    // The tiles stand at x 100, 300 and 500 and are named "tile1" to "tile3"; the first is the one
    // that taps move.
    for (int i = 0; i < 3; ++i) {
        eng::LayerColor* tile = eng::LayerColor::create(tileColours[i], 70, 98);
        tile->setPosition(100.0f + 200.0f * static_cast<float>(i), size.height - 250);
        addChild(tile, 0, "tile" + std::to_string(i + 1));
        if (i == 0) slider_ = tile;
    }

    // A count from an earlier run (or --set) carries on.
    taps_ = eng::KeyValueStore::getInstance()->getIntegerForKey(TAPS_KEY, 0);
    counter_ = eng::Label::createWithSystemFont("Taps: " + std::to_string(taps_), "Arial", 40);
    counter_->setPosition(size.width / 2, size.height - 80);
    counter_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(counter_, 1, "counter");

    auto* buttonText = eng::Label::createWithSystemFont("Tap me", "Arial", 48);
    auto* button = eng::MenuItemLabel::create(buttonText, [this](eng::Object* sender) { tapCallback(sender); });
    button->setName("button");
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    button->setPosition(size.width / 2, size.height / 2 - 100);
    eng::Menu* menu = eng::Menu::createWithItem(button);
    menu->setPosition(0, 0);
    addChild(menu, 2, "menu");

    setKeyboardEnabled(true);
    return true;
}

// Needs init() to have run, since it uses counter_ and slider_ unchecked. The count is stored at
// every tap, so the next init() can pick it up.
void DemoLayer::tapCallback(eng::Object*) {
    ++taps_;
    counter_->setString("Taps: " + std::to_string(taps_));
    eng::KeyValueStore::getInstance()->setIntegerForKey(TAPS_KEY, taps_);
    // The move is relative: a tap made after the first slide has ended takes the tile on from x
    // 200 to 300, not back to 200.
    slider_->runAction(eng::MoveBy::create(0.5f, eng::Vec2(100, 0)));
}

// Acts on the release, not the press. "Back" stays on the label until the next tap writes the
// count again, while backPressed_ stays set for the life of the layer.
void DemoLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::BACK) return;
    backPressed_ = true;
    counter_->setString("Back");
}

// Joined by hand without escaping, which holds as long as the values are numbers and booleans, as
// in {"taps": 3, "back": false}.
std::string DemoLayer::gameStateJson() const {
    return "{\"taps\": " + std::to_string(taps_) + ", \"back\": " + (backPressed_ ? "true" : "false") + "}";
}

}  // namespace runner

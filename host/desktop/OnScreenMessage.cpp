// The desktop host's way of telling the player what it did: a line of text
// over the running scene that fades away.
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopHost.h"

namespace host {

void showMessageOverRunningScene(const std::string& message) {
    eng::log("DesktopHost", "%s", message.c_str());
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene) return;
    eng::Label* label = eng::Label::createWithSystemFont(message, "Arial Bold", 33.6f);
    if (!label) return;
    const eng::Size size = director->getWinSize();
    label->setPosition(size.width / 2, 90);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setTextColor(eng::Color4B{255, 255, 255, 255});
    scene->addChild(label, 100000, "hostMessage");
    label->runAction(eng::Sequence::create(eng::DelayTime::create(2.5f), eng::FadeTo::create(0.5f, 0),
                                           eng::CallFuncN::create([](eng::Node* node) { node->removeFromParent(); })));
}

}  // namespace host

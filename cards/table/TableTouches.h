#pragma once
// A table takes its touches, all four phases, in its onTouchesBegan/Moved/
// Ended/Cancelled members, before the nodes drawn under it.
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

template <class Table>
void listenToTouches(Table& table) {
    using Touches = std::vector<eng::Touch*>;
    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    Table* to = &table;
    listener->onTouchesBegan = [to](const Touches& touches, eng::Event* e) { to->onTouchesBegan(touches, e); };
    listener->onTouchesMoved = [to](const Touches& touches, eng::Event* e) { to->onTouchesMoved(touches, e); };
    listener->onTouchesEnded = [to](const Touches& touches, eng::Event* e) { to->onTouchesEnded(touches, e); };
    listener->onTouchesCancelled = [to](const Touches& touches, eng::Event* e) { to->onTouchesCancelled(touches, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, to);
}

#pragma once
// Where a hand card stood while the card to play was chosen: the cards behind
// a played card move into these places.
#include "engine/base/Object.h"

class Rectcard : public eng::Object {
public:
    static Rectcard* create() { return eng::createAutoreleased<Rectcard>(); }
    bool init() { return true; }
    float x = 0;
    float y = 0;
};

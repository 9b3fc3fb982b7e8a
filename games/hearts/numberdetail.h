#pragma once
// One hand position drawn while a computer player chooses its exchange cards.
#include "engine/base/Object.h"

class numberdetail : public eng::Object {
public:
    static numberdetail* create() { return eng::createAutoreleased<numberdetail>(); }
    bool init() { return true; }
    int number = 0;
};

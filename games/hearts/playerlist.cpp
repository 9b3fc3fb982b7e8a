/*
 * Gives each new seat its own empty hand and trick lists.
 */
#include "games/hearts/playerlist.h"

playerlist* playerlist::create() { return eng::createAutoreleased<playerlist>(); }

bool playerlist::init() {
    hand = eng::Array::create();
    trickCards = eng::Array::create();
    return true;
}

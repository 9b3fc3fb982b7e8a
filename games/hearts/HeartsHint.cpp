// The tutorial pointer of a player's first game: a hand bobbing over a card of
// the human's hand, aimed afresh each time the turn comes to the human.
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "games/hearts/HeartsLayout.h"
#include "games/hearts/gamescene.h"

using namespace hearts::layout;

namespace {
constexpr float HINT_MOVE_SECONDS = 0.7f;
}

void gamescene::startHint() {
    if (!hintHand) return;
    hintHand->setVisible(true);
    hintStarted = true;
    // A chain still running must end first, or two would pull the pointer about at once.
    hintHand->stopAllActions();
    const float height = static_cast<float>(screenHeight);
    hintHand->runAction(eng::Sequence::create(eng::MoveTo::create(HINT_MOVE_SECONDS, {HINT_FIRST_X, height - HINT_HIGH}),
                                              eng::CallFunc::create([this] { movehint(); })));
}

// Calls itself again after each move, so the pointer bobs until its actions are stopped or the
// human's hand is empty.
void gamescene::movehint() {
    const playerlist* human = seatAt(0);
    if (!hintHand) return;
    if (!human || human->hand->empty()) {
        hintHand->setVisible(false);
        return;
    }
    // The card is picked only while hintAimed is 0; later passes keep hintX and just move up and
    // down.
    if (hintAimed == 0) {
        const cardDetails* aim = nullptr;
        if (leadSuit != hearts::NO_SUIT) {
            for (eng::Object* object : *human->hand) {
                auto* details = static_cast<cardDetails*>(object);
                // The loop does not stop at a match, so the last card of the suit is the one
                // pointed at.
                if (hearts::suitOf(details->deckIndex) == leadSuit) aim = details;
            }
        }
        // The hand is known not to be empty here, so the remainder never divides by zero.
        if (!aim) aim = human->hand->at<cardDetails>(eng::arc4random() % human->hand->count());
        if (aim && aim->sprite) hintX = aim->sprite->getPositionX() + HINT_AIM_OFFSET;
        ++hintAimed;
        hintHand->setVisible(true);
    }
    const float height = static_cast<float>(screenHeight);
    // The two phases take turns: at a height of 800, phase 1 moves to y 210 and phase 2 back to
    // 240.
    if (hintPhase == 1) {
        hintY = height - HINT_LOW;
        hintPhase = 2;
    } else {
        hintY = height - HINT_HIGH;
        hintPhase = 1;
    }
    hintHand->runAction(eng::Sequence::create(eng::MoveTo::create(HINT_MOVE_SECONDS, {hintX, hintY}),
                                              eng::CallFunc::create([this] { movehint(); })));
}

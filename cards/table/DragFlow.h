#pragma once
// The touch flow of a solitaire table, written once: a touch picks up a card and
// the cards above it, the cards follow the finger, and the release drops them
// on the pile under the finger when the rules allow; otherwise they go back and
// the pile's top card is sent to a pile that takes it (tap-to-move). The games
// differ only in the hooks: what blocks touches, what is hit, what a touch
// picks up, what a drop does, and what happens after it.
#include <vector>

#include "cards/CardRecords.h"
#include "engine/base/Geometry.h"

class CardTable;

namespace eng {
class Node;
class Touch;
}  // namespace eng

class DragHooks {
public:
    virtual ~DragHooks() = default;

    // Touches are ignored (a dialog, cards in flight, a deal).
    virtual bool touchesBlocked() const = 0;
    // Any touch on the table ends the chance to undo the last move.
    virtual void forgetLastMove() = 0;
    // The card or base record under the point (card-layer points). For a drop,
    // the pile's element that takes the moving cards.
    virtual cardDetails* hitCard(int x, int y, bool forDrop) = 0;
    // Whether a touch on `hit` starts anything at all (a face-down card, say, does not).
    virtual bool answersTouch(const cardDetails& hit) const = 0;
    // A touch was accepted: the clock starts.
    virtual void touchAccepted() = 0;
    // Fills the move stack for a touch on `hit`. False when the touch has done
    // all it does already (drawing from the stock) and nothing follows the finger.
    virtual bool pickUp(cardDetails* hit) = 0;
    // Records the picked-up cards' places for the put-back and undo.
    virtual void recordPickUp() = 0;
    virtual bool canDrop(eng::Array* dest) = 0;
    // Puts the moving cards on `dest` (and turns what the move uncovered).
    virtual void drop(eng::Array* dest) = 0;
    // The cards go back where they were.
    virtual void putBack() = 0;
    // The top card of the touched pile goes to a pile that takes it, if any.
    virtual void tapMove() = 0;
    // The move is over: the move stack empties.
    virtual void touchFinished() = 0;
    // The cards are being dragged (true) or not any more (false).
    virtual void dragging(bool) {}
    // The cards were let go over a pile that does not take them (before they go back).
    virtual void dropRefused() {}
};

class DragFlow {
public:
    DragFlow(DragHooks& hooks, CardTable& deck) : hooks_(hooks), deck_(deck) {}

    // The point of the first touch in `layer`'s points, truncated as the rules count them.
    static eng::Vec2 pointIn(const eng::Node& layer, const std::vector<eng::Touch*>& touches);

    void began(int x, int y);
    void moved(int x, int y);
    void ended(int x, int y);
    // The same, fed straight from a layer's touch events: the first touch, in
    // `layer`'s points (see pointIn); nothing when no touch came with the event.
    void began(const eng::Node& layer, const std::vector<eng::Touch*>& touches);
    void moved(const eng::Node& layer, const std::vector<eng::Touch*>& touches);
    void ended(const eng::Node& layer, const std::vector<eng::Touch*>& touches);
    // A touch the platform took away: the cards go back.
    void cancelled();

    // Moves every card of the move stack by the finger's way since the touch began.
    void follow(int x, int y);
    // Gives the card's picture the next draw order of the table.
    void bringToFront(cardDetails* details);

    bool touchActive = false;
    int touchStartX = 0;
    int touchStartY = 0;

private:
    void finish();
    DragHooks& hooks_;
    CardTable& deck_;
};

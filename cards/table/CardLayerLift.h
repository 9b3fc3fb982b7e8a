#pragma once
// Cards being dragged or flying are drawn above everything on the table but an
// open dialog: while cards move, the card layer is lifted over the head-up
// display and the buttons, and it goes back down once they rest.
namespace eng {
class Node;
}

class CardLayerLift {
public:
    // `resting`: the layer's own draw order; `lifted`: above the display and
    // buttons, below every dialog.
    void setOrders(int resting, int lifted) {
        resting_ = resting;
        lifted_ = lifted;
    }
    void dragging(eng::Node& layer, bool on) { update(layer, dragging_ = on, flying_); }
    void flying(eng::Node& layer, bool on) { update(layer, dragging_, flying_ = on); }

private:
    void update(eng::Node& layer, bool dragging, bool flying);
    int resting_ = 0, lifted_ = 0;
    bool dragging_ = false, flying_ = false;
};

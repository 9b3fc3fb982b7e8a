/*
 * Derives the layer's draw order from both flags, so either one alone keeps it lifted.
 */
#include "cards/table/CardLayerLift.h"

#include "engine/scene/Node.h"

void CardLayerLift::update(eng::Node& layer, bool dragging, bool flying) {
    const int order = dragging || flying ? lifted_ : resting_;
    if (layer.getLocalZOrder() != order) layer.setLocalZOrder(order);
}

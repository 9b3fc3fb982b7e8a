/*
 * Turns the largest face-up count into a layer scale: apply() counts, scaleFor() divides and
 * checks the bounds, and zoomTo() starts the animation. `current` takes the target scale at once,
 * before the layer has reached it.
 */
#include "cards/table/ColumnZoom.h"

#include "cards/CardRecords.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

int ColumnZoom::longestFaceUpRun(const eng::Array& columns) {
    int longest = 1;
    for (const eng::Object* object : columns) {
        int faceUp = 0;
        for (const eng::Object* element : *static_cast<const eng::Array*>(object)) {
            if (static_cast<const cardDetails*>(element)->faceUp) ++faceUp;
        }
        if (faceUp > longest) longest = faceUp;
    }
    return longest;
}

bool ColumnZoom::scaleFor(int longestRun, float& scale) const {
    const float wanted = run_ / static_cast<float>(longestRun < 1 ? 1 : longestRun);
    // A zoom out of bounds is refused, not clamped: with run 12 and bounds 0.5 to 1.5, 10 cards
    // give 1.2, but 30 give 0.4 and leave `scale` untouched.
    if (wanted < least_ || wanted > most_) return false;
    scale = wanted;
    return true;
}

void ColumnZoom::apply(eng::Node& layer, const eng::Array& columns, float& current) const {
    float scale = 1;
    if (scaleFor(longestFaceUpRun(columns), scale)) zoomTo(layer, scale, current);
}

void ColumnZoom::zoomTo(eng::Node& layer, float scale, float& current) const {
    current = scale;
    layer.runAction(eng::ScaleTo::create(seconds_, scale));
}

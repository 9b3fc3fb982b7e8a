#pragma once
// The column zoom: the card layer shrinks when a column's face-up run grows
// long, to `run` / (longest face-up run) within [least, most], and grows back.
#include <vector>

#include "engine/base/Array.h"

namespace eng {
class Node;
}

class ColumnZoom {
public:
    ColumnZoom(float run, float least, float most, float seconds)
        : run_(run), least_(least), most_(most), seconds_(seconds) {}

    // The face-up cards of the column with the most of them; at least 1.
    static int longestFaceUpRun(const eng::Array& columns);
    // The zoom for that run; false when it falls outside the bounds (the layer keeps its scale).
    bool scaleFor(int longestRun, float& scale) const;
    // Zooms `layer` for the columns when the bounds allow; the scale it goes to stays in `current`.
    void apply(eng::Node& layer, const eng::Array& columns, float& current) const;
    // Zooms `layer` to `scale` over the zoom's time.
    void zoomTo(eng::Node& layer, float scale, float& current) const;

private:
    float run_, least_, most_, seconds_;
};

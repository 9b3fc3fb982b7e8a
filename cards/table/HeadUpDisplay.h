#pragma once
// The labels of a table's head-up display, each with its frame picture and its
// format ("Score: %d"), shown again whenever the table's counts change.
#include <string>
#include <vector>

class GraphicsBase;

namespace eng {
class Label;
}

class HeadUpDisplay {
public:
    struct Field {
        const char* frame;    // picture behind the label, top-left at (frameX, frameY); null for none
        float frameX, frameY;
        float x, y;           // the label's centre
        const char* format;   // printf format of one int
        const char* initial;  // text before the first count
    };

    // Adds the frames and labels to `layer`; returns the labels in field order.
    std::vector<eng::Label*> build(GraphicsBase& layer, const std::vector<Field>& fields, int textSize,
                                   const char* font = "Arial");
    static std::string format(const char* format, int value);
    static void show(eng::Label* label, const char* format, int value);
};

#include "cards/table/HeadUpDisplay.h"

#include <cstdio>

#include "engine/scene/Label.h"
#include "ui/GraphicsBase.h"

std::vector<eng::Label*> HeadUpDisplay::build(GraphicsBase& layer, const std::vector<Field>& fields, int textSize,
                                              const char* font) {
    for (const Field& field : fields) {
        if (field.frame) layer.addGraphics(field.frameX, field.frameY, field.frame);
    }
    std::vector<eng::Label*> labels;
    for (const Field& field : fields) labels.push_back(layer.addLabel(field.x, field.y, field.initial, font, textSize));
    return labels;
}

std::string HeadUpDisplay::format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void HeadUpDisplay::show(eng::Label* label, const char* format, int value) {
    if (label) label->setString(HeadUpDisplay::format(format, value));
}

/*
 * Builds labels over optional frame pictures and later rewrites them with formatted counts. The
 * frames are added in a first pass and the labels in a second, with the frame widths matched to
 * the fields by index.
 */
#include "cards/table/HeadUpDisplay.h"

#include <cstdio>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/GraphicsBase.h"

namespace {

// A frame 120 wide leaves 120 - 2 * 10 = 100 points for its text.
constexpr float FRAME_PADDING = 10;  // points kept clear inside a frame on each side

}  // namespace

std::vector<eng::Label*> HeadUpDisplay::build(GraphicsBase& layer, const std::vector<Field>& fields, int textSize,
                                              const char* font) {
    std::vector<float> frameWidths;
    for (const Field& field : fields) {
        eng::Sprite* frame = field.frame ? layer.addGraphics(field.frameX, field.frameY, field.frame) : nullptr;
        frameWidths.push_back(frame ? frame->getContentSize().width : 0);
    }
    std::vector<eng::Label*> labels;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        eng::Label* label = layer.addLabel(fields[i].x, fields[i].y, fields[i].initial, font, textSize);
        // A six-digit score or a long time is drawn smaller rather than across its frame.
        if (label && frameWidths[i] > 0) label->setShrinkToFitWidth(frameWidths[i] - 2 * FRAME_PADDING);
        // A null label is kept in the list too, so that positions still match the fields; show()
        // skips it.
        labels.push_back(label);
    }
    return labels;
}

std::string HeadUpDisplay::format(const char* format, int value) {
    char text[64];
    // Text beyond 63 characters is cut off. The format must take exactly one int.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void HeadUpDisplay::show(eng::Label* label, const char* format, int value) {
    if (label) label->setString(HeadUpDisplay::format(format, value));
}

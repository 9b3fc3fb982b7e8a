/*
 * Passes text measuring straight on to measureSystemText, with the arguments unchanged.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/text/TextMeasure.h"

namespace eng {

Size SdlPlatform::measureText(const std::string& text, const std::string& font, float fontSize,
                              const Size& dimensions) {
    return measureSystemText(text, font, fontSize, dimensions);
}

}  // namespace eng

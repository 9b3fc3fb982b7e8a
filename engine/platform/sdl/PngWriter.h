#pragma once
// Writes a surface as an 8-bit RGB PNG with nothing but the pixels in it (no
// time stamp), so the same frame always gives the same bytes. A `density`
// above 0 is stored as the pixel density (pHYs, 72 dpi per 1x), as the art is.
#include <string>

struct SDL_Surface;

namespace eng {

bool writePng(SDL_Surface* surface, const std::string& path, std::string* error, float density = 0);

}  // namespace eng

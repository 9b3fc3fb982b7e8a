#pragma once
// Writes a surface as an 8-bit RGB PNG with nothing but the pixels in it (no
// time stamp), so the same frame always gives the same bytes.
#include <string>

struct SDL_Surface;

namespace eng {

bool writePng(SDL_Surface* surface, const std::string& path, std::string* error);

}  // namespace eng

#pragma once
// Pictures loaded at the size they are shown with. The art is made at a higher
// pixel density than most windows show it; shrinking it once on the CPU with an
// area average keeps thin lines and small text smooth (a GPU's bilinear
// sampling would skip pixels) and keeps the textures small.
#include <string>

struct SDL_Surface;

namespace eng {

// A new 32-bit RGBA copy of `source` at width x height (both smaller or equal):
// each pixel is the coverage-weighted mean of the source pixels under it, in
// premultiplied alpha so that transparent surroundings do not darken edges.
SDL_Surface* downscaleSurface(SDL_Surface* source, int width, int height);

// Decodes a PNG or JPEG as 32-bit RGBA at width x height: shrunk by area
// average, or grown by bilinear interpolation; nullptr (with SDL's reason in
// `error`) when it cannot be read.
SDL_Surface* loadPictureSurface(const std::string& path, int width, int height, std::string* error);

}  // namespace eng

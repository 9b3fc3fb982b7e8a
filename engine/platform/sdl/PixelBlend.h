#pragma once
// Drawing a picture onto the window's pixels one to one, without SDL's
// general blitter: a straight-alpha ARGB8888 picture blended over an
// XRGB8888 or ARGB8888 surface (the same channel order), several pixels at a
// time. A card dragged over the table is mostly this.
#include <cstdint>

namespace eng {

// `width` x `height` pixels of `source` over `target`; pitches in pixels.
// The target's alpha byte is left fully opaque.
void blendOver(const uint32_t* source, int sourcePitch, uint32_t* target, int targetPitch, int width, int height);

}  // namespace eng

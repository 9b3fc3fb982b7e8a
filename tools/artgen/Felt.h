#pragma once
// The green baize of the card table: a lit centre, darker edges and a fine,
// seeded fibre grain so large areas do not look flat.
#include "Canvas.h"

namespace artgen {

// `grain` off keeps a PNG small (noise does not compress); the JPEG table keeps it.
void drawFelt(Canvas& canvas, Colour centre = rgb(0x2F9455), Colour edge = rgb(0x0E4A27), unsigned seed = 7,
              bool grain = true);
// Adds grain of the given strength (0..1) to what is already drawn.
void addGrain(Canvas& canvas, double strength, unsigned seed);

}  // namespace artgen

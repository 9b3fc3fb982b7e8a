#pragma once
// A frame drawn without a window: SDL's software renderer on a plain surface,
// which needs no display (it works under SDL_VIDEODRIVER=dummy) and draws the
// same pixels every time.
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Surface;

namespace eng {

class Node;

// The tree under `root` drawn into a new width x height RGBA surface, the
// design area stretched over it; nullptr when SDL cannot make one.
SDL_Surface* renderToSurface(Node* root, const Size& designSize, int width, int height);

// The tree under `root` at the design size times `scale` (2 gives a 2560 x 1600
// picture of a 1280 x 800 design), written as a PNG of that pixel density.
bool writeFramePng(Node* root, const Size& designSize, float scale, const std::string& path, std::string* error);

// The running scene at the design resolution times `scale`.
bool writeScreenshot(const std::string& path, float scale, std::string* error);

}  // namespace eng

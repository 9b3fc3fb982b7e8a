#pragma once
// The renderer a window draws with. A GPU that the window system offers and
// that is real hardware draws whole frames cheaply, so it is used; without one
// (no GPU device, or only a software rasteriser such as llvmpipe behind
// OpenGL) SDL's software renderer draws into the window's own surface, where
// only what changed is drawn. $SDL_RENDER_DRIVER still picks the driver. The
// choice is logged once.
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

// nullptr with SDL's error when no renderer could be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

// True when createWindowRenderer will surely give the software renderer (no
// GPU device, or $SDL_RENDER_DRIVER says so), known before the window opens.
bool softwareRendererExpected();

// True for the GL_RENDERER names of rasterisers that run on the CPU.
bool isSoftwareRasteriser(const std::string& glRenderer);

}  // namespace eng

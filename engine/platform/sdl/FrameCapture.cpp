/*
 * Draws a scene tree off screen and saves it as a PNG. writeScreenshot supplies the running scene
 * and the design size, writeFramePng turns size and scale into whole pixels, and renderToSurface
 * draws through a temporary SdlRenderer. The surface it returns belongs to the caller, who frees
 * it with SDL_FreeSurface.
 */
#include "engine/platform/sdl/FrameCapture.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace eng {

SDL_Surface* renderToSurface(Node* root, const Size& designSize, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The inner block ends the SdlRenderer before SDL_DestroyRenderer runs, as its destructor
        // still destroys textures made with `software`. FOR_THIS_RENDERER keeps the uploads in
        // this object, not on the engine's textures.
        SdlRenderer renderer(software, SdlRenderer::TextureKeeping::FOR_THIS_RENDERER);
        renderer.draw(root, designSize);
        SDL_RenderPresent(software);
    }
    SDL_DestroyRenderer(software);
    return surface;
}

bool writeFramePng(Node* root, const Size& designSize, float scale, const std::string& path, std::string* error) {
    // Negated so that NaN falls back to 1 too, like zero and negative scales.
    if (!(scale > 0)) scale = 1;
    const int width = static_cast<int>(std::lround(designSize.width * scale));
    const int height = static_cast<int>(std::lround(designSize.height * scale));
    SDL_Surface* frame = renderToSurface(root, designSize, width, height);
    if (!frame) {
        if (error) *error = std::string("cannot draw the frame: ") + SDL_GetError();
        return false;
    }
    const bool written = writePng(frame, path, error, scale);
    SDL_FreeSurface(frame);
    return written;
}

bool writeScreenshot(const std::string& path, float scale, std::string* error) {
    Director* director = Director::getInstance();
    const Size design = director->getView() ? director->getView()->getDesignResolutionSize() : director->getWinSize();
    return writeFramePng(director->getRunningScene(), design, scale, path, error);
}

}  // namespace eng

#pragma once
// Decoding many pictures at once: a new scene's first frame shows dozens of
// pictures it has never shown, and decoding them one after another is most of
// that frame's time. The work is split over a few threads and joined before the
// frame goes on; nothing else of the engine is touched off the main thread.
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

struct PictureJob {
    std::string path;
    int width = 0, height = 0;       // the size wanted (see loadPictureSurface)
    SDL_Surface* surface = nullptr;  // the result; nullptr with `error` when unreadable
    std::string error;
};

// Main thread only. Takes the matching results of decodePicturesAhead (waiting
// for them), decodes the rest, and frees what was decoded ahead and not asked for.
void decodePictures(std::vector<PictureJob>& jobs);

// Main thread only. Starts decoding on threads of its own and returns at once:
// the first scene's pictures, while the window that shows them opens. The next
// decodePictures takes from these the ones it wants (same file and size).
void decodePicturesAhead(std::vector<PictureJob> jobs);

// Main thread only: sets the codecs up before a thread of one's own decodes.
void setUpPictureCodecs();
bool picturesDecodingAhead();

}  // namespace eng

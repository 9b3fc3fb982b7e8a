#include "engine/platform/sdl/PictureDecoding.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/platform/sdl/SurfaceResampling.h"

namespace eng {

void decodePictures(std::vector<PictureJob>& jobs) {
    if (jobs.empty()) return;
    // The codecs are set up once here, not raced for by the threads.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].surface = loadPictureSurface(jobs[i].path, jobs[i].width, jobs[i].height, &jobs[i].error);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    work();
#else
    const std::size_t helpers =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, jobs.size()}) - 1;
    // SDL's own threads: a decoder's error text lives in SDL's per-thread
    // storage, which SDL frees only when one of its threads ends.
    std::vector<SDL_Thread*> threads;
    const auto run = [](void* data) {
        (*static_cast<decltype(work)*>(data))();
        return 0;
    };
    for (std::size_t i = 0; i < helpers; ++i)
        if (SDL_Thread* thread = SDL_CreateThread(run, "decode", &work)) threads.push_back(thread);
    work();
    for (SDL_Thread* thread : threads) SDL_WaitThread(thread, nullptr);
#endif
}

}  // namespace eng

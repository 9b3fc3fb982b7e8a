#include "engine/platform/sdl/PictureDecoding.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "engine/platform/sdl/SurfaceResampling.h"

namespace eng {
namespace {

bool isDone(const PictureJob& job) { return job.surface != nullptr || !job.error.empty(); }

// Decodes every job on up to 8 threads, the caller's among them. The codecs
// must have been set up (IMG_Init) on the main thread.
void decodeAll(const std::vector<PictureJob*>& jobs) {
    if (jobs.empty()) return;
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            PictureJob& job = *jobs[i];
            job.surface = loadPictureSurface(job.path, job.width, job.height, &job.error);
        }
    };
// In the browser the main thread must never wait for a thread (a worker may
// start only once the main thread has returned to the page), so it decodes alone.
#ifdef __EMSCRIPTEN__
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

void setUpCodecs() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

// The pictures decoding ahead, and the thread that decodes them.
class Ahead {
public:
    ~Ahead() { drop(); }

    bool pending() const { return !jobs_.empty(); }

    void start(std::vector<PictureJob> jobs) {
        drop();
        jobs_ = std::move(jobs);
        pointers_.clear();
        for (PictureJob& job : jobs_) pointers_.push_back(&job);
#ifdef __EMSCRIPTEN__
        decodeAll(pointers_);
#else
        const auto run = [](void* data) {
            decodeAll(static_cast<Ahead*>(data)->pointers_);
            return 0;
        };
        thread_ = SDL_CreateThread(run, "decode ahead", this);
        if (!thread_) decodeAll(pointers_);
#endif
    }

    // Moves the results `jobs` want into them, once every picture is done.
    void giveTo(std::vector<PictureJob>& jobs) {
        finish();
        for (PictureJob& job : jobs) {
            if (isDone(job)) continue;
            for (PictureJob& made : jobs_) {
                if (!isDone(made) || made.path != job.path || made.width != job.width || made.height != job.height)
                    continue;
                job.surface = std::exchange(made.surface, nullptr);
                job.error = std::move(made.error);
                made.error.clear();
                break;
            }
        }
        drop();
    }

private:
    void finish() {
        if (thread_) SDL_WaitThread(thread_, nullptr);
        thread_ = nullptr;
    }
    void drop() {
        finish();
        for (PictureJob& job : jobs_)
            if (job.surface) SDL_FreeSurface(job.surface);
        jobs_.clear();
        pointers_.clear();
    }

    std::vector<PictureJob> jobs_;
    std::vector<PictureJob*> pointers_;
    SDL_Thread* thread_ = nullptr;
};

Ahead& ahead() {
    static Ahead instance;
    return instance;
}

}  // namespace

void decodePictures(std::vector<PictureJob>& jobs) {
    if (jobs.empty() && !ahead().pending()) return;
    // The codecs are set up once here, not raced for by the threads.
    setUpCodecs();
    if (ahead().pending()) ahead().giveTo(jobs);
    std::vector<PictureJob*> left;
    for (PictureJob& job : jobs)
        if (!isDone(job)) left.push_back(&job);
    decodeAll(left);
}

void decodePicturesAhead(std::vector<PictureJob> jobs) {
    if (jobs.empty()) return;
    setUpCodecs();
    ahead().start(std::move(jobs));
}

bool picturesDecodingAhead() { return ahead().pending(); }

void setUpPictureCodecs() { setUpCodecs(); }

}  // namespace eng

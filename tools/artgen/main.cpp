// artgen: draws every picture, font and sound of the game into a resource folder.
//
//   artgen --out DIR                      write the whole set and DIR/manifest.txt
//   artgen --sheet DIR OUT.png [--zoom Z] [TEXT...]
//                                         a contact sheet of the pictures in DIR
//                                         (only names containing one of TEXT)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ArtSet.h"
#include "ContactSheet.h"
#include "ImageWriters.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Shared by the worker threads of generate(). Both lists grow only under the lock; generate()
// reads them without it, which is sound only once every worker has been joined.
struct Outcome {
    std::mutex lock;
    std::vector<std::string> written;
    std::vector<std::string> errors;
};

// A cairo context keeps the first error it meets and ignores later drawing, so one status check
// after draw() covers all the calls made on that context. On failure nothing is written and the
// reason goes into *error.
bool renderPicture(const Picture& picture, const std::string& fullPath, std::string* error) {
    Canvas canvas(picture.width, picture.height, picture.density);
    picture.draw(canvas);
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cairo: ") + cairo_status_to_string(cairo_status(canvas.cr()));
        return false;
    }
    return picture.jpeg ? writeJpeg(fullPath, canvas.surface(), picture.density, 88, error)
                        : writePng(fullPath, canvas.surface(), picture.density, error);
}

int generate(const fs::path& root) {
    ArtSet set;
    addSoundFiles(set);  // the music takes longest: start it first
    addCardArt(set);
    addTableArt(set);
    addDialogArt(set);
    addMenuArt(set);
    addSettingsArt(set);
    addLeaderboardArt(set);
    addPromotionArt(set);
    addFontFiles(set);

    // One job number covers both lists, files before pictures. With 10 files, job 3 is files()[3]
    // and job 12 is pictures()[2]. Since numbers are handed out in rising order, whatever was
    // added first to the files is started first.
    const std::size_t jobs = set.files().size() + set.pictures().size();
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound turns that
    // into one worker, so the jobs still get done.
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::string error;
    if (!openFonts(workers, &error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }

    const bool timing = std::getenv("ARTGEN_TIMING") != nullptr;  // per-file times on stderr
    Outcome outcome;
    std::atomic<std::size_t> nextJob{0};
    auto work = [&](int index) {
        useWorkerFonts(index);
        // The atomic post-increment gives each number to exactly one worker, with no lock around
        // the choice. A worker stops at its first number past the end, so the counter finishes
        // above the job count and must not be read as a total.
        for (std::size_t job = nextJob++; job < jobs; job = nextJob++) {
            const bool isFile = job < set.files().size();
            const std::string& path =
                isFile ? set.files()[job].path : set.pictures()[job - set.files().size()].path;
            const fs::path full = root / path;
            // The error code form does not throw: an exception leaving a thread function would end
            // the whole program. Several workers may ask for the same directory, and one that
            // exists already is no error.
            std::error_code ec;
            fs::create_directories(full.parent_path(), ec);
            std::string why;
            const auto began = std::chrono::steady_clock::now();
            const bool ok = isFile ? set.files()[job].write(full.string(), &why)
                                   : renderPicture(set.pictures()[job - set.files().size()], full.string(), &why);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
            // Taken only after the slow work, so drawing and writing run in parallel. It also
            // keeps the timing output in step with the lists.
            std::lock_guard<std::mutex> guard(outcome.lock);
            if (timing) std::fprintf(stderr, "%6lld ms  %s\n", static_cast<long long>(ms.count()), path.c_str());
            if (ok) {
                outcome.written.push_back(path);
                // One write can produce more than one file. The companions have no job of their
                // own, so they get into the manifest here.
                if (isFile)
                    for (const auto& companion : set.files()[job].companions) outcome.written.push_back(companion);
            }
            else
                outcome.errors.push_back(path + ": " + why);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) threads.emplace_back(work, i);
    // The join must come before closeFonts(), as workers may still be drawing with their fonts,
    // and before the unlocked reads of outcome below.
    for (auto& t : threads) t.join();
    closeFonts();

    for (const auto& e : outcome.errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
    // A single failed job means no new manifest: an earlier one stays as it was, although the
    // files that succeeded are already in the folder.
    if (!outcome.errors.empty()) return 1;

    // Workers finish in a different order on each run; sorting makes the manifest depend only on
    // the set of paths.
    std::sort(outcome.written.begin(), outcome.written.end());
    const fs::path manifest = root / "manifest.txt";
    // The list is written under a temporary name and renamed when complete, so a failed write does
    // not replace an earlier manifest. The inner block closes the stream before the rename.
    const fs::path partial = root / "manifest.txt.part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const auto& path : outcome.written) out << path << '\n';
        if (!out) {
            std::fprintf(stderr, "artgen: cannot write %s\n", manifest.c_str());
            return 1;
        }
    }
    fs::rename(partial, manifest);
    std::printf("artgen: %zu files in %s\n", outcome.written.size(), root.c_str());
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: artgen --out DIR\n       artgen --sheet DIR OUT.png [--zoom Z] [TEXT...]\n");
    return 2;
}

}  // namespace

// Exits with 0 on success, 1 when the work failed and 2 when the arguments fit neither form.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--out") return generate(args[1]);
    if (args.size() >= 3 && args[0] == "--sheet") {
        std::string error;
        if (!openFonts(1, &error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        std::vector<std::string> filters(args.begin() + 3, args.end());
        double zoom = 1;
        // The zoom is recognised only straight after OUT.png. "--zoom 2 card" leaves zoom 2 and
        // the filter "card"; placed later, the same words stay in the filters as texts.
        if (filters.size() >= 2 && filters[0] == "--zoom") {
            // atof() gives 0 for a word that is no number, which the clamp raises to 0.25.
            zoom = std::clamp(std::atof(filters[1].c_str()), 0.25, 6.0);
            filters.erase(filters.begin(), filters.begin() + 2);
        }
        const bool ok = writeContactSheet(args[1], args[2], filters, zoom, &error);
        closeFonts();
        if (!ok) std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return ok ? 0 : 1;
    }
    return usage();
}

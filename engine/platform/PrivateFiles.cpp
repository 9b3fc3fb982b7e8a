/*
 * Makes folders and files with owner-only modes, or strips group and other access from existing
 * ones.
 */
#include "engine/platform/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace eng {
namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

void dropOthers(const std::string& path) {
    struct stat info {};
    // chmod follows links, so a link is skipped to leave its target alone.
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return;
    // Owner bits stay: 0644 becomes 0600.
    if (info.st_mode & kOthersBits) ::chmod(path.c_str(), info.st_mode & ~kOthersBits & 07777);
}

}  // namespace

bool preparePrivateDirectory(const std::string& path, bool tighten) {
    namespace fs = std::filesystem;
    if (path.empty()) return false;
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, error);
        // EEXIST passes, as another process may have been quicker; the final check still rejects a
        // plain file.
        if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
        ::chmod(path.c_str(), S_IRWXU);  // whatever the umask
    } else if (tighten) {
        dropOthers(path);
    }
    return fs::is_directory(path, error);
}

void restrictToOwner(const std::string& path) {
    // O_EXCL fails on an existing file, which dropOthers then handles; a new one is owner-only
    // from the start.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    dropOthers(path);
}

}  // namespace eng

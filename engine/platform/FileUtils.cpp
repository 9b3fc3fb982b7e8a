/*
 * Turns resource names into full paths and works out the user's data and config directories. A
 * lookup walks the search paths, combining relative ones with the resource roots, and then tries
 * the bare roots; getStringFromFile passes the path it finds to the bounded reader. Search paths
 * and roots belong to the single instance, while the data directory override is a static shared by
 * the static methods.
 */
#include "engine/platform/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/BoundedFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// An empty string means no override. Being a function-local static, it is constructed on first
// use, whatever the order of static initialization.
std::string& userDataOverride() {
    static std::string directory;
    return directory;
}

std::vector<std::string> defaultRoots() {
    const char* fromEnvironment = std::getenv("SOLITAIRE_RESOURCES");
    if (fromEnvironment && *fromEnvironment) return {fromEnvironment};
    return {};
}

// Adds a slash only where needed: "a" and "b" give "a/b", as do "a/" and "b".
std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a failure as false instead of throwing.
    return fs::is_regular_file(path, error);
}

// An unset or empty HOME falls back to the password database, then to the working directory.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

// $<variable>/solitaire, or ~/<belowHome>/solitaire; XDG asks to ignore a relative value.
std::string xdgDirectory(const char* variable, const char* belowHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return join(xdg, "solitaire");
    return join(join(homeDirectory(), belowHome), "solitaire");
}

}  // namespace

FileUtils::FileUtils() { reset(); }

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// Also run by the constructor, so the environment is read again on each reset. The user data
// override is left as it is.
void FileUtils::reset() {
    searchPaths_.clear();
    roots_ = defaultRoots();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) { roots_ = roots; }

// Search path order outranks root order. With search paths "hd", "sd" and roots "/a", "/b", the
// name "x" is tried as /a/hd/x, /b/hd/x, /a/sd/x, /b/sd/x, and finally /a/x, /b/x.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";

    for (const std::string& searchPath : searchPaths_) {
        if (!searchPath.empty() && searchPath.front() == '/') {
            if (std::string path = join(searchPath, name); isRegularFile(path)) return path;
            continue;
        }
        for (const std::string& root : roots_) {
            if (std::string path = join(join(root, searchPath), name); isRegularFile(path)) return path;
        }
    }
    for (const std::string& root : roots_) {
        if (std::string path = join(root, name); isRegularFile(path)) return path;
    }
    return "";
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    // Regular files only, and a bound: a FIFO or a device named here must not hang the program.
    constexpr std::size_t kLargestFile = 256u * 1024 * 1024;
    FileRead file = readBoundedFile(path, kLargestFile);
    if (!file.ok) return std::nullopt;
    // The text is a member, not a local variable, so without the move it would be copied.
    return std::move(file.text);
}

std::string FileUtils::userDataDirectory() {
    if (!userDataOverride().empty()) return userDataOverride();
    return xdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::string FileUtils::userConfigDirectory() { return xdgDirectory("XDG_CONFIG_HOME", ".config"); }

void FileUtils::setUserDataDirectory(const std::string& directory) { userDataOverride() = directory; }

bool FileUtils::userDataDirectoryIsDefault() { return userDataOverride().empty(); }

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories returns false for a directory that already exists, so success is judged
    // by whether the directory is there afterwards.
    return fs::is_directory(path, error);
}

}  // namespace eng

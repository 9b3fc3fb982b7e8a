#pragma once
// Finds resource files by name through the search paths, first match wins.
// Relative search paths are taken below each resource root (the generated art
// of the build tree, or the installed resources); absolute ones as they are.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void addSearchPath(const std::string& path);
    void setResourceRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getResourceRoots() const { return roots_; }

    // The full path of the first match, or "" when no search path has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    // The whole file at `path` as given, not searched for; nullopt when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path);

    // The platform's user data directory: $XDG_DATA_HOME/solitaire or
    // ~/.local/share/solitaire, unless set (the --data-dir option).
    static std::string userDataDirectory();
    static void setUserDataDirectory(const std::string& directory);
    // True unless a directory was set: the default one belongs to this program alone.
    static bool userDataDirectoryIsDefault();
    // The user's settings directory: $XDG_CONFIG_HOME/solitaire or ~/.config/solitaire.
    static std::string userConfigDirectory();
    // Creates a directory and its parents; false on failure.
    static bool createDirectories(const std::string& path);

    void reset();  // tests: default search paths and roots

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::vector<std::string> roots_;
};

}  // namespace eng

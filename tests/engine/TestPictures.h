#pragma once
// Pictures written into a test's own directory and found through the search paths.
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/support/ImageFixtures.h"

inline void addTestPicture(const std::string& directory, const std::string& name, int width, int height) {
    std::ofstream(directory + "/" + name, std::ios::binary)
        << fixtures::png(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    auto& paths = eng::FileUtils::getInstance()->getSearchPaths();
    bool known = false;
    for (const std::string& path : paths) known = known || path == directory;
    if (!known) eng::FileUtils::getInstance()->addSearchPath(directory);
}

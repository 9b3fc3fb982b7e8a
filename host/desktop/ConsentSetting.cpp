#include "host/desktop/ConsentSetting.h"

#include <cstdio>
#include <fstream>

#include "engine/platform/FileUtils.h"

namespace host {

bool ConsentSetting::allowed() const {
    std::ifstream file(path());
    std::string answer;
    return file && std::getline(file, answer) && answer == "1";
}

bool ConsentSetting::setAllowed(bool allowed) {
    if (!eng::FileUtils::createDirectories(directory_)) return false;
    // Written beside the setting and renamed over it, so a crash never leaves half an answer.
    const std::string temporary = path() + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        if (!(file << (allowed ? "1" : "0") << '\n') || !file.flush()) return false;
    }
    return std::rename(temporary.c_str(), path().c_str()) == 0;
}

}  // namespace host

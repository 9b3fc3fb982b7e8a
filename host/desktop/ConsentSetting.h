#pragma once
// The player's answer to the desktop host's analytics question, kept in the
// user data directory ("consent": "1" allowed, "0" not). Until the player
// answers, analytics are not allowed.
#include <string>

namespace host {

class ConsentSetting {
public:
    explicit ConsentSetting(std::string directory) : directory_(std::move(directory)) {}
    bool allowed() const;
    // False when the setting could not be written (it then stays as it was).
    bool setAllowed(bool allowed);

private:
    std::string path() const { return directory_ + "/consent"; }
    std::string directory_;
};

}  // namespace host

#pragma once
// Password reset messages go to a folder, one file per message, for a mail relay (or a
// person) to send on. A message is written under a temporary name and renamed into
// place, so a reader never sees half of one.
#include <cstdint>
#include <string>

namespace svc {

class ResetOutbox {
public:
    explicit ResetOutbox(std::string folder) : folder_(std::move(folder)) {}

    // Creates the folder (owner only) when missing.
    bool prepare(std::string* error) const;
    bool deliver(const std::string& to, const std::string& userName, const std::string& link, int64_t now,
                 std::string* error) const;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace svc

#pragma once
// Whether a request carries the configured credential, compared in constant time.
#include <string>

namespace svc {

class CredentialCheck {
public:
    explicit CredentialCheck(const std::string& credential) : expected_("Basic " + credential) {}
    // `header`: the value of the MorvaAuth header, or null when there is none.
    bool accepts(const std::string* header) const;

private:
    std::string expected_;
};

}  // namespace svc

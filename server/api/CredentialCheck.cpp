#include "server/api/CredentialCheck.h"

#include <sodium.h>

namespace svc {

bool CredentialCheck::accepts(const std::string* header) const {
    // The length of the credential is no secret (it is fixed); its characters are, so
    // they are compared without stopping at the first difference.
    if (!header || header->size() != expected_.size()) {
        [[maybe_unused]] const int spent = sodium_memcmp(expected_.data(), expected_.data(), expected_.size());
        return false;
    }
    return sodium_memcmp(header->data(), expected_.data(), expected_.size()) == 0;
}

}  // namespace svc

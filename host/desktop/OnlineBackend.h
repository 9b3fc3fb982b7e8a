#pragma once
// The desktop host's online side: the service transport and the encryption of
// account fields. This default does neither (no reply, empty texts); the
// online layer provides the real one.
#include <string>

namespace host {

class OnlineBackend {
public:
    virtual ~OnlineBackend() = default;
    // Sends the request without waiting. The reply body goes to
    // host::onHTTPResponse(command, body) on the main thread (host::deliverOnMainThread).
    virtual void executeRequest(const std::string& /*command*/, const std::string& /*path*/,
                                const std::string& /*body*/) {}
    virtual std::string encrypt(const std::string& /*text*/, const std::string& /*modulus*/,
                                const std::string& /*exponent*/) {
        return {};
    }
    // The empty text when `text` does not decrypt.
    virtual std::string decrypt(const std::string& /*text*/, const std::string& /*modulus*/,
                                const std::string& /*exponent*/) {
        return {};
    }
};

}  // namespace host

#pragma once
// The browser host's online side: each service request is a fetch() POST of
// its body to the service address plus its path, with the Basic credential in
// the "MorvaAuth" header. The service answers CORS for the page's origin. The
// reply body comes back through host::onHTTPResponse on the main thread (the
// page's own thread: fetch settles there); a request that fails, times out
// after 60 seconds or brings more than 4 MiB ends with the empty body, as
// without a connection.
// Account fields are encrypted with the key parts the caller passes
// (XChaCha20-Poly1305, the service's own cipher, from libsodium built for the page).
#include <string>

#include "host/desktop/OnlineBackend.h"
#include "online/ServiceSettings.h"

namespace web {

class FetchBackend : public host::OnlineBackend {
public:
    explicit FetchBackend(online::ServiceSettings settings);
    ~FetchBackend() override;

    void executeRequest(const std::string& command, const std::string& path, const std::string& body) override;
    std::string encrypt(const std::string& text, const std::string& modulus, const std::string& exponent) override;
    std::string decrypt(const std::string& text, const std::string& modulus, const std::string& exponent) override;

    // From the page when a fetch has settled: the body, or null when it failed.
    static void settled(int id, const char* body);

private:
    online::ServiceSettings settings_;
};

}  // namespace web

#pragma once
// The browser host's online side: each service request is a fetch() POST of
// its body to the service address plus its path, with the Basic credential in
// the "MorvaAuth" header. The service answers CORS for the page's origin. The
// reply body comes back through host::onHTTPResponse on the main thread (the
// page's own thread: fetch settles there); a request that fails, times out
// after 60 seconds or brings more than 4 MiB ends with the empty body, as
// without a connection.
//
// The account fields' cipher (XChaCha20-Poly1305) is not in the page: Encrypt
// and Decrypt give the empty text, which the account screens treat as a failure.
#include <string>

#include "host/desktop/OnlineBackend.h"
#include "online/ServiceSettings.h"

namespace web {

class FetchBackend : public host::OnlineBackend {
public:
    explicit FetchBackend(online::ServiceSettings settings);
    ~FetchBackend() override;

    void executeRequest(const std::string& command, const std::string& path, const std::string& body) override;

    // From the page when a fetch has settled: the body, or null when it failed.
    static void settled(int id, const char* body);

private:
    online::ServiceSettings settings_;
};

}  // namespace web

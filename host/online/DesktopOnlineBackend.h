#pragma once
// The desktop host's online side: each service request becomes an HTTP POST
// of its body to the service address plus its path, sent on a worker thread;
// the reply body comes back through the host's HTTP-response callback on the
// main thread. Account fields are encrypted with the key parts the caller
// passes (XChaCha20-Poly1305, the service's own cipher).
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "host/desktop/OnlineBackend.h"
#include "host/online/HttpPostWorker.h"
#include "online/ServiceSettings.h"

namespace online {

class DesktopOnlineBackend : public host::OnlineBackend {
public:
    // `keepAlive` is whatever must live as long as the backend (the service
    // running inside the app); it is released after the worker has stopped.
    explicit DesktopOnlineBackend(ServiceSettings settings, std::shared_ptr<void> keepAlive = nullptr);
    // Waits for a start still under way.
    ~DesktopOnlineBackend() override;

    // Runs `start` (the start of the service the address names) on a thread of
    // its own and holds every request until it returns: they are sent then if
    // it returned true, and answered with the empty body, as without a
    // connection, if not. Call once, before the first request.
    void startServiceInBackground(std::function<bool()> start);

    void executeRequest(const std::string& command, const std::string& path, const std::string& body) override;
    std::string encrypt(const std::string& text, const std::string& modulus, const std::string& exponent) override;
    std::string decrypt(const std::string& text, const std::string& modulus, const std::string& exponent) override;

    const ServiceSettings& settings() const { return settings_; }

private:
    enum class ServiceState { up, starting, down };
    struct Request {
        std::string command, path, body;
    };

    void serviceStarted(bool up);
    void send(const Request& request);

    std::shared_ptr<void> keepAlive_;
    ServiceSettings settings_;
    HttpPostWorker worker_;
    std::mutex mutex_;
    ServiceState state_ = ServiceState::up;
    std::deque<Request> held_;
    std::thread starter_;
};

}  // namespace online

/*
 * Turns game requests into HTTP posts and brings each reply, or an empty body in its place, back
 * to the main thread. A request passes through executeRequest, which sends it, answers it at once
 * or holds it, depending on the state of the service. A background start ends in serviceStarted,
 * which empties the held queue. The mutex covers the state and that queue, while the settings stay
 * fixed after construction and are read without it.
 */
#include "host/online/DesktopOnlineBackend.h"

#include "engine/base/Log.h"
#include "host/HostCallbacks.h"
#include "server/crypto/KeyPartCipher.h"

namespace online {
namespace {

constexpr const char* kLogTag = "Online";

void deliverReply(const std::string& command, std::string body) {
    host::deliverOnMainThread([command, body = std::move(body)] { host::onHTTPResponse(command, body); });
}

std::string withoutTrailingSlashes(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

DesktopOnlineBackend::DesktopOnlineBackend(ServiceSettings settings, std::shared_ptr<void> keepAlive)
    : keepAlive_(std::move(keepAlive)), settings_(std::move(settings)) {
    settings_.address = withoutTrailingSlashes(settings_.address);
}

// The starting thread uses the mutex, the held queue and the worker, so it must finish before the
// members are destroyed.
DesktopOnlineBackend::~DesktopOnlineBackend() {
    if (starter_.joinable()) starter_.join();
}

void DesktopOnlineBackend::startServiceInBackground(std::function<bool()> start) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second call is ignored, and its start function never runs.
        if (starter_.joinable()) return;
        // Set before the thread exists, so a request arriving right after this call is held.
        state_ = ServiceState::starting;
    }
    // The start function runs without the lock, so requests can be queued meanwhile.
    starter_ = std::thread([this, start = std::move(start)] { serviceStarted(start()); });
}

void DesktopOnlineBackend::serviceStarted(bool up) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = up ? ServiceState::up : ServiceState::down;
    // Sent under the lock, so that a request made meanwhile cannot overtake them.
    for (const Request& request : held_) {
        if (up) {
            send(request);
        } else {
            eng::log(kLogTag, "request %s not sent: the game service did not start", request.command.c_str());
            deliverReply(request.command, {});
        }
    }
    held_.clear();
}

void DesktopOnlineBackend::executeRequest(const std::string& command, const std::string& path,
                                          const std::string& body) {
    // Even a request that cannot be sent gets its empty reply, so the caller is not left waiting.
    if (settings_.address.empty() || path.empty() || path[0] != '/') {
        eng::log(kLogTag, "request %s not sent: %s", command.c_str(),
                 settings_.address.empty() ? "no service address is set" : "its path is not absolute");
        deliverReply(command, {});
        return;
    }
    // Held through send() as well, which keeps new requests behind the held ones that
    // serviceStarted is sending.
    std::lock_guard<std::mutex> lock(mutex_);
    switch (state_) {
        case ServiceState::starting:
            held_.push_back({command, path, body});
            return;
        case ServiceState::down:
            eng::log(kLogTag, "request %s not sent: the game service did not start", command.c_str());
            deliverReply(command, {});
            return;
        case ServiceState::up:
            send({command, path, body});
            return;
    }
}

void DesktopOnlineBackend::send(const Request& request) {
    HttpPostWorker::Post post;
    post.url = settings_.address + request.path;
    post.headers = {"MorvaAuth: Basic " + settings_.credential, "Content-Type: application/json"};
    post.body = request.body;
    post.label = request.command;
    // Captures the command rather than the backend, since this runs later on another thread.
    post.done = [command = request.command](std::string reply) { deliverReply(command, std::move(reply)); };
    worker_.post(std::move(post));
}

std::string DesktopOnlineBackend::encrypt(const std::string& text, const std::string& modulus,
                                          const std::string& exponent) {
    return keycrypt::encrypt(text, modulus, exponent);
}

std::string DesktopOnlineBackend::decrypt(const std::string& text, const std::string& modulus,
                                          const std::string& exponent) {
    return keycrypt::decrypt(text, modulus, exponent);
}

}  // namespace online

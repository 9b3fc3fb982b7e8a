#include "host/online/DesktopOnlineBackend.h"

#include "engine/base/Log.h"
#include "host/HostCallbacks.h"
#include "server/crypto/KeyPartCipher.h"

namespace online {
namespace {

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

void DesktopOnlineBackend::executeRequest(const std::string& command, const std::string& path,
                                          const std::string& body) {
    if (settings_.address.empty() || path.empty() || path[0] != '/') {
        eng::log("Online", "request %s not sent: %s", command.c_str(),
                 settings_.address.empty() ? "no service address is set" : "its path is not absolute");
        deliverReply(command, {});
        return;
    }
    HttpPostWorker::Post post;
    post.url = settings_.address + path;
    post.headers = {"MorvaAuth: Basic " + settings_.credential, "Content-Type: application/json"};
    post.body = body;
    post.label = command;
    post.done = [command](std::string reply) { deliverReply(command, std::move(reply)); };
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

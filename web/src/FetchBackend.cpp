/*
 * Sends service requests through the browser's fetch and pairs each reply with its command by
 * number. executeRequest stores the command under a fresh id and starts the fetch; once that
 * settles, the script calls solitaire_fetch_settled, and settled removes the command and passes it
 * on with the body. The command table is static, so destroying one backend empties it for every
 * instance.
 */
#include "FetchBackend.h"

#include <emscripten.h>

#include <map>

#include "engine/base/Log.h"
#include "host/HostCallbacks.h"
#include "server/crypto/KeyPartCipher.h"

namespace web {
namespace {

constexpr const char* TAG = "Online";

// The command of each request under way, by the id its fetch carries.
std::map<int, std::string>& pending() {
    static std::map<int, std::string> commands;
    return commands;
}

// clang-format off
EM_JS(void, startFetch, (int id, const char* url, const char* credential, const char* body), {
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, 60000);
    var limit = 4 * 1024 * 1024;
    fetch(UTF8ToString(url), {
        method: 'POST', mode: 'cors', credentials: 'omit', signal: abort.signal,
        headers: { 'MorvaAuth': 'Basic ' + UTF8ToString(credential), 'Content-Type': 'application/json' },
        body: UTF8ToString(body)
    }).then(function (reply) {
        if (!reply.ok) console.warn('online: HTTP status ' + reply.status);
        // An error status is only logged; the body that came with it is still delivered.
        return reply.text();
    }).then(function (text) {
        return lengthBytesUTF8(text) > limit ? null : text;
    }, function (error) {
        console.warn('online: the request failed: ' + error.name);
        return null;
    }).then(function (text) {
        // The timer runs until the body has been read, so the 60 seconds cover the download too.
        clearTimeout(timer);
        var memory = 0;
        if (text !== null) {
            // Counts UTF-8 bytes plus the closing zero: a reply of "{}" takes 3.
            var size = lengthBytesUTF8(text) + 1;
            memory = _malloc(size);
            stringToUTF8(text, memory, size);
        }
        // The buffer is freed right after this call, so the pointer must not be kept. A failed
        // request passes 0, which arrives as null.
        _solitaire_fetch_settled(id, memory);
        if (memory) _free(memory);
    });
});
// clang-format on

std::string withoutTrailingSlashes(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

FetchBackend::FetchBackend(online::ServiceSettings settings) : settings_(std::move(settings)) {
    // Paths begin with a slash, so "host/" and "/a" join as "host/a".
    settings_.address = withoutTrailingSlashes(settings_.address);
}

// A reply that settles after the backend is gone finds no command and is dropped.
FetchBackend::~FetchBackend() { pending().clear(); }

void FetchBackend::executeRequest(const std::string& command, const std::string& path, const std::string& body) {
    if (settings_.address.empty() || path.empty() || path[0] != '/') {
        eng::log(TAG, "request %s not sent: %s", command.c_str(),
                 settings_.address.empty() ? "no service address is set" : "its path is not absolute");
        host::deliverOnMainThread([command] { host::onHTTPResponse(command, {}); });
        return;
    }
    static int lastId = 0;
    const int id = ++lastId;
    pending()[id] = command;
    // startFetch converts the strings before it returns, so the temporary address need not outlive
    // this statement.
    startFetch(id, (settings_.address + path).c_str(), settings_.credential.c_str(), body.c_str());
}

std::string FetchBackend::encrypt(const std::string& text, const std::string& modulus, const std::string& exponent) {
    return keycrypt::encrypt(text, modulus, exponent);
}

std::string FetchBackend::decrypt(const std::string& text, const std::string& modulus, const std::string& exponent) {
    return keycrypt::decrypt(text, modulus, exponent);
}

void FetchBackend::settled(int id, const char* body) {
    auto found = pending().find(id);
    if (found == pending().end()) return;
    const std::string command = std::move(found->second);
    // Erased before the callback, so an id is answered at most once.
    pending().erase(found);
    host::onHTTPResponse(command, body ? body : "");
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void solitaire_fetch_settled(int id, const char* body) {
    web::FetchBackend::settled(id, body);
}

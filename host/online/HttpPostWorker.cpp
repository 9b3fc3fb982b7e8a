/*
 * Runs HTTP posts side by side on one thread with libcurl's multi interface. post() puts work in a
 * queue under the mutex and wakes the thread; run() takes the whole queue, turns each post into a
 * Transfer, drives the transfers and calls done with the result. Transfers belong to the thread
 * alone and need no lock. The destructor raises a flag, wakes and joins the thread, and only then
 * frees the multi handle.
 */
#include "host/online/HttpPostWorker.h"

#include <limits>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "host/online/CurlLibrary.h"

namespace online {
namespace {

constexpr const char* kLogTag = "Online";

// One exchange under way: its handle, its header list and what came back.
struct Transfer {
    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    // The handle refers to the header list, so it is cleaned up first. It must already have been
    // taken out of the multi handle.
    ~Transfer() {
        if (easy != nullptr) curl.easyCleanup(easy);
        if (headers != nullptr) curl.slistFreeAll(headers);
    }
    // libcurl keeps raw pointers to this object and its buffers, so it must stay at one address;
    // run() holds it through a unique_ptr.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const CurlLibrary& curl;
    HttpPostWorker::Post post;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// libcurl calls this for each piece of the body; returning fewer bytes than it offered aborts the
// transfer. The limit is 4194304 bytes: with 4194000 collected, a piece of 304 still fits and one
// of 305 is refused.
std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    if (transfer->reply.size() + bytes > HttpPostWorker::kMaximumReplyBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->reply.append(data, bytes);
    return bytes;
}

// On false, whatever was already made stays in the transfer, and its destructor frees it.
bool prepare(Transfer& transfer) {
    const CurlLibrary& curl = transfer.curl;
    transfer.easy = curl.easyInit();
    if (transfer.easy == nullptr) return false;
    for (const std::string& header : transfer.post.headers) {
        // A failed append returns null and leaves the old list intact, so the result is checked
        // before it replaces the pointer that the destructor frees.
        curl_slist* extended = curl.slistAppend(transfer.headers, header.c_str());
        if (extended == nullptr) return false;
        transfer.headers = extended;
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer.headers = curl.slistAppend(transfer.headers, "Expect:");
    CURL* easy = transfer.easy;
    curl.easySetopt(easy, CURLOPT_URL, transfer.post.url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so the credential header goes to the configured address only;
    // the 3xx answer is handed back like any other reply.
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl.easySetopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy this body, so it must stay unchanged in the transfer until the
    // exchange ends. The explicit size below lets it contain zero bytes.
    curl.easySetopt(easy, CURLOPT_POSTFIELDS, transfer.post.body.data());
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.post.body.size()));
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT, HttpPostWorker::kConnectTimeoutSeconds);
    // Covers the whole exchange, so the 10 seconds allowed for connecting count towards these 60.
    curl.easySetopt(easy, CURLOPT_TIMEOUT, HttpPostWorker::kTimeoutSeconds);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, collectReply);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl.easySetopt(easy, CURLOPT_PRIVATE, &transfer);
    return true;
}

// The reply body, or the empty text after one log line saying what went wrong
// (the label and the library's reason, never the body or the headers).
std::string outcome(Transfer& transfer, CURLcode result) {
    const char* label = transfer.post.label.c_str();
    if (result != CURLE_OK) {
        // collectReply's refusal reaches here as a plain write error; the flag tells the real
        // reason.
        if (transfer.tooLarge) {
            eng::log(kLogTag, "request %s: the reply is larger than %zu bytes", label, HttpPostWorker::kMaximumReplyBytes);
        } else {
            eng::log(kLogTag, "request %s failed: %s", label,
                     transfer.error[0] != '\0' ? transfer.error : transfer.curl.easyStrerror(result));
        }
        return {};
    }
    long status = 0;
    transfer.curl.easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // A status outside 200 to 299 is only logged: a 404 with a JSON body still delivers that body.
    if (status < 200 || status > 299) eng::log(kLogTag, "request %s: HTTP status %ld", label, status);
    return std::move(transfer.reply);
}

}  // namespace

HttpPostWorker::HttpPostWorker() = default;

HttpPostWorker::~HttpPostWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Without a multi handle yet there is nothing to wake; the thread then sees the flag on
        // its first pass through the loop.
        if (multi_ != nullptr) curl_->multiWakeup(static_cast<CURLM*>(multi_));
    }
    if (thread_.joinable()) thread_.join();
    if (multi_ != nullptr) curl_->multiCleanup(static_cast<CURLM*>(multi_));
}

void HttpPostWorker::post(Post post) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked under the same lock that run() uses to report a failed start, so a post either
        // joins the queue run() empties or fails here, and none is lost.
        if (!unavailable_) {
            queue_.push_back(std::move(post));
            // The library and the thread start with the first post, off the program's start.
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            else if (multi_ != nullptr) curl_->multiWakeup(static_cast<CURLM*>(multi_));
            return;
        }
    }
    // Outside the lock, so that done may itself call post() without a deadlock.
    fail(post);
}

void HttpPostWorker::fail(Post& post) {
    eng::log(kLogTag, "request %s failed: the HTTP client could not start", post.label.c_str());
    post.done({});
}

void HttpPostWorker::run() {
    // Opening the library can be slow, so it happens before the lock is taken and post() need not
    // wait for it.
    const CurlLibrary* curl = curlLibrary();
    CURLM* multi = curl != nullptr ? curl->multiInit() : nullptr;
    std::deque<Post> failed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        curl_ = curl;
        multi_ = multi;
        unavailable_ = multi == nullptr;
        if (unavailable_) failed.swap(queue_);
    }
    for (Post& post : failed) fail(post);
    if (multi == nullptr) return;

    std::map<CURL*, std::unique_ptr<Transfer>> underWay;
    for (;;) {
        std::deque<Post> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Posts still in the queue at this point are dropped without a call to done.
            if (stopping_) break;
            // Takes the whole queue at once, so the lock is not held during the set-up. A post
            // arriving after this swap wakes the poll below, even if the poll has not begun.
            arrived.swap(queue_);
        }
        for (Post& post : arrived) {
            auto transfer = std::make_unique<Transfer>(*curl);
            transfer->post = std::move(post);
            if (!prepare(*transfer) || curl->multiAddHandle(multi, transfer->easy) != CURLM_OK) {
                eng::log(kLogTag, "request %s failed: it could not be set up", transfer->post.label.c_str());
                transfer->post.done({});
                continue;
            }
            CURL* easy = transfer->easy;
            underWay.emplace(easy, std::move(transfer));
        }
        int running = 0;
        // Does not block: it moves every transfer on as far as it can go now, including those just
        // added.
        curl->multiPerform(multi, &running);
        int remaining = 0;
        while (CURLMsg* message = curl->multiInfoRead(multi, &remaining)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = underWay.find(message->easy_handle);
            if (found == underWay.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            underWay.erase(found);
            curl->multiRemoveHandle(multi, transfer->easy);
            std::string body = outcome(*transfer, message->data.result);
            transfer->post.done(std::move(body));
        }
        // Sleeps until a transfer needs attention (the library shortens the wait
        // to its own next time-out), a post arrives or the worker stops.
        curl->multiPoll(multi, nullptr, 0, std::numeric_limits<int>::max(), nullptr);
    }
    // Must come before the map is destroyed, because each Transfer cleans up its own handle.
    for (auto& [easy, transfer] : underWay) curl->multiRemoveHandle(multi, easy);
}

}  // namespace online

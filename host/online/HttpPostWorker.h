#pragma once
// HTTP POSTs on a worker thread of their own, any number at a time (libcurl's
// multi interface), so that the frame loop never waits for the network. The
// thread starts with the first post and sleeps while nothing is under way.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online {

struct CurlLibrary;

class HttpPostWorker {
public:
    struct Post {
        std::string url;
        std::vector<std::string> headers;  // "Name: value"
        std::string body;
        std::string label;  // names the post in the log (never the body or a header)
        // Called on the worker thread with the reply body; the empty text when
        // there is no reply (no connection, time-out, reply too large).
        std::function<void(std::string body)> done;
    };

    HttpPostWorker();
    // Posts still under way are abandoned: their `done` is not called.
    ~HttpPostWorker();
    HttpPostWorker(const HttpPostWorker&) = delete;
    HttpPostWorker& operator=(const HttpPostWorker&) = delete;

    // Thread-safe; returns at once.
    void post(Post post);

    // Limits of one exchange.
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTimeoutSeconds = 60;
    static constexpr std::size_t kMaximumReplyBytes = 4 * 1024 * 1024;

private:
    void run();
    static void fail(Post& post);

    std::mutex mutex_;
    std::deque<Post> queue_;
    bool stopping_ = false;
    bool unavailable_ = false;  // the library could not start
    // Set by the thread once the library is open; guarded by mutex_ until then.
    const CurlLibrary* curl_ = nullptr;
    void* multi_ = nullptr;  // CURLM*
    std::thread thread_;
};

}  // namespace online

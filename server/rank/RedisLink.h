#pragma once
// Connections to one Redis server, each used by one thread at a time, with short time-outs
// so that a server that went away costs a moment, not a hang. Lua scripts are sent by
// their digest and loaded again when the server no longer knows them.
#include <hiredis/hiredis.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace svc {

struct RedisReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using RedisReplyPtr = std::unique_ptr<redisReply, RedisReplyDeleter>;

class RedisLink {
public:
    RedisLink(std::string host, int port) : host_(std::move(host)), port_(port) {}
    ~RedisLink();

    // A command's reply, or null when the server could not be reached or answered an error.
    RedisReplyPtr command(const std::vector<std::string>& arguments);
    // Runs a script (EVALSHA, loading it when needed) with these arguments and no keys.
    RedisReplyPtr script(const std::string& source, const std::vector<std::string>& arguments);
    // Many script calls in one round trip; false when any failed.
    bool scriptBatch(const std::string& source, const std::vector<std::vector<std::string>>& calls);

private:
    redisContext* acquire();
    void release(redisContext* context, bool healthy);

    std::string host_;
    int port_;
    std::mutex mutex_;
    std::vector<redisContext*> idle_;
};

}  // namespace svc
